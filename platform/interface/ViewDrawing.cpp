// Drawing state and the shape and text primitives of BView, painted by
// the native painter (qt/ViewPainter) on the view's surface (a window's
// image or a bitmap's pixels). Coordinates are pixel centres, as the
// layer's rectangles are inclusive: FillRect(BRect(0, 0, 9, 9)) covers ten
// by ten pixels.

#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ViewPainter.h"
#include "ViewState.h"

using namespace BPrivate;

namespace {

// The painters are told only whether the pattern is something other than B_SOLID_LOW. A mixed
// pattern is therefore handed on exactly like B_SOLID_HIGH, not as dots of both colors.
bool uses_low_color(const ::pattern& pattern)
{
    return memcmp(pattern.data, B_SOLID_LOW.data, sizeof(pattern.data)) == 0;
}

} // namespace

// The color is kept outside the graphics state, so PushState and PopState leave it alone. Nothing
// is invalidated here.
void BView::SetViewColor(rgb_color color)
{
    m_view->view_color = color;
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    SetViewColor(make_color(red, green, blue, alpha));
}

rgb_color BView::ViewColor() const
{
    return m_view->view_color;
}

void BView::SetHighColor(rgb_color color)
{
    m_view->graphics.high = color;
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    SetHighColor(make_color(red, green, blue, alpha));
}

rgb_color BView::HighColor() const
{
    return m_view->graphics.high;
}

void BView::SetLowColor(rgb_color color)
{
    m_view->graphics.low = color;
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    SetLowColor(make_color(red, green, blue, alpha));
}

rgb_color BView::LowColor() const
{
    return m_view->graphics.low;
}

void BView::SetDrawingMode(drawing_mode mode)
{
    m_view->graphics.mode = mode;
}

drawing_mode BView::DrawingMode() const
{
    return m_view->graphics.mode;
}

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
    m_view->graphics.alpha_source = srcAlpha;
    m_view->graphics.alpha_func = alphaFunc;
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
    if (srcAlpha)
        *srcAlpha = m_view->graphics.alpha_source;
    if (alphaFunc)
        *alphaFunc = m_view->graphics.alpha_func;
}

void BView::SetPenSize(float size)
{
    // A negative size is stored as 0, and PenSize then reports 0.
    m_view->graphics.pen_size = size < 0 ? 0 : size;
}

float BView::PenSize() const
{
    return m_view->graphics.pen_size;
}

void BView::MovePenTo(BPoint point)
{
    m_view->graphics.pen = point;
}

void BView::MovePenTo(float x, float y)
{
    MovePenTo(BPoint(x, y));
}

void BView::MovePenBy(float x, float y)
{
    m_view->graphics.pen += BPoint(x, y);
}

BPoint BView::PenLocation() const
{
    return m_view->graphics.pen;
}

// The new origin replaces the old one and is not added to it. It is part of the graphics state, so
// PopState brings the former one back.
void BView::SetOrigin(BPoint origin)
{
    m_view->graphics.drawing_origin = origin;
}

void BView::SetOrigin(float x, float y)
{
    SetOrigin(BPoint(x, y));
}

BPoint BView::Origin() const
{
    return m_view->graphics.drawing_origin;
}

// The whole graphics state is copied: colors, mode, blending, pen and its size, origin and font.
// Later changes touch just the current copy.
void BView::PushState()
{
    m_view->saved.push_back(m_view->graphics);
}

void BView::PopState()
{
    // A pop without a matching push changes nothing.
    if (m_view->saved.empty())
        return;
    m_view->graphics = m_view->saved.back();
    m_view->saved.pop_back();
}

float BView::StringWidth(const char* string) const
{
    return string ? StringWidth(string, int32(strlen(string))) : 0;
}

float BView::StringWidth(const char* string, int32 length) const
{
    if (string == nullptr || length <= 0)
        return 0;
    return m_view->graphics.font.StringWidth(string, length);
}

// The masked parts of the given font are laid over a copy of the current one, and the result is
// set in one step. With B_FONT_SIZE and a bold font of 18, a plain font of 12 becomes plain 18.
void BView::SetFont(const BFont* font, uint32 mask)
{
    if (font == nullptr)
        return;
    BFont result = m_view->graphics.font;
    if (mask == B_FONT_ALL) {
        result = *font;
    } else {
        // Family and style travel as a pair, since a style name has meaning only within its
        // family.
        if (mask & B_FONT_FAMILY_AND_STYLE) {
            font_family family;
            font_style style;
            font->GetFamilyAndStyle(&family, &style);
            result.SetFamilyAndStyle(family, style);
        }
        if (mask & B_FONT_SIZE)
            result.SetSize(font->Size());
        if (mask & B_FONT_SHEAR)
            result.SetShear(font->Shear());
        if (mask & B_FONT_ROTATION)
            result.SetRotation(font->Rotation());
        if (mask & B_FONT_SPACING)
            result.SetSpacing(font->Spacing());
        if (mask & B_FONT_ENCODING)
            result.SetEncoding(font->Encoding());
        if (mask & B_FONT_FACE)
            result.SetFace(font->Face());
        if (mask & B_FONT_FLAGS)
            result.SetFlags(font->Flags());
    }
    m_view->SetFont(result);
}

