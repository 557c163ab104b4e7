#pragma once

#include <memory>
#include <vector>

#include <Font.h>
#include <Rect.h>

#include "ViewState.h"

class BBitmap;

namespace BPrivate {

// The Qt half of BView's drawing: each primitive painted with QPainter on
// the view's surface, in the view's colours, mode, pen and font.
// Coordinates are local and are pixel centres, as the kit's rectangles are
// inclusive. high says whether the pattern draws in the high colour (else
// the low one). Each answers false, having painted nothing, when nothing of
// the view can be painted (hidden, clipped away, a surface that cannot be
// painted); the caller reports what was painted (ViewState::Touched).
// Called with the view's owner locked, as the drawing calls are.

// The Qt font that draws a BFont, shared by copies of a view's drawing
// state; null without a font engine.
std::shared_ptr<const PaintFont> make_paint_font(const BFont& font);

bool paint_line(ViewState& view, BPoint start, BPoint end, bool high);
bool paint_rect(ViewState& view, BRect rect, bool fill, bool high);
bool paint_round_rect(ViewState& view, BRect rect, float xRadius, float yRadius, bool fill,
                      bool high);
bool paint_ellipse(ViewState& view, BRect rect, bool fill, bool high);
// Angles in degrees, counter-clockwise from three o'clock.
bool paint_arc(ViewState& view, BRect rect, float startAngle, float arcAngle, bool fill, bool high);
// A closed outline is drawn as a polygon, an open one as a polyline.
bool paint_polygon(ViewState& view, const BPoint* points, int32 count, bool closed, bool fill,
                   bool high);
// Each line in its own colour.
bool paint_lines(ViewState& view, const std::vector<ViewState::Line>& lines);
// length bytes of UTF-8 text standing on row point.y from point.x.
bool paint_string(ViewState& view, const char* text, int32 length, BPoint point);
// The bitmap's source rectangle scaled into the destination rectangle.
bool paint_bitmap(ViewState& view, const BBitmap* bitmap, BRect source, BRect destination);

} // namespace BPrivate
