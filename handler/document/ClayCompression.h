#pragma once

#include <SupportDefs.h>

class Matter;

// The lossless byte form in which a deformation document stores its clay.
// Multi-byte integers are big-endian:
//
//   0  uint32  'clay'                 12  uint32  count of the deflated bytes
//   4  uint32  clay width (w + 1)     16  the deflated bytes (zlib format)
//   8  uint32  clay height (h + 1)
//
// Inflated, the bytes are the (w+1) x (h+1) heights as 32-bit IEEE floats,
// row-major, split into four planes (the lowest byte of every height, then
// the second, ...): a flat clay is a run of zero bytes and the high bytes of
// a smooth relief repeat, which deflate packs far better than whole floats.
// The heights come back bit for bit: the shading turns small height steps
// into visible changes of the light, so rounding them would change the
// picture.
//
// Both functions keep no state; any thread may call them on its own buffers.
// The caller serialises them with whatever changes the matter's clay (the
// document's lock).

// Codes the matter's clay into a new buffer (*data, released with free) of
// *size bytes and returns 0. Returns -1, storing nothing, when an argument
// is null, the matter is unusable or memory runs out.
int32 FlattenClay(const Matter* matter, void** data, uint32* size);

// Decodes length bytes of data into a new array of width x height heights
// (*clay, released with delete[]) and stores the sizes; returns 0. Returns
// -1, allocating nothing and storing nothing, when a pointer is null, the
// header is not one (signature, a size of 0, more than 2^28 heights or more
// than deflate can give from the bytes), the deflated bytes are cut short or
// do not inflate to exactly the heights, memory runs out, or a height is not
// a finite number.
int32 UnflattenClay(const void* data, uint32 length, float** clay, int32* width, int32* height);
