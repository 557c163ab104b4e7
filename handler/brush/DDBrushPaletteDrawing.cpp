// The brush editor's picture: the name bar, the radial preview of the brush,
// the profile curve with its handles, and the icons.

#include "brush/DDBrushPalette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <Font.h>
#include <host/QxBitmapView.h>

#include "FastSqrt.h"

namespace {

const QxColor kWhite = {255, 255, 255, 255};
const QxColor kBlack = {0, 0, 0, 255};
const QxColor kDarkEdge = {160, 160, 160, 255};
const QxColor kLightEdge = {230, 230, 230, 255};
const QxColor kNameBar = {120, 120, 120, 255};
// The radius over the graph: dark enough on the lightest and the darkest
// preview grey.
const QxColor kRadiusText = {40, 40, 90, 255};
const QxColor kHandle = {250, 0, 0, 255};

uint32 pack(QxColor color)
{
    return (uint32)color.alpha << 24 | (uint32)color.red << 16 | (uint32)color.green << 8 |
           color.blue;
}

// Sets one pixel when it lies in the bitmap.
void put_pixel(BBitmap* bitmap, int32 x, int32 y, uint32 pixel)
{
    BRect bounds = bitmap->Bounds();
    if (x < 0 || y < 0 || x > (int32)bounds.right || y > (int32)bounds.bottom)
        return;
    uint32* row = (uint32*)((uint8*)bitmap->Bits() + y * bitmap->BytesPerRow());
    row[x] = pixel;
}

// A plain one-pixel line between two pixel positions, both ends included
// (Bresenham); what lies outside the bitmap is left out.
void stroke_pixel_line(BBitmap* bitmap, int32 x1, int32 y1, int32 x2, int32 y2, QxColor color)
{
    uint32 pixel = pack(color);
    int32 dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int32 dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int32 error = dx + dy;
    for (;;) {
        put_pixel(bitmap, x1, y1, pixel);
        if (x1 == x2 && y1 == y2)
            break;
        int32 twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

int32 to_pixel(float coordinate)
{
    return (int32)std::floor(coordinate + 0.5f);
}

void stroke_line(BBitmap* bitmap, BPoint from, BPoint to, QxColor color)
{
    stroke_pixel_line(bitmap, to_pixel(from.x), to_pixel(from.y), to_pixel(to.x), to_pixel(to.y),
                      color);
}

void stroke_square(BBitmap* bitmap, BPoint centre, QxColor color)
{
    int32 x = to_pixel(centre.x), y = to_pixel(centre.y);
    stroke_pixel_line(bitmap, x - 3, y - 3, x + 3, y - 3, color);
    stroke_pixel_line(bitmap, x + 3, y - 3, x + 3, y + 3, color);
    stroke_pixel_line(bitmap, x + 3, y + 3, x - 3, y + 3, color);
    stroke_pixel_line(bitmap, x - 3, y + 3, x - 3, y - 3, color);
}

void draw_icon(BBitmap* target, BBitmap* icon, BPoint where)
{
    if (icon == nullptr || !icon->IsValid())
        return;
    BRect area = icon->Bounds().OffsetToCopy(where);
    QxBitmapView::DrawImage(target, target->Bounds(), area, (uint32*)icon->Bits(),
                            icon->Bounds().IntegerWidth() + 1, icon->Bounds().IntegerHeight() + 1,
                            icon->BytesPerRow() / 4);
}

BBitmap* mode_icon(const BrushIcons& icons, int32 kind)
{
    switch (kind) {
    case DECAY_FUNCTION_LINEAR:
        return icons.linear32;
    case DECAY_FUNCTION_SINE:
        return icons.sine32;
    case DECAY_FUNCTION_EXPONENTIAL:
        return icons.exponential32;
    default:
        return icons.freehand32;
    }
}

} // namespace

void DDBrushPalette::paint_picture()
{
    BBitmap* picture = m_picture;
    BRect bounds = picture->Bounds();
    float right = bounds.right, bottom = bounds.bottom;

    QxBitmapView::FillRectangle(picture, bounds, kWhite, B_OP_COPY);
    stroke_pixel_line(picture, 0, 0, 0, (int32)bottom, kDarkEdge);
    stroke_pixel_line(picture, 0, 0, (int32)right, 0, kDarkEdge);
    stroke_pixel_line(picture, (int32)right, 0, (int32)right, (int32)bottom, kLightEdge);
    stroke_pixel_line(picture, 0, (int32)bottom, (int32)right, (int32)bottom, kLightEdge);

    QxBitmapView::FillRectangle(picture, m_local.nameBar, kNameBar, B_OP_COPY);
    if (m_function == nullptr)
        return;
    BFont font;
    font.SetSize(10);
    font_height metrics;
    font.GetHeight(&metrics);
    // RenderString leaves a margin of 2 pixels and puts the first baseline
    // on the row 1 + ceil(ascent): the baseline lands at (6, 10).
    BPoint position(6 - 2, 10 - 1 - std::ceil(metrics.ascent));
    std::string text = std::string("Brush: ") + m_function->Name();
    QxBitmapView::RenderString(picture, m_local.nameBar, position, text.c_str(), nullptr, &font,
                               kWhite);

    const float* samples = m_function->Samples();
    int32 count = m_function->Length();
    paint_preview(m_local.graph, samples, count);
    paint_curve(m_local.graph, samples, count);
    paint_radius(m_local.graph);
    paint_icons(m_local);
}

// The brush's radius in pixels, in the graph's top-right corner: the graph
// shows only the profile's first samples, a large brush reaches far beyond.
void DDBrushPalette::paint_radius(const BRect& graph)
{
    BFont font;
    font.SetSize(9);
    font_height metrics;
    font.GetHeight(&metrics);
    std::string text = std::to_string(m_function->EffectiveLength()) + " px";
    float width = font.StringWidth(text.c_str());
    // RenderString's margin of 2 pixels is left of and above the text.
    BPoint position(graph.right - width - 3, graph.top - 1);
    QxBitmapView::RenderString(m_picture, graph, position, text.c_str(), nullptr, &font,
                               kRadiusText);
}

// Every pixel of the graph (and the row below it) greyed by the profile at
// its distance from the graph's bottom-left corner.
void DDBrushPalette::paint_preview(const BRect& graph, const float* samples, int32 count)
{
    BBitmap* picture = m_picture;
    int32 left = (int32)graph.left, right = (int32)graph.right;
    int32 top = (int32)graph.top, bottom = (int32)graph.bottom;
    int32 lastRow = std::min(bottom + 1, (int32)picture->Bounds().bottom);
    for (int32 y = top; y <= lastRow; y++) {
        uint32* row = (uint32*)((uint8*)picture->Bits() + y * picture->BytesPerRow());
        float dy = (float)(y - bottom);
        for (int32 x = left; x <= right; x++) {
            float dx = (float)(x - left);
            int32 k = (int32)fastsqrtf(dx * dx + dy * dy) & 0xFF;
            // Past the profile's last sample the brush has no strength.
            float f = k < count ? std::clamp(samples[k], 0.0f, 1.0f) : 0.0f;
            uint32 grey = (uint32)(255 - 128 * f);
            row[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
}

void DDBrushPalette::paint_curve(const BRect& graph, const float* samples, int32 count)
{
    BBitmap* picture = m_picture;
    float h = graph.bottom - graph.top;
    auto at = [&](float x, float v) { return BPoint(graph.left + x, graph.bottom - v * h); };
    int32 kind = m_function->Kind();
    BPoint top = m_function->Top();
    BPoint bottom = m_function->Bottom();
    if (kind == DECAY_FUNCTION_LINEAR) {
        BPoint topHandle = at(top.x, top.y);
        BPoint bottomHandle = at(bottom.x, bottom.y);
        stroke_line(picture, BPoint(graph.left, topHandle.y), topHandle, kBlack);
        stroke_line(picture, topHandle, bottomHandle, kBlack);
        stroke_line(picture, bottomHandle, BPoint(graph.right, bottomHandle.y), kBlack);
    } else {
        // One line per sample step as far as the graph is wide, at most 240.
        int32 last = std::min<int32>((int32)std::ceil(graph.right - graph.left), count) - 1;
        last = std::min<int32>(last, 240);
        for (int32 i = 1; i <= last; i++)
            stroke_line(picture, at((float)(i - 1), samples[i - 1]), at((float)i, samples[i]),
                        kBlack);
    }
    if (kind != DECAY_FUNCTION_FREEHAND) {
        stroke_square(picture, at(top.x, top.y), kHandle);
        stroke_square(picture, at(bottom.x, bottom.y), kHandle);
    }
}

void DDBrushPalette::paint_icons(const Regions& regions)
{
    draw_icon(m_picture, mode_icon(m_icons, m_function->Kind()), regions.modeIcon.LeftTop());
    draw_icon(m_picture, m_icons.smooth32, regions.smoothIcon.LeftTop());
    draw_icon(m_picture, m_icons.load32, regions.loadIcon.LeftTop());
    draw_icon(m_picture, m_icons.save32, regions.saveIcon.LeftTop());
}
