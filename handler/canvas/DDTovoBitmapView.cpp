/*
 * Shows a bitmap through a view scale and a scroll position, and keeps the frame, the scroll and
 * the two sliders in step. A single mapping, made of Frame(), m_visible's left-top and
 * m_view_scale, serves pointer positions, invalidation and the overlay. The TransformerCanvas
 * conversions lock the host and then call the plain ones, which expect the caller to hold that
 * lock. Changes of bitmap or scroll only invalidate; DirectDraw later paints the picture, then the
 * overlay, then the brush outline.
 */
#include "canvas/DDTovoBitmapView.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <Locker.h>
#include <Window.h>
#include <host/QxBitmapView.h>

#include "buttons/DDThinSlider.h"
#include "conversion/ScaleBitmap.h"
#include "document/TovoDocument.h"

namespace {

// Drawer flags: draws, takes presses and pointer moves (for the brush
// outline), and bit 0, which the host leaves to the drawer.
const int32 kCanvasFlags = 0x4B;
// The largest image the scale gesture makes, in pixels.
const double kMostScaledPixels = 640000;

// Every pixel at row i, column j is grey ((i + j) / 4) XOR 0xFF, its fourth
// byte 0.
BBitmap* make_placeholder()
{
    // BRect edges are inclusive, so 199 and 299 give 200 x 300 pixels.
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 199, 299), B_RGB32);
    const int32 width = 200;
    const int32 height = 300;
    // Counted in pixels, because row is a uint32 pointer and a bitmap row may be longer than its
    // visible width.
    const int32 stride = bitmap->BytesPerRow() / 4;
    uint32* row = (uint32*)bitmap->Bits();
    for (int32 i = 0; i < height; i++, row += stride) {
        for (int32 j = 0; j < width; j++) {
            // Runs from 255 at the left-top down to 131 at the right-bottom, where i + j = 498
            // gives 124 XOR 0xFF.
            uint32 grey = (uint32)(((i + j) / 4) ^ 0xFF) & 0xFF;
            row[j] = grey << 16 | grey << 8 | grey;
        }
    }
    return bitmap;
}

} // namespace

DDTovoBitmapView::DDTovoBitmapView(BRect frame, const char* name, BBitmap* bitmap,
                                   TovoDocument* document)
    : QxDirectDrawer(frame, name, kCanvasFlags), m_bitmap(bitmap), m_document(document)
{
    // The placeholder is the canvas's own whatever its ownership of the
    // bitmaps it is given, and lives as long as the canvas: a gesture may
    // still hold it as the image to go back to.
    if (m_bitmap == nullptr) {
        m_placeholder.reset(make_placeholder());
        m_bitmap = m_placeholder.get();
    }
    m_visible = m_bitmap->Bounds().OffsetToCopy(0, 0);
}

DDTovoBitmapView::~DDTovoBitmapView()
{
    if (may_delete(m_bitmap))
        delete m_bitmap;
}

bool DDTovoBitmapView::may_delete(BBitmap* bitmap) const
{
    // The placeholder is left out because m_placeholder deletes it after the destructor's body;
    // deleting it here too would free it twice.
    return m_owns_bitmap && bitmap != nullptr && bitmap != m_handed_over &&
           bitmap != m_placeholder.get();
}

void DDTovoBitmapView::DirectDraw(BRect update, BBitmap* target)
{
    if (m_bitmap == nullptr)
        return;
    BRect frame = Frame();
    // The source picture in place of the result, read under the document's
    // lock (never waited for: during a gesture the result shows).
    BLocker* documentLock = nullptr;
    BBitmap* shown = m_bitmap;
    if (m_original_shown && m_document != nullptr &&
        m_document->DocumentLock()->LockWithTimeout(0) == B_OK) {
        documentLock = m_document->DocumentLock();
        BBitmap* input = m_document->GetInputBitmap();
        // The input stands in only when its size and row length equal the result's, since the
        // scroll position was worked out for the result.
        if (input != nullptr && input->Bounds() == m_bitmap->Bounds() &&
            input->BytesPerRow() == m_bitmap->BytesPerRow())
            m_bitmap = input;
    }
    if (m_view_scale != 1)
        draw_scaled(update, target);
    else
        QxBitmapView::OverlayBitmap(target, update & frame, m_bitmap, frame.LeftTop(),
                                    m_visible.LeftTop(), B_OP_COPY);
    // The swap must not outlast the draw: SetBitmap and the destructor would take the document's
    // input for the canvas's own bitmap. Unlocking comes after it, so the input is used only under
    // the document's lock.
    m_bitmap = shown;
    if (documentLock != nullptr)
        documentLock->Unlock();
    draw_overlay(update & frame, target);
    if (m_outline.IsShown() && rubber_tool_active())
        m_outline.Draw(target, update & frame, image_scale(), image_offset());
}

