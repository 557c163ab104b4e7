#pragma once

#include <functional>

// Painting the handler's own pointers in the 68-byte cursor format: 16 x 16,
// one bit deep, hot spot at the centre (7, 7). Any thread.

enum class CursorInk
{
    Clear,
    White,
    Black
};

// Fills data (68 bytes, zeroed by the caller) with the ink that
// inkAt gives each pixel (x, y from the top left).
void paint_cursor(unsigned char* data, const std::function<CursorInk(int x, int y)>& inkAt);
