#pragma once

#include "ViewSurface.h"

namespace BPrivate {
// A surface over an image that keeps its alpha: bitmaps that accept views,
// and custom menu items drawn for a native menu.
class ImageSurface : public ViewSurface
{
public:
    explicit ImageSurface(QImage* image, BBitmap* bitmap = nullptr)
        : m_image(image), m_bitmap(bitmap)
    {
    }
    QImage* Image() override { return m_image; }
    void Touched(const QRect&) override {}
    BBitmap* Bitmap() const override { return m_bitmap; }
    bool KeepsAlpha() const override { return true; }
    void SetImage(QImage* image) { m_image = image; }

private:
    QImage* m_image;
    BBitmap* m_bitmap;
};
} // namespace BPrivate
