#pragma once

#include <functional>

#include <Rect.h>
#include <SupportDefs.h>
#include <color/QxColor.h>

class BWindow;
class QxBitmapView;
class QxDDButton;

// What the auxiliary windows of the editor window share.

// The colour the background-colour window starts with and the last colour
// it applied; (230, 216, 152, 255) at first. Used on the windows' threads
// one at a time (the background-colour window is the only writer).
extern "C" QxColor global_color_selection;

// The colour word of a colour: red in bits 24-31, green 16-23, blue 8-15,
// 0xFF in bits 0-7.
int32 tovo_color_word(QxColor color);

// A two-state push button of the auxiliary windows: a black plain label on
// light grey, and while pressed a white bold label on (150, 150, 150); it
// sends a message of `what` on the press.
QxDDButton* tovo_push_button(BRect frame, const char* name, const char* label, uint32 what);

// The host view "background" of a window's bounds, with help texts shown in
// the window and a light grey ground; the caller adds it to the window.
QxBitmapView* tovo_auxiliary_host(BRect bounds);

// The window's "OK-button" (TOVO_AUXILIARY_OK) in the lower right corner of
// a host width x height, whose help text warns that OK overwrites the image.
QxDDButton* tovo_overwrite_button(float width, float height);

// The window's "Cancel-button" (TOVO_AUXILIARY_CANCEL) left of the OK button.
QxDDButton* tovo_cancel_button(float width, float height);

// Fills a new auxiliary window under its lock: the host of its bounds, what
// addParts puts on the host (given the bounds' width and height), then the
// Cancel and OK buttons; Escape closes the window. Nothing when the window
// cannot be locked.
void tovo_fill_auxiliary_window(
    BWindow* window,
    const std::function<void(QxBitmapView* host, float width, float height)>& addParts);
