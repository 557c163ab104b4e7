#pragma once

#include <Messenger.h>

class BWindow;

// Questions tests ask of a running application's loopers, from a thread of
// their own.

// Waits until the looper has handled everything sent to it before (it
// answers a message it does not know). Bounded only by the test's timeout.
void sync_looper(const BMessenger& looper);

// Whether the window has that title, read under the window's lock (the title
// is its thread's to change); false for a window that has quit.
bool has_title(BWindow* window, const char* title);

// The first of the application's windows with that title, or null.
BWindow* find_window(const char* title);

// How many of the application's windows have that title.
int32 count_windows(const char* title);
