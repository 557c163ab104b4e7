#pragma once

class BCursor;

// The pointer shapes of the canvas's gestures. Each is made once and lives
// for the process.

// A closed hand, while the image is scrolled.
const BCursor* canvas_grab_cursor();
// A magnifier, while the image is scaled.
const BCursor* canvas_scale_cursor();
// A small sun, while the light is moved.
const BCursor* canvas_light_cursor();

// Shows cursor as the application's pointer (nothing without application).
void show_canvas_cursor(const BCursor* cursor);
// Back to the hand.
void show_hand_cursor();
