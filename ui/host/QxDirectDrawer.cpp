/*
 * Holds the state of one drawer and turns changes to it into repaint requests on its host view. A
 * geometry change recomputes the shadow frame, replaces the backing bitmap if the frame has
 * outgrown it and, when asked to, invalidates the old and new areas so that nothing of the old
 * picture stays. Edge rules and size limits are only stored here; the host's CalculatePositions
 * runs after they change. While the drawer has no host, the setters store their values and request
 * no repaint.
 */
#include "host/QxDirectDrawer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Bitmap.h>

#include "host/QxBitmapView.h"
#include "host/QxTicker.h"

namespace {

// strdup allocates with malloc, so these copies are released with free(), not delete.
char* copy_string(const char* text)
{
    return text != nullptr ? strdup(text) : nullptr;
}

// Pixels covered by a frame edge span: ceil(right - left) + 1.
float pixel_span(float extent)
{
    // An extent of 19 covers 20 pixels; 19.5 can touch one more and gives 21.
    return std::ceil(extent) + 1;
}

} // namespace

QxDirectDrawer::QxDirectDrawer(BRect frame, const char* name, int32 flags, BMessage* configuration)
    : m_flags(flags), m_frame(frame)
{
    if (configuration != nullptr)
        m_configuration = *configuration;
    m_name = copy_string(name);
    UpdateShadowFrame();
    if (m_flags & QX_USE_BACKING_BITMAP)
        make_backing_bitmap(frame.Width(), frame.Height());
}

QxDirectDrawer::~QxDirectDrawer()
{
    if (QxBitmapView* parent = m_parent.load())
        parent->RemoveDirectDrawer(this);
    // The derived part is already gone, so a step arriving now reaches the empty TickRoutine
    // below. The threads must end before the bitmap and strings they could still use are freed.
    DeleteTickers();
    delete m_backing_bitmap;
    for (EdgeRule& rule : m_edges)
        free(rule.reference);
    free(m_name);
    free(m_help_text);
}

void QxDirectDrawer::DirectDraw(BRect, BBitmap*) {}
void QxDirectDrawer::MouseDown(BPoint, int32, int32, int32) {}
void QxDirectDrawer::MouseUp(BPoint) {}
void QxDirectDrawer::MouseMoved(BPoint, uint32, const BMessage*) {}
void QxDirectDrawer::GlobalMouseMoved(BPoint) {}
void QxDirectDrawer::WindowResized(float, float) {}
void QxDirectDrawer::AttachedToParent() {}
void QxDirectDrawer::HelpWillShow() {}
void QxDirectDrawer::TickRoutine(int32, uint64, float) {}
void QxDirectDrawer::MessageArrived(BMessage*) {}

void QxDirectDrawer::SetFrame(BRect frame, bool invalidate)
{
    // Saved before UpdateShadowFrame overwrites it: the old area has to be repainted too, or the
    // drawer would leave its image and shadow behind.
    BRect oldShadowFrame = m_shadow_frame;
    m_frame = frame;
    UpdateShadowFrame();
    grow_backing_bitmap_if_needed();
    if (invalidate && m_parent != nullptr) {
        Invalidate(oldShadowFrame);
        Invalidate(m_shadow_frame);
    }
}

void QxDirectDrawer::MoveTo(BPoint where, bool invalidate)
{
    BRect frame = m_frame;
    frame.OffsetTo(where);
    SetFrame(frame, invalidate);
}

void QxDirectDrawer::ResizeTo(float width, float height, bool invalidate)
{
    BRect oldShadowFrame = m_shadow_frame;
    if (width >= 0)
        m_frame.right = m_frame.left + width;
    if (height >= 0)
        m_frame.bottom = m_frame.top + height;
    UpdateShadowFrame();
    grow_backing_bitmap_if_needed();
    // The left-top corner stays put, so the union is no larger than the bigger extents. SetFrame
    // passes two rectangles instead, because after a move a union could also cover everything
    // between them.
    if (invalidate)
        Invalidate(oldShadowFrame | m_shadow_frame);
}

QxBitmapView* QxDirectDrawer::ParentWithFrame(BRect* frame) const
{
    QxBitmapView* view = Parent();
    // On failure the output is left untouched. On success it is a snapshot, since the lock is
    // released again before returning.
    if (view == nullptr || !view->Lock())
        return nullptr;
    *frame = Frame();
    view->Unlock();
    return view;
}

void QxDirectDrawer::UpdateShadowFrame()
{
    m_shadow_frame = m_frame;
    // Only direction 0 extends the frame: 10,10 to 50,30 with size 4 becomes 10,10 to 54,34. With
    // other directions the shadow frame equals the frame.
    if (m_shadow_direction == 0) {
        m_shadow_frame.right += m_shadow_size;
        m_shadow_frame.bottom += m_shadow_size;
    }
}

