#pragma once

// A bitmap's pixels seen as rows, for the pixel routines.

#include "pixels/PixelBuffer.h"

class BBitmap;

// The 32-bit pixels of bitmap (B_RGB32 or B_RGBA32) with its real row stride
// and the length of its memory; an empty buffer for a null bitmap, one
// without bits, or one of any other colour space. It does not lock the
// bitmap: the caller owns the pixels while it uses them.
QxPixelBuffer bitmap_pixels(const BBitmap* bitmap);
