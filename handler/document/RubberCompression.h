#pragma once

#include <Rubber.h>
#include <SupportDefs.h>

class Matter;

// The compact, lossy byte form in which a deformation document stores its
// rubber. Multi-byte integers are big-endian:
//
//   0  uint16  rubber width W        4  uint16  image width w
//   2  uint16  rubber height H       6  uint16  image height h
//   8  one record per cell of the coded area, row by row, left to right
//
// The coded area is the (w+1) x (h+1) cells from the image's first pixel:
// the image plus one column and one row of the border, which is
// b = (W - w) / 2 on every side. A cell's displacement D is its position
// minus its own place (0 for the identity); a record codes
// D(c, r) - D(c-1, r) - D(c, r-1), neighbours outside the coded area being 0,
// in steps of 0.05 pixel (a value v means v / 20).
//
// Record: a flag byte, then the x value, then the y value, each present only
// when its flag bits say so:
//   bits 4-5  x: 0x00 delta 0, 0x10 +1, 0x30 -1, 0x20 a value follows
//   bits 2-3  y: 0x00 delta 0, 0x04 +1, 0x0C -1, 0x08 a value follows
//   bit 6     values are 16 bits (high byte first), else one signed byte
//   bits 7, 0-1 always 0
//
// The writer predicts each cell from the values the reader will have decoded,
// not from the rubber itself, so quantisation errors never add up: every
// decoded component lies within 0.05 pixel of the rubber.
//
// Both functions keep no state; any thread may call them on its own buffers.
// The caller serialises them with whatever changes the matter's rubber (the
// document's lock).

// Codes the matter's rubber into a new buffer (*data, released with free) of
// *size bytes, prints the compression statistics on standard output and
// returns 0. A delta too large to code (at least 1638 pixels) brings up the
// alert "Cannot encode v_x. Number is too high." once per call, and the
// nearest codable value is written in its place. Returns -1, and stores
// nothing, when an argument is null, the matter is unusable, its border is 0
// (the coded area needs one column and row of it) or a size does not fit in
// 16 bits.
int32 FlattenRubber(Matter* matter, void** data, uint32* size);

// Decodes length bytes of data into a new array of W x H cells (*rubber,
// released with delete[]); cells outside the coded area are the identity.
// Stores W * H * 8 in bytes and the four header values in the last four
// arguments, each only when its pointer is not null, and returns 0.
// Returns -1, allocating nothing and storing nothing, when data or rubber is
// null, the buffer is shorter than its header or its records, the header is
// inconsistent (a size of 0, a rubber not larger than its image, borders
// that differ or are odd, W * H * 8 beyond 32 bits) or memory runs out.
int32 UnflattenRubber(const void* data, uint32 length, rubber_t** rubber, int32* bytes,
                      int32* rubberWidth, int32* rubberHeight, int32* imageWidth,
                      int32* imageHeight);
