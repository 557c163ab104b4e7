#pragma once

#include <memory>

#include "ViewSurface.h"

namespace BPrivate {
// A surface over pixels that keeps their alpha: bitmaps that accept views,
// and custom menu items drawn for a native menu. The pixels stay the
// caller's; they must outlive the surface.
class ImageSurface : public ViewSurface
{
public:
    explicit ImageSurface(const SurfacePixels& pixels, BBitmap* bitmap = nullptr);
    ~ImageSurface() override;
    SurfacePixels Pixels() override { return m_pixels; }
    SurfaceImage* Image() override { return m_image.get(); }
    void Touched(const SurfaceRect&) override {}
    BBitmap* Bitmap() const override { return m_bitmap; }
    bool KeepsAlpha() const override { return true; }

private:
    SurfacePixels m_pixels;
    std::unique_ptr<SurfaceImage> m_image; // null when it cannot be painted
    BBitmap* m_bitmap;
};
} // namespace BPrivate
