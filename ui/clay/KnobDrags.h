#pragma once

// What the drawers that edit values by dragging a knob share (the clay knob,
// the document handler's light setter).

#include <functional>

#include <Point.h>

class QxBitmapView;
class QxDDString;
class QxDirectDrawer;

// Follows the drag that began at where until the primary button is let go:
// every 20 ms it reads the pointer through view and, for each movement,
// calls moved with the movement along unit times sensitivity. Runs on the
// host's mouse-down thread, without the window's lock (moved is called
// without it too).
void follow_knob_drag(QxBitmapView* view, BPoint where, BPoint unit, float sensitivity,
                      const std::function<void(float change)>& moved);

// Sets the info string's text from a drag's thread: with the window of
// drawer's host locked (unlocked, when the drawer has no host). Nothing
// without an info string or when the lock fails.
void show_drag_text(QxDirectDrawer* drawer, QxDDString* info, const char* text);

// Tells target, on the calling thread, a message without fields.
void tell_drawer(QxDirectDrawer* target, uint32 what);
