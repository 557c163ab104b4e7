/*
 * Maps color spaces to QImage formats and wraps raw pixels as a paintable surface. When the pixels
 * cannot be painted, Image() gives null while Pixels() still gives what the caller passed in.
 */
#include "ImageSurface.h"

#include "NativeSurface.h"

namespace BPrivate {

QImage::Format image_format_for(color_space space)
{
    switch (space) {
    case B_RGB32:
    case B_RGBA32:
        return QImage::Format_ARGB32;
    case B_GRAY8:
        return QImage::Format_Grayscale8;
    case B_RGB16:
        return QImage::Format_RGB16;
    default:
        return QImage::Format_Invalid;
    }
}

SurfacePixels pixels_of(QImage& image, color_space space)
{
    if (image.isNull())
        return SurfacePixels();
    // bits() detaches a shared QImage first, so the pointer belongs to this image alone and holds
    // only while the image lives.
    return SurfacePixels{image.bits(), int32(image.bytesPerLine()), int32(image.width()),
                         int32(image.height()), space};
}

ImageSurface::ImageSurface(const SurfacePixels& pixels, BBitmap* bitmap)
    : m_pixels(pixels), m_bitmap(bitmap)
{
    QImage::Format format = image_format_for(pixels.space);
    // Without bits or a matching format m_image stays null, which tells users of Image() not to
    // paint.
    if (pixels.bits == nullptr || format == QImage::Format_Invalid)
        return;
    auto image = std::make_unique<SurfaceImage>(static_cast<uchar*>(pixels.bits), pixels.width,
                                                pixels.height, pixels.bytes_per_row, format);
    if (!image->isNull())
        m_image = std::move(image);
}

ImageSurface::~ImageSurface() = default;

} // namespace BPrivate