void DDTovoBitmapView::SetBitmap(BBitmap* bitmap)
{
    // Setting the bitmap already shown deletes nothing; it only returns the scroll to the corner
    // and redraws.
    if (m_bitmap != bitmap && may_delete(m_bitmap))
        delete m_bitmap;
    replace_bitmap(bitmap);
    if (m_adjust_bars) {
        QxBitmapView* host = Parent();
        // Without a host the sliders are adjusted unlocked; with one whose lock fails they are
        // left alone.
        if (host == nullptr || host->Lock()) {
            AdjustBars();
            if (host != nullptr)
                host->Unlock();
        }
    }
}

void DDTovoBitmapView::replace_bitmap(BBitmap* bitmap, bool keepScroll)
{
    // Saved first, as m_visible is about to be overwritten.
    BPoint leftTop = m_visible.LeftTop();
    m_bitmap = bitmap;
    m_visible = bitmap != nullptr ? bitmap->Bounds().OffsetToCopy(0, 0) : BRect();
    // Must follow the change of m_bitmap, whose size sets the limit: at scale 1 in a frame 200
    // pixels wide, a scroll of 300 becomes 200 when the new bitmap is 400 wide.
    if (keepScroll)
        m_visible.OffsetTo(clamp_scroll(leftTop));
    Invalidate();
}

void DDTovoBitmapView::SetAdjustBars(bool adjust)
{
    m_adjust_bars = adjust;
    if (adjust)
        AdjustBars();
}

void DDTovoBitmapView::SetMargins(BRect margins)
{
    m_margins = margins;
    if (m_adjust_bars)
        AdjustBars();
}

void DDTovoBitmapView::ScrollTo(BPoint where)
{
    m_visible.OffsetTo(where);
    Invalidate();
}

void DDTovoBitmapView::SetThinSliders(DDThinSlider* horizontal, DDThinSlider* vertical)
{
    m_horizontal_slider = horizontal;
    m_vertical_slider = vertical;
    BRect frame = Frame();
    if (horizontal != nullptr) {
        // Slider values and proportions are in screen pixels, while m_visible is in image pixels:
        // a scroll of 100 at scale 2 gives the value 200.
        horizontal->SetProportion(m_visible.Width() * m_view_scale, frame.Width());
        horizontal->SetValue(m_visible.left * m_view_scale);
    }
    if (vertical != nullptr) {
        vertical->SetProportion(m_visible.Height() * m_view_scale, frame.Height());
        vertical->SetValue(m_visible.top * m_view_scale);
    }
}

void DDTovoBitmapView::AdjustBars()
{
    if (m_bitmap == nullptr)
        return;
    BRect bounds = m_bitmap->Bounds();
    BRect frame = Frame();
    // In screen pixels: the image as large as it is shown.
    if (m_horizontal_slider != nullptr)
        m_horizontal_slider->SetProportion(bounds.Width() * m_view_scale, frame.Width());
    if (m_vertical_slider != nullptr)
        m_vertical_slider->SetProportion(bounds.Height() * m_view_scale, frame.Height());
}

void DDTovoBitmapView::update_sliders()
{
    if (m_horizontal_slider != nullptr)
        m_horizontal_slider->SetValue(m_visible.left * m_view_scale);
    if (m_vertical_slider != nullptr)
        m_vertical_slider->SetValue(m_visible.top * m_view_scale);
    AdjustBars();
}

float DDTovoBitmapView::bitmap_width() const
{
    // Width() is the distance between the outer pixel columns, one less than their count.
    return m_bitmap != nullptr ? m_bitmap->Bounds().Width() + 1 : 0;
}

float DDTovoBitmapView::bitmap_height() const
{
    return m_bitmap != nullptr ? m_bitmap->Bounds().Height() + 1 : 0;
}

BPoint DDTovoBitmapView::clamp_scroll(BPoint where) const
{
    if (m_bitmap == nullptr)
        return BPoint(0, 0);
    // The image pixels the frame shows at the view scale.
    BRect frame = Frame();
    float shownWidth = (frame.Width() + 1) / m_view_scale;
    float shownHeight = (frame.Height() + 1) / m_view_scale;
    // A frame of 400 screen pixels at scale 2 shows 200 image pixels, so a 500 wide bitmap scrolls
    // from 0 to 300. The outer max comes last because a bitmap narrower than the frame makes the
    // upper limit negative, and the result must then be 0.
    float x = std::max(0.0f, std::min(where.x, bitmap_width() - shownWidth));
    float y = std::max(0.0f, std::min(where.y, bitmap_height() - shownHeight));
    return BPoint(x, y);
}

