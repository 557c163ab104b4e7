#pragma once

#include <QImage>
#include <QRect>

class BBitmap;
class BWindow;

namespace BPrivate {

// What a tree of views draws into: a window's image, or a bitmap's own
// pixels. Used with the owner (window or bitmap) locked.
class ViewSurface
{
public:
    virtual ~ViewSurface() = default;
    // The pixels to paint on; null when this surface cannot be painted
    // (a colour space QPainter does not support).
    virtual QImage* Image() = 0;
    // rect (surface coordinates) was painted.
    virtual void Touched(const QRect& rect) = 0;
    // True while an update pass runs: drawing is then clipped to the
    // update region.
    virtual const QRegion* UpdateRegion() const { return nullptr; }
    virtual BWindow* Window() const { return nullptr; }
    virtual BBitmap* Bitmap() const { return nullptr; }
    // Whether the image holds alpha that drawing must keep (bitmaps) or is
    // opaque (windows).
    virtual bool KeepsAlpha() const { return false; }
};

} // namespace BPrivate
