#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class BBitmap;
class BWindow;

namespace BPrivate {

// The pixels of a surface: rows of bytes_per_row bytes, width by height
// pixels in the colour space.
struct SurfacePixels
{
    void* bits = nullptr;
    int32 bytes_per_row = 0;
    int32 width = 0;
    int32 height = 0;
    color_space space = B_NO_COLOR_SPACE;
};

// A rectangle of whole pixels, edges included.
struct SurfaceRect
{
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

// The painter's own image of the pixels and the region an update pass
// paints: Qt types, known only in this folder (NativeSurface.h).
struct SurfaceImage;
struct SurfaceRegion;

// What a tree of views draws into: a window's image, or a bitmap's own
// pixels. Used with the owner (window or bitmap) locked.
class ViewSurface
{
public:
    virtual ~ViewSurface() = default;
    // The pixels; bits null when there are none.
    virtual SurfacePixels Pixels() = 0;
    // The image the painter paints on, over Pixels(); null when this surface
    // cannot be painted (a colour space the painter does not support).
    virtual SurfaceImage* Image() = 0;
    // rect (surface coordinates) was painted.
    virtual void Touched(const SurfaceRect& rect) = 0;
    // True while an update pass runs: drawing is then clipped to the
    // update region.
    virtual const SurfaceRegion* UpdateRegion() const { return nullptr; }
    virtual BWindow* Window() const { return nullptr; }
    virtual BBitmap* Bitmap() const { return nullptr; }
    // Whether the image holds alpha that drawing must keep (bitmaps) or is
    // opaque (windows).
    virtual bool KeepsAlpha() const { return false; }
};

} // namespace BPrivate