void BView::GetFont(BFont* font) const
{
    if (font != nullptr)
        *font = m_view->graphics.font;
}

// Goes through the state's SetFont, as SetFont above does, instead of writing the size into the
// stored font directly.
void BView::SetFontSize(float size)
{
    BFont font = m_view->graphics.font;
    font.SetSize(size);
    m_view->SetFont(font);
}

void BView::GetFontHeight(font_height* height) const
{
    if (height != nullptr)
        m_view->graphics.font.GetHeight(height);
}

void BView::StrokeLine(BPoint end, ::pattern pattern)
{
    StrokeLine(m_view->graphics.pen, end, pattern);
}

void BView::StrokeLine(BPoint start, BPoint end, ::pattern pattern)
{
    // The pen moves even when nothing can be painted, so a chain of StrokeLine(end) calls goes on
    // from the right point. The start was passed by value and is not affected.
    m_view->graphics.pen = end;
    if (!paint_line(*m_view, start, end, !uses_low_color(pattern)))
        return;
    // A line may run in any direction, but a valid rectangle needs its edges in order: (10, 5) to
    // (2, 8) touches (2, 5, 10, 8).
    m_view->Touched(BRect(std::min(start.x, end.x), std::min(start.y, end.y),
                          std::max(start.x, end.x), std::max(start.y, end.y)));
}

