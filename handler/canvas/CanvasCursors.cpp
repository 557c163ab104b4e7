#include "canvas/CanvasCursors.h"

#include <cmath>
#include <cstring>

#include <Application.h>
#include <Cursor.h>

#include "canvas/CursorPainting.h"

namespace {

// A sun of 16 x 16 in the 68-byte cursor format: a white disk with a black
// rim and eight black rays, the hot spot at its centre.
BCursor* make_light_cursor()
{
    unsigned char data[68] = {};
    paint_cursor(data, [](int x, int y) {
        const int dx = x - 7;
        const int dy = y - 7;
        const double distance = std::sqrt(double(dx * dx + dy * dy));
        const bool onRay = dx == 0 || dy == 0 || dx == dy || dx == -dy;
        bool black =
            (distance > 2.5 && distance <= 3.5) || (onRay && distance >= 4.5 && distance <= 7.2);
        bool white = distance <= 2.5;
        return black ? CursorInk::Black : white ? CursorInk::White : CursorInk::Clear;
    });
    return new BCursor(data);
}

} // namespace

const BCursor* canvas_grab_cursor()
{
    static const BCursor* s_cursor = new BCursor(B_CURSOR_ID_GRABBING);
    return s_cursor;
}

const BCursor* canvas_scale_cursor()
{
    static const BCursor* s_cursor = new BCursor(B_CURSOR_ID_ZOOM_IN);
    return s_cursor;
}

const BCursor* canvas_light_cursor()
{
    static const BCursor* s_cursor = make_light_cursor();
    return s_cursor;
}

void show_canvas_cursor(const BCursor* cursor)
{
    if (be_app != nullptr && cursor != nullptr)
        be_app->SetCursor(cursor, false);
}

void show_hand_cursor()
{
    if (be_app != nullptr)
        be_app->SetCursor(B_HAND_CURSOR);
}
