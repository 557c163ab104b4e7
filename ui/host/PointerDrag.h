#pragma once

// The drag loop of the drawers that follow the pointer while a button is
// held after a press (the value slider, the splitter bar, the colour
// control's slider rows).

#include <functional>

#include <Point.h>
#include <SupportDefs.h>

class QxBitmapView;

// Follows the press that began at where with buttons held, until no button is
// held: every 20 ms it reads the pointer through host and, each time it has
// moved, calls moved with the new position in host coordinates (the position
// at the release too). Stops at once when moved returns false. Runs on the
// host's mouse-down thread without the window's lock; moved takes the lock
// for what it changes. host must not be null.
void follow_pointer_drag(QxBitmapView* host, BPoint where, uint32 buttons,
                         const std::function<bool(BPoint pointer)>& moved);
