#pragma once

#include <Cursor.h>

namespace BPrivate {

// The native halves of BApplication: the screen's frame and the pointer's
// shape, so that the application kit stays free of Qt.

// Keeps the screen frame (set_screen_frame) up to date with the primary
// screen from now on. On the Qt thread, after the Qt application exists.
void track_screen();

// The application's pointer shape: one override cursor at a time, blank
// while hidden, none for the system default. From any thread; with sync the
// caller waits until the Qt thread has set it.
void set_native_cursor(const BCursor& cursor, bool hidden, bool sync);
// Blank until shown again; from any thread, returns at once.
void hide_native_cursor();
// Back to the shape that windows and widgets set; from any thread, returns
// at once.
void show_native_cursor();

} // namespace BPrivate
