// BView::DrawBitmap: the bitmap's pixels are painted into the view's surface
// (the window's image, whose changed part then goes to the native window,
// or another bitmap's bits).

#include <View.h>

#include <Bitmap.h>

#include "ViewState.h"
#include "ViewSurface.h"

using namespace BPrivate;

namespace {

// The bitmap's pixels as an image, without copying where Qt can read them
// as they are. withAlpha false reads the fourth byte of 32-bit pixels as
// padding.
QImage bitmap_image(const BBitmap* bitmap, bool withAlpha)
{
    BRect bounds = bitmap->Bounds();
    int width = bounds.IntegerWidth() + 1;
    int height = bounds.IntegerHeight() + 1;
    const uchar* bits = static_cast<const uchar*>(bitmap->Bits());
    switch (bitmap->ColorSpace()) {
    case B_RGB32:
    case B_RGBA32:
        return QImage(bits, width, height, bitmap->BytesPerRow(),
                      withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    case B_GRAY8:
        return QImage(bits, width, height, bitmap->BytesPerRow(), QImage::Format_Grayscale8);
    case B_RGB16:
        return QImage(bits, width, height, bitmap->BytesPerRow(), QImage::Format_RGB16);
    case B_CMAP8: {
        // Through the system palette; the transparent index stays clear.
        QImage image(bits, width, height, bitmap->BytesPerRow(), QImage::Format_Indexed8);
        const color_map* palette = system_colors();
        QList<QRgb> table;
        for (int i = 0; i < 256; i++) {
            rgb_color color = palette->color_list[i];
            table.append(i == B_TRANSPARENT_MAGIC_CMAP8
                             ? qRgba(0, 0, 0, 0)
                             : qRgba(color.red, color.green, color.blue, 255));
        }
        image.setColorTable(table);
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    default:
        return QImage();
    }
}

} // namespace

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
    if (bitmap == nullptr || !bitmap->IsValid() || !source.IsValid() || !destination.IsValid())
        return;
    drawing_mode mode = m_view->graphics.mode;
    bool blend = mode == B_OP_ALPHA || mode == B_OP_OVER;
    QPainter painter;
    if (!m_view->BeginPaint(painter))
        return;
    bool keepsAlpha = m_view->surface->KeepsAlpha();
    QImage image = bitmap_image(bitmap, blend || keepsAlpha);
    if (image.isNull()) {
        painter.end();
        return;
    }
    if (mode == B_OP_COPY)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    else if (blend)
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRectF from(source.left, source.top, source.Width() + 1, source.Height() + 1);
    QRectF to(destination.left, destination.top, destination.Width() + 1, destination.Height() + 1);
    if (from.size() != to.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(to, image, from);
    painter.end();
    m_view->Touched(destination);
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds());
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap == nullptr)
        return;
    BRect bounds = bitmap->Bounds();
    DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

// The copy is made at once in every form; "async" only says the caller does
// not wait for the screen, which holds here too.
void BView::DrawBitmapAsync(const BBitmap* bitmap)
{
    DrawBitmap(bitmap);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
    DrawBitmap(bitmap, where);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect destination)
{
    DrawBitmap(bitmap, destination);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination)
{
    DrawBitmap(bitmap, source, destination);
}
