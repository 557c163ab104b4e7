#pragma once

#include <Rubber.h>
#include <SupportDefs.h>

class Matter;

// Puts a rubber read from a document (an array of rubberWidth x rubberHeight
// cells around an image of imageWidth x imageHeight pixels, the border equal
// on all sides) into the matter's rubber.
//
// Of the matter's shape, it is copied as it is. Otherwise it is re-sampled
// the way a matter is when its image is replaced: each cell takes the
// stored field at its position scaled by (stored size - 1) / (new size - 1)
// (bilinear between the four stored cells around it), brought back into the
// new image's coordinates; positions outside the stored field get the
// identity. Returns 0 for a copy, 1 for a re-sampled field, -1 (the matter
// unchanged) for an unusable matter or a stored field that is not one.
//
// The caller holds the lock that guards the matter (the document's).
int32 apply_stored_rubber(Matter* matter, const rubber_t* rubber, int32 rubberWidth,
                          int32 rubberHeight, int32 imageWidth, int32 imageHeight);
