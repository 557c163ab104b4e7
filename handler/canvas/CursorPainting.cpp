/*
 * Turns a per-pixel ink function into cursor data: a four-byte header, then 32 bytes of colour
 * bits and 32 of mask.
 */
#include "canvas/CursorPainting.h"

void paint_cursor(unsigned char* data, const std::function<CursorInk(int x, int y)>& inkAt)
{
    data[0] = 16; // size
    data[1] = 1;  // depth
    data[2] = 7;  // hot spot y
    data[3] = 7;  // hot spot x
    unsigned char* bits = data + 4;
    unsigned char* mask = data + 36;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            const CursorInk ink = inkAt(x, y);
            const int byte = y * 2 + x / 8;
            // The leftmost pixel is the highest bit: x = 10, y = 3 sets 0x20 in byte 7.
            const unsigned char bit = (unsigned char)(0x80 >> (x % 8));
            if (ink == CursorInk::Black)
                bits[byte] |= bit;
            if (ink != CursorInk::Clear)
                mask[byte] |= bit;
        }
    }
}
