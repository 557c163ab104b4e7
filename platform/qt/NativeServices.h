#pragma once

#include <string>

namespace BPrivate {

// The desktop's beep, the clipboard's text: the native halves of the kits'
// small services, so that the kits themselves stay free of Qt.
//
// Threads: callable from any thread. The beep is posted to the Qt thread and
// returns at once; the clipboard calls run on the Qt thread while the caller
// waits (the Qt side never waits for a window, so waiting with a window
// locked is safe).
void native_beep();
void set_clipboard_text(const std::string& text);
std::string clipboard_text();

} // namespace BPrivate
