#pragma once

#include <vector>

#include <SupportDefs.h>

// The lossless byte form in which a deformation document stores its freeze
// mask. Multi-byte integers are big-endian:
//
//   0  uint32  'frez'                 12  uint32  count of the deflated bytes
//   4  uint32  width (w)              16  the deflated bytes (zlib format)
//   8  uint32  height (h)
//
// Inflated, the bytes are the w x h mask values, row-major. A mask is mostly
// runs of 0 and 255, which deflate packs to almost nothing.
//
// Both functions keep no state; any thread may call them on its own buffers.

// Codes width x height values into bytes; false (bytes left empty) when a
// size is 0, the values are null or compression fails.
bool FlattenFreezeMask(const uint8* mask, int32 width, int32 height, std::vector<uint8>* bytes);

// Decodes length bytes into mask (width x height values); false, storing
// nothing, when the header is not one (signature, a size of 0, more than
// 2^28 values or more than deflate can give from the bytes) or the deflated
// bytes do not inflate to exactly the values.
bool UnflattenFreezeMask(const void* data, size_t length, std::vector<uint8>* mask,
                         int32* width, int32* height);
