/*
 * Builds the 68 bytes once, while static objects are initialised, and hands out that same buffer
 * on every call.
 */
#include "light/KnobCursor.h"

#include <cmath>

#include "canvas/CursorPainting.h"

namespace {

struct KnobCursor
{
    unsigned char data[68] = {};

    KnobCursor()
    {
        paint_cursor(data, [](int x, int y) {
            float d = std::hypot((float)(x - 7), (float)(y - 7));
            bool ring = d >= 5.5f && d <= 7.0f;
            bool dot = d <= 1.5f;
            // White inside the ring, so the pointer shows on dark clay.
            bool opaque = d <= 7.5f;
            // Black is tested first because the ring and dot also lie within the 7.5 limit.
            if (ring || dot)
                return CursorInk::Black;
            return opaque ? CursorInk::White : CursorInk::Clear;
        });
    }
};

const KnobCursor cursor;

} // namespace

const unsigned char* knob_cursor()
{
    return cursor.data;
}