void QxDirectDrawer::SetFlags(int32 flags)
{
    // The given flags replace the whole set, so a caller adding one passes Flags() with it, or
    // QX_HAS_HELP_TEXT is lost as well. The bitmap is touched only when its own flag changes.
    bool hadBacking = (m_flags & QX_USE_BACKING_BITMAP) != 0;
    bool wantsBacking = (flags & QX_USE_BACKING_BITMAP) != 0;
    m_flags = flags;
    if (hadBacking && !wantsBacking) {
        delete m_backing_bitmap;
        m_backing_bitmap = nullptr;
    } else if (!hadBacking && wantsBacking) {
        make_backing_bitmap(m_frame.Width(), m_frame.Height());
        if (m_parent != nullptr)
            Invalidate();
    }
}

void QxDirectDrawer::SetShadow(uint32 size, float softness, uint32 direction)
{
    BRect oldShadowFrame = m_shadow_frame;
    m_shadow_size = size;
    m_shadow_softness = softness;
    m_shadow_direction = direction;
    UpdateShadowFrame();
    if (m_parent != nullptr) {
        // invalidate_on_host only passes the area on, so the backing bitmap is marked here.
        m_backing_dirty.store(true);
        invalidate_on_host(oldShadowFrame | m_shadow_frame);
    }
}

void QxDirectDrawer::SetEdgeRelative(int32 edge, const char* reference, float fraction,
                                     float offset, int32 inLines)
{
    if (edge >= QX_LEFT_EDGE && edge <= QX_BOTTOM_EDGE) {
        EdgeRule& rule = m_edges[edge - 1];
        char* copy = copy_string(reference);
        free(rule.reference);
        rule.reference = copy;
        rule.fraction = fraction;
        rule.offset = offset;
        rule.inLines = inLines;
        if (QxBitmapView* parent = m_parent.load()) {
            // The old entry goes first, so that a changed rule does not list the drawer twice for
            // this edge; a null reference leaves it unlisted.
            parent->RemoveFromList(edge, this);
            if (rule.reference != nullptr)
                parent->InsertToList(edge, this, rule.reference, nullptr);
        }
    }
    if (QxBitmapView* parent = m_parent.load())
        parent->CalculatePositions();
}

void QxDirectDrawer::GetEdgeRelative(int32 edge, char** reference, float* fraction, float* offset,
                                     int32* inLines) const
{
    // An edge outside 1-4 reports a null reference and zeros.
    EdgeRule none;
    const EdgeRule& rule =
        (edge >= QX_LEFT_EDGE && edge <= QX_BOTTOM_EDGE) ? m_edges[edge - 1] : none;
    if (reference != nullptr)
        *reference = copy_string(rule.reference);
    if (fraction != nullptr)
        *fraction = rule.fraction;
    if (offset != nullptr)
        *offset = rule.offset;
    if (inLines != nullptr)
        *inLines = rule.inLines;
}

void QxDirectDrawer::SetSizeLimits(float minWidth, float minHeight, float maxWidth, float maxHeight)
{
    m_min_width = minWidth;
    m_min_height = minHeight;
    m_max_width = maxWidth;
    m_max_height = maxHeight;
    if (QxBitmapView* parent = m_parent.load())
        parent->CalculatePositions();
}

void QxDirectDrawer::GetSizeLimits(float* minWidth, float* minHeight, float* maxWidth,
                                   float* maxHeight) const
{
    if (minWidth != nullptr)
        *minWidth = m_min_width;
    if (minHeight != nullptr)
        *minHeight = m_min_height;
    if (maxWidth != nullptr)
        *maxWidth = m_max_width;
    if (maxHeight != nullptr)
        *maxHeight = m_max_height;
}

// The frame is read with the window locked: composing a backing bitmap moves
// it to the origin for a moment, and tickers invalidate from their own thread.
void QxDirectDrawer::Invalidate(bool updateNow)
{
    QxBitmapView* parent = m_parent.load();
    if (parent == nullptr || !parent->Lock())
        return;
    Invalidate(m_frame, updateNow);
    parent->Unlock();
}

void QxDirectDrawer::Invalidate(BRect r, bool updateNow)
{
    QxBitmapView* parent = m_parent.load();
    if (parent == nullptr)
        return;
    // Marked before the host is asked: with updateNow it composes within this call and would
    // otherwise find the backing bitmap still marked as current.
    m_backing_dirty.store(true);
    parent->DirectInvalidate(r);
    if (updateNow)
        parent->UpdateIfNeeded();
}