void DDTovoBitmapView::clamp_and_update_sliders()
{
    // The scroll goes first, since the sliders take their values from m_visible.
    ScrollTo(clamp_scroll(m_visible.LeftTop()));
    update_sliders();
}

void DDTovoBitmapView::WindowResized(float, float)
{
    QxBitmapView* host = Parent();
    if (!m_adjust_bars || host == nullptr || !host->Lock())
        return;
    BRect hostFrame = host->Frame();
    BRect frame = Frame();
    // Sizes here are BRect widths, one less than the pixel count. With a host width of 1000 and
    // frame.left at 20 the room is 798; a 300 pixel image at scale 2 then lowers it to 599.
    float width = hostFrame.Width() - 182 - frame.left;
    float height = hostFrame.Height() - 9 - frame.top;
    if (m_bitmap != nullptr) {
        // Never larger than the image as shown.
        width = std::min(width, std::ceil(bitmap_width() * m_view_scale) - 1);
        height = std::min(height, std::ceil(bitmap_height() * m_view_scale) - 1);
    }
    // A host smaller than the space kept free gives a negative size, which would make the frame
    // invalid.
    if (width < 0)
        width = 1;
    if (height < 0)
        height = 1;
    ResizeTo(width, height, true);
    if (m_horizontal_slider != nullptr) {
        m_horizontal_slider->MoveTo(BPoint(frame.left, frame.top + height + 4), true);
        m_horizontal_slider->ResizeTo(width, 1, true);
    }
    if (m_vertical_slider != nullptr) {
        m_vertical_slider->MoveTo(BPoint(frame.left + width + 4, frame.top), true);
        m_vertical_slider->ResizeTo(1, height, true);
    }
    // Comes after the resize, because clamp_scroll measures the new frame: a larger canvas may
    // have to scroll back to stay inside the bitmap.
    clamp_and_update_sliders();
    host->Unlock();
}

BPoint DDTovoBitmapView::ImagePoint(BPoint hostPoint) const
{
    BRect frame = Frame();
    // With frame.left 10, a scroll of 50 and scale 2, host x 30 becomes 50 + 20 / 2 = 60.
    return BPoint(m_visible.left + (hostPoint.x - frame.left) / m_view_scale,
                  m_visible.top + (hostPoint.y - frame.top) / m_view_scale);
}

BPoint DDTovoBitmapView::image_to_view(BPoint image) const
{
    BRect frame = Frame();
    // The exact inverse of ImagePoint: image x 60 in that example gives 10 + 10 * 2 = 30 again.
    // Change both together, and image_offset with them.
    return BPoint(frame.left + (image.x - m_visible.left) * m_view_scale,
                  frame.top + (image.y - m_visible.top) * m_view_scale);
}

BRect DDTovoBitmapView::image_rect_to_view(BRect r) const
{
    const BPoint leftTop = image_to_view(r.LeftTop());
    const BPoint rightBottom = image_to_view(r.RightBottom());
    if (m_view_scale == 1)
        return BRect(leftTop, rightBottom);
    // An image pixel covers half the scale on either side of its centre's
    // view point; whole screen pixels around that.
    const float half = m_view_scale / 2;
    // At scale 4, unscrolled with the frame at 0, pixel 10 has its view point at 40 and gives 38
    // to 42.
    return BRect(std::floor(leftTop.x - half), std::floor(leftTop.y - half),
                 std::ceil(rightBottom.x + half), std::ceil(rightBottom.y + half));
}

float DDTovoBitmapView::LimitScale(float percent, BBitmap* source)
{
    if (source == nullptr)
        return percent;
    return LimitScale(percent, source->Bounds());
}

float DDTovoBitmapView::LimitScale(float percent, BRect sourceBounds)
{
    return LimitScaleToPixels(percent, sourceBounds, kMostScaledPixels);
}

BRect DDTovoBitmapView::CanvasBounds() const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return m_visible;
    // Copied under the lock, so that a scroll on another thread cannot be seen half done.
    BRect bounds = m_visible;
    host->Unlock();
    return bounds;
}

BRect DDTovoBitmapView::CanvasFrame() const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return Frame();
    BRect frame = Frame();
    host->Unlock();
    return frame;
}

