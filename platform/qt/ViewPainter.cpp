// BView's primitives painted with QPainter on the view's surface (a
// window's image or a bitmap's pixels).

#include "ViewPainter.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

#include <Bitmap.h>

#include "FontBridge.h"
#include "NativeSurface.h"

namespace BPrivate {

// A Qt font with the extra factor paint_string must scale it by; a scale of 1 needs no scaling. It
// sits outside the unnamed namespace because ViewState.h declares it and holds pointers to it.
struct PaintFont
{
    QFont qfont;
    qreal scale = 1;
};

namespace {

// The kit's rectangles include their last pixel, Qt's end at an edge: left 10 and right 19 have a
// Width() of 9 but cover ten columns, hence the + 1.
QRectF fill_rect(BRect rect)
{
    return QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
}

// Runs through the centres of the border pixels: 10 to 19 becomes 10.5 to 19.5, so a one-pixel pen
// covers columns 10 and 19 exactly.
QRectF outline_rect(BRect rect)
{
    return QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width(), rect.Height());
}

// Pixel (3, 4) has its centre at (3.5, 4.5) in Qt's coordinates.
QPointF centre(BPoint point)
{
    return QPointF(point.x + 0.5, point.y + 0.5);
}

// Prepares painter for a primitive of the view: clip, translation to local
// coordinates, drawing mode. False when there is nothing to paint.
bool begin_paint(ViewState& view, QPainter& painter, bool useHighColor = true)
{
    // Must come first: it also rules out a null surface, which the next step dereferences.
    if (!view.IsVisible())
        return false;
    SurfaceImage* image = view.surface->Image();
    if (image == nullptr || image->isNull())
        return false;
    QRegion clip = clip_region(view);
    // While the surface has an update region, nothing outside it is painted.
    if (const SurfaceRegion* update = view.surface->UpdateRegion())
        clip &= *update;
    if (clip.isEmpty())
        return false;
    if (!painter.begin(image))
        return false;
    const ViewState::Graphics& graphics = view.graphics;
    // The clip is in surface pixels, so it has to be set before the translation below, which would
    // otherwise shift it.
    painter.setClipRegion(clip);
    BPoint offset = view.SurfaceOffset() + graphics.drawing_origin;
    painter.translate(offset.x, offset.y);
    painter.setFont(graphics.paint_font ? graphics.paint_font->qfont : QFont());
    rgb_color color = useHighColor ? graphics.high : graphics.low;
    QColor qcolor = to_qcolor(color);
    switch (graphics.mode) {
    case B_OP_COPY:
    case B_OP_OVER:
    case B_OP_ERASE:
    case B_OP_SELECT:
        // These modes put the colour down as it is: into a bitmap with its
        // alpha, onto a window opaque.
        if (graphics.mode == B_OP_ERASE)
            qcolor = to_qcolor(graphics.low);
        if (view.surface->KeepsAlpha()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        } else {
            qcolor.setAlpha(255);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        break;
    case B_OP_ALPHA:
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case B_OP_INVERT:
        // Inverts what is already there; the colour chosen above plays no part.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    case B_OP_ADD:
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        break;
    case B_OP_SUBTRACT:
        // FIXME: Qt has no saturating subtraction; difference is closest.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        break;
    case B_OP_BLEND:
        // About half of 255, so the result is midway: 200 painted over 100 gives about 150.
        qcolor.setAlpha(128);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case B_OP_MIN:
        // Works per channel: Darken keeps the smaller value and Lighten, below, the greater.
        painter.setCompositionMode(QPainter::CompositionMode_Darken);
        break;
    case B_OP_MAX:
        painter.setCompositionMode(QPainter::CompositionMode_Lighten);
        break;
    }
    QPen pen(qcolor);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform; sizes above 1 are used as
    // they are.
    pen.setWidthF(graphics.pen_size <= 1.0f ? 0.0 : graphics.pen_size);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The brush is always set, so a caller that draws an outline must take it away or the shape
    // comes out filled.
    painter.setBrush(QBrush(qcolor));
    return true;
}

// The bitmap's pixels as an image, without copying where Qt can read them
// as they are. withAlpha false reads the fourth byte of 32-bit pixels as
// padding.
QImage bitmap_image(const BBitmap* bitmap, bool withAlpha)
{
    BRect bounds = bitmap->Bounds();
    int width = bounds.IntegerWidth() + 1;
    int height = bounds.IntegerHeight() + 1;
    // Except for B_CMAP8, the image returned points into the bitmap's own memory and must not
    // outlive it.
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
        // A pixel byte can hold any of 256 values, so the table has an entry for each.
        for (int i = 0; i < 256; i++) {
            rgb_color color = palette->color_list[i];
            table.append(i == B_TRANSPARENT_MAGIC_CMAP8
                             ? qRgba(0, 0, 0, 0)
                             : qRgba(color.red, color.green, color.blue, 255));
        }
        image.setColorTable(table);
        // The conversion copies the pixels and turns the clear entry into real alpha, whatever
        // withAlpha says.
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    default:
        // A null image tells paint_bitmap that the colour space cannot be drawn.
        return QImage();
    }
}

} // namespace

std::shared_ptr<const PaintFont> make_paint_font(const BFont& font)
{
    // The null answer lets ViewState::SetFont keep the Qt font it had.
    if (!ensure_font_engine())
        return nullptr;
    auto paint = std::make_shared<PaintFont>();
    paint->qfont = qfont_for(font);
    paint->scale = qfont_scale(font);
    return paint;
}

