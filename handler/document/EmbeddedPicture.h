#pragma once

#include <vector>

#include <SupportDefs.h>

class BBitmap;

// The PNG form in which a document carries its source picture when the
// picture has no file of its own. Written and read with libpng, not through
// the translators: a document is archived on background threads too (its
// recovery writes), where the window system's image plug-ins must not run.
//
// Both functions keep no state; any thread may call them on its own
// buffers.

// bitmap (B_RGB32) as PNG bytes in *png; 0, or -1 when it cannot be coded.
int32 EncodePicturePNG(const BBitmap* bitmap, std::vector<uint8>* png);

// The PNG in size bytes of data as a new opaque B_RGB32 bitmap, *result,
// given to the caller; 0, or -1 (nothing allocated) when the bytes are not a
// whole PNG, or claim more pixels than their size could hold.
int32 DecodePicturePNG(const void* data, size_t size, BBitmap** result);
