#pragma once

// Private to the framework: the About windows of document handlers and
// add-ons, built from their Info messages.

#include <Messenger.h>

class BMessage;
class BWindow;

// The version text of an Info: " v1.2.3" for an int32 123, " text" for a
// string, "" without "Version".
void qx_version_text(const BMessage* info, char* buffer, size_t size);

// New, hidden windows centred on the main screen; the caller shows them.
BWindow* make_handler_about_window(const BMessage* info);
BWindow* make_add_on_about_window(const BMessage* info);

// Shows a hidden About window or brings a shown one to the front.
void show_about_window(const BMessenger& window);