bool paint_line(ViewState& view, BPoint start, BPoint end, bool high)
{
    QPainter painter;
    if (!begin_paint(view, painter, high))
        return false;
    // A line without length is drawn as a point, so that its one pixel is painted.
    if (start == end)
        painter.drawPoint(centre(start));
    else
        painter.drawLine(centre(start), centre(end));
    return true;
}

bool paint_rect(ViewState& view, BRect rect, bool fill, bool high)
{
    QPainter painter;
    if (!begin_paint(view, painter, high))
        return false;
    if (fill) {
        // fillRect uses no pen; drawRect with the brush would add an outline around the filled
        // pixels.
        painter.fillRect(fill_rect(rect), painter.brush());
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline_rect(rect));
    }
    return true;
}

bool paint_round_rect(ViewState& view, BRect rect, float xRadius, float yRadius, bool fill,
                      bool high)
{
    QPainter painter;
    if (!begin_paint(view, painter, high))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill) {
        // fill_rect already covers the full pixels; a pen would make the shape larger by half its
        // width on each side.
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(fill_rect(rect), xRadius, yRadius);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline_rect(rect), xRadius, yRadius);
    }
    return true;
}

bool paint_ellipse(ViewState& view, BRect rect, bool fill, bool high)
{
    QPainter painter;
    if (!begin_paint(view, painter, high))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill) {
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(fill_rect(rect));
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(outline_rect(rect));
    }
    return true;
}

// Qt counts the angles in sixteenths of a degree.
bool paint_arc(ViewState& view, BRect rect, float startAngle, float arcAngle, bool fill, bool high)
{
    QPainter painter;
    if (!begin_paint(view, painter, high))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill) {
        painter.setPen(Qt::NoPen);
        // 45 degrees becomes 720; anything finer than a sixteenth is cut off.
        painter.drawPie(fill_rect(rect), int(startAngle * 16), int(arcAngle * 16));
    } else {
        painter.drawArc(outline_rect(rect), int(startAngle * 16), int(arcAngle * 16));
    }
    return true;
}

bool paint_polygon(ViewState& view, const BPoint* points, int32 count, bool closed, bool fill,
                   bool high)
{
    QPainter painter;
    if (!begin_paint(view, painter, high))
        return false;
    // The corners lie on pixel centres, so when filling the pen is kept, unlike in the other
    // fills: without it the border pixels would be only half inside the shape. A fill closes the
    // polygon even if closed is false.
    QPolygonF polygon;
    for (int32 i = 0; i < count; i++)
        polygon << centre(points[i]);
    if (!fill)
        painter.setBrush(Qt::NoBrush);
    if (closed || fill)
        painter.drawPolygon(polygon);
    else
        painter.drawPolyline(polygon);
    return true;
}

bool paint_lines(ViewState& view, const std::vector<ViewState::Line>& lines)
{
    QPainter painter;
    if (!begin_paint(view, painter))
        return false;
    // Clip, mode and pen shape are set up once for all the lines; only the colour changes from one
    // to the next, in place of the view's high colour.
    QPen pen = painter.pen();
    for (const ViewState::Line& line : lines) {
        pen.setColor(to_qcolor(line.color));
        painter.setPen(pen);
        if (line.start == line.end)
            painter.drawPoint(centre(line.start));
        else
            painter.drawLine(centre(line.start), centre(line.end));
    }
    return true;
}

bool paint_string(ViewState& view, const char* text, int32 length, BPoint point)
{
    QPainter painter;
    if (!begin_paint(view, painter))
        return false;
    const ViewState::Graphics& graphics = view.graphics;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Text always blends its glyphs' coverage over what is there, so text
    // drawn into a bitmap leaves that coverage in the alpha channel.
    if (graphics.mode != B_OP_INVERT)
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Glyphs stand on row point.y: Qt's baseline is the bottom edge of that
    // pixel row. Rotation, shear and fractional sizes turn about the pen.
    painter.translate(point.x, point.y + 1);
    QTransform transform = qfont_transform(graphics.font);
    // The scale is applied to the glyphs before the font's rotation and shear, as QTransform puts
    // a new scaling ahead of what it already holds.
    qreal scale = graphics.paint_font ? graphics.paint_font->scale : 1;
    if (scale != 1)
        transform.scale(scale, scale);
    // true combines this with the translations made so far; without it the view's offset and the
    // pen position would be lost.
    painter.setTransform(transform, true);
    painter.drawText(QPointF(0, 0), QString::fromUtf8(text, length));
    return true;
}

bool paint_bitmap(ViewState& view, const BBitmap* bitmap, BRect source, BRect destination)
{
    drawing_mode mode = view.graphics.mode;
    bool blend = mode == B_OP_ALPHA || mode == B_OP_OVER;
    QPainter painter;
    if (!begin_paint(view, painter))
        return false;
    bool keepsAlpha = view.surface->KeepsAlpha();
    // Alpha is read when the mode blends, and also when the surface stores it, so that copying
    // between bitmaps carries the alpha along.
    QImage image = bitmap_image(bitmap, blend || keepsAlpha);
    if (image.isNull())
        return false;
    // Replaces what begin_paint chose for plain colours: B_OP_OVER on a bitmap would otherwise
    // overwrite pixels under the transparent parts. Modes not named here keep begin_paint's
    // choice.
    if (mode == B_OP_COPY)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    else if (blend)
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRectF from(source.left, source.top, source.Width() + 1, source.Height() + 1);
    QRectF to(destination.left, destination.top, destination.Width() + 1, destination.Height() + 1);
    // Scaling repeats or drops whole pixels instead of smoothing: a source of 0 to 15 drawn into 0
    // to 31 doubles each pixel.
    if (from.size() != to.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(to, image, from);
    return true;
}

} // namespace BPrivate
