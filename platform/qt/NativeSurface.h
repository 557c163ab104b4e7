#pragma once

// The Qt types behind a ViewSurface's image and update region, for the
// painter and the windows in this folder.

#include <QColor>
#include <QImage>
#include <QRegion>

#include "ViewSurface.h"

namespace BPrivate {

class ViewState;

struct SurfaceImage : QImage
{
    using QImage::QImage;
    SurfaceImage() = default;
    SurfaceImage& operator=(const QImage& image)
    {
        QImage::operator=(image);
        return *this;
    }
};

struct SurfaceRegion : QRegion
{
    using QRegion::QRegion;
    SurfaceRegion() = default;
    SurfaceRegion& operator=(const QRegion& region)
    {
        QRegion::operator=(region);
        return *this;
    }
};

// The image format that paints pixels of the colour space in place;
// QImage::Format_Invalid for those it cannot.
QImage::Format image_format_for(color_space space);

// The pixels of an image (space as the caller names it).
SurfacePixels pixels_of(QImage& image, color_space space);

// A view's frame in surface pixels clipped by every parent (and the
// surface); that minus its visible children.
QRect visible_rect(const ViewState& view);
QRegion clip_region(const ViewState& view);

inline QRect to_qrect(const SurfaceRect& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

inline QColor to_qcolor(rgb_color color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

} // namespace BPrivate