void BView::StrokeRect(BRect rect, ::pattern pattern)
{
    if (!rect.IsValid() || !paint_rect(*m_view, rect, false, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

void BView::FillRect(BRect rect, ::pattern pattern)
{
    if (!rect.IsValid() || !paint_rect(*m_view, rect, true, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

// Borrows FillRect by switching the mode for one call. The old mode has to be put back, or all
// later drawing would invert too.
void BView::InvertRect(BRect rect)
{
    drawing_mode mode = m_view->graphics.mode;
    m_view->graphics.mode = B_OP_INVERT;
    FillRect(rect);
    m_view->graphics.mode = mode;
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, ::pattern pattern)
{
    if (!rect.IsValid() ||
        !paint_round_rect(*m_view, rect, xRadius, yRadius, false, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern pattern)
{
    if (!rect.IsValid() ||
        !paint_round_rect(*m_view, rect, xRadius, yRadius, true, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

// The radii are laid off on both sides of the center: center (50, 40) with radii 10 and 5 gives
// (40, 35, 60, 45). A negative radius makes the rectangle invalid, and the form below then draws
// nothing.
void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern pattern)
{
    StrokeEllipse(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
        pattern);
}

void BView::StrokeEllipse(BRect rect, ::pattern pattern)
{
    if (!rect.IsValid() || !paint_ellipse(*m_view, rect, false, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern pattern)
{
    FillEllipse(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
        pattern);
}

void BView::FillEllipse(BRect rect, ::pattern pattern)
{
    if (!rect.IsValid() || !paint_ellipse(*m_view, rect, true, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

// Angles in degrees, counter-clockwise from three o'clock, as Qt counts them
// (in sixteenths).
void BView::StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern pattern)
{
    if (!rect.IsValid() ||
        !paint_arc(*m_view, rect, startAngle, arcAngle, false, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

// Takes its angles as StrokeArc does; the true passed to paint_arc is what makes it a fill.
void BView::FillArc(BRect rect, float startAngle, float arcAngle, ::pattern pattern)
{
    if (!rect.IsValid() ||
        !paint_arc(*m_view, rect, startAngle, arcAngle, true, !uses_low_color(pattern)))
        return;
    m_view->Touched(rect);
}

void BView::StrokeTriangle(BPoint first, BPoint second, BPoint third, ::pattern pattern)
{
    BPoint points[3] = {first, second, third};
    StrokePolygon(points, 3, true, pattern);
}

void BView::FillTriangle(BPoint first, BPoint second, BPoint third, ::pattern pattern)
{
    BPoint points[3] = {first, second, third};
    FillPolygon(points, 3, pattern);
}

// The smallest rectangle around the points. The first point is read unchecked, so count must be at
// least 1; both callers have made sure of that.
static BRect bounds_of(const BPoint* points, int32 count)
{
    BRect rect(points[0], points[0]);
    for (int32 i = 1; i < count; i++) {
        rect.left = std::min(rect.left, points[i].x);
        rect.top = std::min(rect.top, points[i].y);
        rect.right = std::max(rect.right, points[i].x);
        rect.bottom = std::max(rect.bottom, points[i].y);
    }
    return rect;
}

// Two points are enough here, as they still make a line; FillPolygon needs three to enclose an
// area.
void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, ::pattern pattern)
{
    if (points == nullptr || count < 2 ||
        !paint_polygon(*m_view, points, count, closed, false, !uses_low_color(pattern)))
        return;
    m_view->Touched(bounds_of(points, count));
}

void BView::FillPolygon(const BPoint* points, int32 count, ::pattern pattern)
{
    if (points == nullptr || count < 3 ||
        !paint_polygon(*m_view, points, count, true, true, !uses_low_color(pattern)))
        return;
    m_view->Touched(bounds_of(points, count));
}

// Lines left from an array that was not ended are dropped. The count just reserves room: a
// negative one counts as 0, and more lines than announced may be added.
void BView::BeginLineArray(int32 count)
{
    m_view->lines.clear();
    m_view->lines.reserve(size_t(std::max(count, int32(0))));
    m_view->in_line_array = true;
}

// Outside BeginLineArray and EndLineArray the line is ignored. Each line carries its own color, so
// the view's colors play no part in the record.
void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
    if (m_view->in_line_array)
        m_view->lines.push_back({start, end, color});
}

// All collected lines go to the painter in one call, and the view is told of one changed area
// instead of one for each line.
void BView::EndLineArray()
{
    m_view->in_line_array = false;
    if (m_view->lines.empty())
        return;
    if (paint_lines(*m_view, m_view->lines)) {
        // The union starts from a point that lies on the first line, not from (0, 0), which would
        // stretch the area to the view's corner.
        BRect touched(m_view->lines[0].start, m_view->lines[0].start);
        for (const ViewState::Line& line : m_view->lines) {
            touched = touched |
                      BRect(std::min(line.start.x, line.end.x), std::min(line.start.y, line.end.y),
                            std::max(line.start.x, line.end.x), std::max(line.start.y, line.end.y));
        }
        m_view->Touched(touched);
    }
    m_view->lines.clear();
}

// Draws at the pen, which the full form below moves to the end of the text, so one call after
// another continues the line.
void BView::DrawString(const char* string)
{
    DrawString(string, string ? int32(strlen(string)) : 0, m_view->graphics.pen);
}

void BView::DrawString(const char* string, BPoint point)
{
    DrawString(string, string ? int32(strlen(string)) : 0, point);
}

void BView::DrawString(const char* string, int32 length)
{
    DrawString(string, length, m_view->graphics.pen);
}

void BView::DrawString(const char* string, int32 length, BPoint point)
{
    if (string == nullptr || length <= 0)
        return;
    // The text ends at the first zero byte even if length says more, so the width, the pen and the
    // painting agree on the same bytes.
    length = int32(strnlen(string, size_t(length)));
    const BFont& font = m_view->graphics.font;
    float advance = font.StringWidth(string, length);
    float rotation = font.Rotation() * float(M_PI) / 180.0f;
    // The pen goes along the baseline, and y is subtracted because it grows downwards while the
    // rotation runs counter-clockwise. With an advance of 100 at 90 degrees, (20, 200) becomes
    // (20, 100). This happens even when the painting fails.
    m_view->graphics.pen =
        BPoint(point.x + advance * std::cos(rotation), point.y - advance * std::sin(rotation));
    if (!paint_string(*m_view, string, length, point))
        return;
    font_height height;
    font.GetHeight(&height);
    // For turned or slanted text the direction is not worked out: the touched square reaches this
    // far from the start point on every side. Upright text, whose shear is 90, gets the tighter
    // box.
    float reach = advance + height.ascent + height.descent + 2;
    if (font.Rotation() == 0 && font.Shear() == 90)
        m_view->Touched(BRect(point.x - 1, point.y - height.ascent - 1, point.x + advance + 1,
                              point.y + height.descent + 1));
    else
        m_view->Touched(BRect(point.x - reach, point.y - reach, point.x + reach, point.y + reach));
}

// The address of one char has no terminating zero, so the length 1 must be passed along.
void BView::DrawChar(char c)
{
    DrawString(&c, 1);
}

void BView::DrawChar(char c, BPoint point)
{
    DrawString(&c, 1, point);
}

// Each result pointer may be null and is then skipped. The view may not be null, since view_state
// gives no state for it.
void BPrivate::view_font_metrics(const BView* view, float* ascent, float* descent, float* leading)
{
    font_height height;
    view_state(view)->graphics.font.GetHeight(&height);
    if (ascent)
        *ascent = height.ascent;
    if (descent)
        *descent = height.descent;
    if (leading)
        *leading = height.leading;
}