void QxDirectDrawer::invalidate_on_host(BRect r)
{
    if (QxBitmapView* parent = m_parent.load())
        parent->DirectInvalidate(r);
}

void QxDirectDrawer::Hide()
{
    // Calls nest, and only the steps from 0 to 1 and back to 0 repaint. After Hide, Hide, Show the
    // count is 1 and the drawer stays hidden.
    m_hide_count++;
    // The shadow goes and comes with the drawer.
    if (m_hide_count == 1 && m_parent != nullptr)
        Invalidate(m_shadow_frame);
}

void QxDirectDrawer::Show()
{
    m_hide_count--;
    if (m_hide_count == 0 && m_parent != nullptr)
        Invalidate(m_shadow_frame);
}

bool QxDirectDrawer::IsPointOver(BPoint where)
{
    if (m_backing_bitmap == nullptr)
        return m_frame.Contains(where);
    // The frame is tested first because the backing bitmap has spare pixels beyond it, which must
    // not catch clicks.
    if (!m_frame.Contains(where))
        return false;
    // The bitmap starts at the origin: with the frame at 100,40 the point 105,42 reads pixel 5,2.
    BPoint inside(where.x - m_frame.left, where.y - m_frame.top);
    return QxBitmapView::PixelColor(m_backing_bitmap, inside).alpha != 0;
}

void QxDirectDrawer::CastShadow(BBitmap* target, BRect clip)
{
    QxBitmapView::CastShadow(target, clip, m_frame, m_shadow_size, m_shadow_direction,
                             m_shadow_softness);
}

void QxDirectDrawer::SetHelpText(const char* text)
{
    // Null keeps the present text and flag, so help can be replaced here but not removed.
    if (text == nullptr)
        return;
    // Copied before the old text is freed, since the caller may pass HelpText() itself. SetName
    // keeps the same order for Name().
    char* copy = copy_string(text);
    free(m_help_text);
    m_help_text = copy;
    m_flags |= QX_HAS_HELP_TEXT;
}

void QxDirectDrawer::SetName(const char* name)
{
    char* copy = copy_string(name);
    free(m_name);
    m_name = copy;
}

void QxDirectDrawer::StartTicker(bigtime_t interval, uint64 steps, int32 id, float from, float to,
                                 qx_tick_callback callback)
{
    // Stopped tickers stay in the list and are reused, so there is at most one per id. Tickers
    // with different ids can run side by side; two opposing fades need one of them stopped first.
    for (QxTicker* ticker : m_tickers) {
        if (ticker->Id() == id) {
            ticker->Restart(interval, steps, id, from, to, callback);
            return;
        }
    }
    m_tickers.push_back(new QxTicker(this, interval, steps, id, from, to, callback));
}

void QxDirectDrawer::StopTicker(int32 id)
{
    for (QxTicker* ticker : m_tickers) {
        if (ticker->Id() == id && ticker->IsRunning()) {
            ticker->Stop();
            return;
        }
    }
}

bool QxDirectDrawer::IsTickerRunning(int32 id) const
{
    for (const QxTicker* ticker : m_tickers)
        if (ticker->Id() == id && ticker->IsRunning())
            return true;
    return false;
}

void QxDirectDrawer::DeleteTickers()
{
    for (QxTicker* ticker : m_tickers)
        delete ticker;
    // Cleared because the base destructor calls this again after a derived destructor has done so;
    // the second call then finds nothing to delete.
    m_tickers.clear();
}

void QxDirectDrawer::make_backing_bitmap(float width, float height)
{
    delete m_backing_bitmap;
    // The 32 extra pixels each way let a drawer grow a little without a new bitmap each time. The
    // old contents are not carried over, hence the dirty mark.
    m_backing_bitmap = new BBitmap(BRect(0, 0, width + 32, height + 32), B_RGB32);
    m_backing_dirty.store(true);
}

// The frame's pixels must fit the backing bitmap, or part of the drawer would
// never be painted and clicks there would miss.
void QxDirectDrawer::grow_backing_bitmap_if_needed()
{
    if (m_backing_bitmap == nullptr)
        return;
    BRect bounds = m_backing_bitmap->Bounds();
    // A bitmap made for width 100 has bounds of width 132, so frames up to 132 fit; 133 needs 134
    // pixels against 133 and gets a new one of width 165. A shrinking frame keeps its bitmap.
    if (pixel_span(m_frame.Width()) > pixel_span(bounds.Width()) ||
        pixel_span(m_frame.Height()) > pixel_span(bounds.Height()))
        make_backing_bitmap(m_frame.Width(), m_frame.Height());
}
