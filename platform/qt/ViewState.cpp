/*
 * Works out where a view lies on its surface and which of its pixels can show, which bounds both
 * the painting and the reports of what was painted. Positions are found by walking up the parents
 * at each call, so a moved or scrolled parent counts at once. No lock is taken here; the view tree
 * must not change meanwhile.
 */
#include "ViewState.h"

#include <cmath>

#include "NativeSurface.h"
#include "ViewPainter.h"

namespace BPrivate {

void ViewState::SetFont(const BFont& font)
{
    graphics.font = font;
    // Without a font engine the font that drew before stays.
    if (std::shared_ptr<const PaintFont> paint = make_paint_font(font))
        graphics.paint_font = std::move(paint);
}

BPoint ViewState::SurfaceOffset() const
{
    BPoint offset(0, 0);
    // A view at (10, 10) scrolled to (0, 5), in a top view at (20, 20), gets (30, 25).
    for (const ViewState* state = this; state != nullptr; state = view_state(state->parent))
        offset += state->frame.LeftTop() - state->origin;
    return offset;
}

// Rounds outwards to each pixel touched: 2.3 to 5.2 becomes 2 to 6, both included. An inverted
// rectangle gives an empty one.
static QRect to_pixels(BRect rect)
{
    int left = int(std::floor(rect.left));
    int top = int(std::floor(rect.top));
    int right = int(std::ceil(rect.right));
    int bottom = int(std::ceil(rect.bottom));
    if (right < left || bottom < top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect visible_rect(const ViewState& view)
{
    // The frame in surface coordinates, clipped by every parent's bounds.
    BPoint parentOffset = view.parent ? view_state(view.parent)->SurfaceOffset() : BPoint(0, 0);
    QRect rect = to_pixels(view.frame.OffsetByCopy(parentOffset.x, parentOffset.y));
    // Each parent's frame is in its own parent's coordinates, so it is moved by that one's offset
    // before it clips.
    for (BView* up = view.parent; up != nullptr; up = view_state(up)->parent) {
        ViewState* state = view_state(up);
        BPoint offset = state->parent ? view_state(state->parent)->SurfaceOffset() : BPoint(0, 0);
        rect &= to_pixels(state->frame.OffsetByCopy(offset.x, offset.y));
    }
    if (view.surface != nullptr && view.surface->Image() != nullptr) {
        SurfacePixels pixels = view.surface->Pixels();
        rect &= QRect(0, 0, pixels.width, pixels.height);
    }
    return rect;
}

QRegion clip_region(const ViewState& view)
{
    QRegion region(visible_rect(view));
    if (region.isEmpty())
        return region;
    BPoint offset = view.SurfaceOffset();
    // Shown children are cut out, so a parent never paints over them; siblings that overlap are
    // not considered.
    for (BView* child : view.children) {
        ViewState* state = view_state(child);
        if (state->hide_count > 0)
            continue;
        region -= QRegion(to_pixels(state->frame.OffsetByCopy(offset.x, offset.y)));
    }
    return region;
}

bool ViewState::IsVisible() const
{
    if (surface == nullptr)
        return false;
    for (const ViewState* state = this; state != nullptr; state = view_state(state->parent)) {
        if (state->hide_count > 0)
            return false;
    }
    return true;
}

void ViewState::Touched(BRect localRect)
{
    if (surface == nullptr)
        return;
    BPoint offset = SurfaceOffset() + graphics.drawing_origin;
    // Allows for strokes reaching past the shape: a pen of 1 widens the rectangle by 2 on each
    // side.
    float margin = std::ceil(graphics.pen_size) + 1;
    localRect.InsetBy(-margin, -margin);
    QRect rect = to_pixels(localRect.OffsetByCopy(offset.x, offset.y)) & visible_rect(*this);
    if (!rect.isEmpty())
        surface->Touched(SurfaceRect{rect.left(), rect.top(), rect.right(), rect.bottom()});
}

} // namespace BPrivate