void DDTovoBitmapView::draw_overlay(BRect update, BBitmap* target)
{
    const float scale = image_scale();
    const BPoint offset = image_offset();
    // When no gesture holds the document, the overlay is taken afresh;
    // during one the press thread keeps it up to date (InvalidateCanvas).
    BLocker* documentLock = m_document != nullptr ? m_document->DocumentLock() : nullptr;
    // The zero timeout is essential: a gesture holds the document's lock and takes the window's
    // inside it, so waiting here with the window locked could deadlock.
    if (documentLock != nullptr && documentLock->LockWithTimeout(0) == B_OK) {
        // The update rectangle mapped back to the image, with one pixel more on each side for
        // pixels cut by its edges.
        const BRect image((update.left - offset.x) / scale - 1, (update.top - offset.y) / scale - 1,
                          (update.right - offset.x) / scale + 1,
                          (update.bottom - offset.y) / scale + 1);
        m_overlay.Update(m_document->GetMatter(), image);
        documentLock->Unlock();
    }
    m_overlay.Draw(target, update, scale, offset);
}

void DDTovoBitmapView::UpdateOverlay(BRect r)
{
    if (m_document != nullptr)
        m_overlay.Update(m_document->GetMatter(), r);
}

void DDTovoBitmapView::InvalidateCanvas(BRect r, bool updateNow)
{
    // The tools call this with the document's lock held, after a change.
    if (r.IsValid()) {
        // The overlay is refreshed for all of r, before the clipping below, so its copy also holds
        // for changed pixels outside the frame. The extra pixel makes up for edges that fall
        // between image pixels.
        const BPoint a = ViewToImage(r.LeftTop()), b = ViewToImage(r.RightBottom());
        UpdateOverlay(BRect(a.x - 1, a.y - 1, b.x + 1, b.y + 1));
    }
    r = r & CanvasFrame();
    if (r.IsValid())
        Invalidate(r, updateNow);
}

float DDTovoBitmapView::CanvasScale() const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return m_view_scale;
    float scale = m_view_scale;
    host->Unlock();
    return scale;
}

BPoint DDTovoBitmapView::ImageToView(BPoint image) const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return image_to_view(image);
    // Frame, scroll and scale are read in one hold of the lock, so a zoom cannot pair the old
    // scroll with the new scale.
    BPoint point = image_to_view(image);
    host->Unlock();
    return point;
}

BPoint DDTovoBitmapView::ViewToImage(BPoint hostPoint) const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return ImagePoint(hostPoint);
    BPoint point = ImagePoint(hostPoint);
    host->Unlock();
    return point;
}

BRect DDTovoBitmapView::ImageRectToView(BRect r) const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return image_rect_to_view(r);
    BRect rect = image_rect_to_view(r);
    host->Unlock();
    return rect;
}

void DDTovoBitmapView::GetHostMouse(BPoint* where, uint32* buttons)
{
    if (m_press_unread) {
        // Cleared at once, so the stored press is given out a single time and the next call reads
        // the live pointer.
        m_press_unread = false;
        *where = m_press_where;
        *buttons = m_press_buttons;
        return;
    }
    QxBitmapView* host = Parent();
    // Without a host, where keeps the caller's value; zero buttons read as a release, which lets a
    // drag loop end.
    if (host == nullptr) {
        *buttons = 0;
        return;
    }
    host->GetMouse(where, buttons);
}

bool DDTovoBitmapView::WaitHostMouse(BPoint* where, uint32* buttons, uint32* changes,
                                     bigtime_t timeout)
{
    QxBitmapView* host = Parent();
    // Used only to wait; the position comes from GetHostMouse, so a press not yet read is still
    // delivered first. Without a host this returns false without waiting and leaves changes
    // untouched.
    bool changed = host != nullptr && host->WaitForMouse(nullptr, nullptr, changes, timeout);
    GetHostMouse(where, buttons);
    return changed;
}

bool DDTovoBitmapView::LockDrawing()
{
    QxBitmapView* host = Parent();
    // Call UnlockDrawing only after this has returned true.
    return host != nullptr && host->Lock();
}

void DDTovoBitmapView::UnlockDrawing()
{
    if (QxBitmapView* host = Parent())
        host->Unlock();
}

void DDTovoBitmapView::DrawMatter(BRect rect)
{
    BRect frame = Frame();
    // Uses the conversion that does not lock, so the caller must hold the window's lock, as
    // LockDrawing gives it. The overlay is not refreshed here; draw_overlay does that if the
    // document is free.
    rect = image_rect_to_view(rect) & frame;
    if (rect.IsValid())
        Invalidate(rect, true);
}
