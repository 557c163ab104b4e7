#include "light/KnobCursor.h"

#include <cmath>

namespace {

struct KnobCursor
{
    unsigned char data[68] = {};

    KnobCursor()
    {
        data[0] = 16; // size
        data[1] = 1;  // depth
        data[2] = 7;  // hot spot y
        data[3] = 7;  // hot spot x
        unsigned char* bits = data + 4;
        unsigned char* mask = data + 36;
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 16; x++) {
                float d = std::hypot((float)(x - 7), (float)(y - 7));
                bool ring = d >= 5.5f && d <= 7.0f;
                bool dot = d <= 1.5f;
                bool opaque = d <= 7.5f;
                int byte = y * 2 + x / 8;
                unsigned char bit = (unsigned char)(0x80 >> (x % 8));
                if (ring || dot)
                    bits[byte] |= bit;
                // White inside the ring, so the pointer shows on dark clay.
                if (opaque)
                    mask[byte] |= bit;
            }
        }
    }
};

const KnobCursor cursor;

} // namespace

const unsigned char* knob_cursor()
{
    return cursor.data;
}
