#pragma once

#include <memory>

#include <MatterDrawer.h>
#include <TransformerCanvas.h>
#include <host/QxDirectDrawer.h>

#include "HandlerMessages.h"
#include "canvas/BrushOutline.h"
#include "canvas/CanvasOverlay.h"

class BBitmap;
class DDThinSlider;
class TovoDocument;

// The image canvas of the editor window: a drawer that shows the visible
// part of a bitmap (the document's shown image) inside its frame, and turns
// presses on it into work. A plain press runs the document's active tool;
// Control + drag scrolls, Option (Alt) + drag scales the working image (from
// the document's source image), Shift + drag moves the light of the clay
// shading while the clay is on and no rubber tool is active (those take
// Shift). The wheel scrolls (Shift: sideways) and Ctrl + wheel zooms the
// view around the pointer. Two thin sliders along the right and bottom edges
// show the visible part.
//
// The view transform: the canvas shows the image at a view scale of its own
// (ViewScale(), screen pixels per image pixel), drawn from the bitmap without
// changing it; the visible rectangle's left-top is the image point at the
// frame's left-top. Tools, the scroll position and everything the document
// stores stay in image coordinates; ImageToView and ViewToImage convert.
//
// It is the canvas its document's tools draw on (TransformerCanvas) and the
// view a matter's asynchronous renders draw through (MatterDrawer).
//
// Ownership: with ownership on (the default) SetBitmap and the destructor
// delete the bitmap shown before; the editor window turns it off, as the
// document owns the images it shows. The sliders belong to the host view,
// the document to the window.
//
// Threads and locks: MouseDown runs on the host view's press thread and holds
// the document's lock for the whole gesture, taking the window's lock inside
// it only around changes of the bitmap, the scroll position and the sliders.
// The tool runs on the same thread under the same lock. Everything else is
// called with the window locked (DirectDraw, WindowResized, the wheel, the
// setters); the wheel acts only when the document's lock is free at once, so
// the window thread never waits for a gesture. The TransformerCanvas calls
// lock the window themselves.
class DDTovoBitmapView : public QxDirectDrawer, public TransformerCanvas, public MatterDrawer
{
public:
    // With a null bitmap the canvas shows a 200 x 300 placeholder, which it
    // owns whatever SetOwnership says.
    DDTovoBitmapView(BRect frame, const char* name, BBitmap* bitmap, TovoDocument* document);
    ~DDTovoBitmapView() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    // While a rubber tool is active, the brush's outline follows the pointer
    // over the canvas (also during a stroke); it goes when the pointer
    // leaves. From the host's mouser thread, window locked.
    void MouseMoved(BPoint where, uint32 transit, const BMessage* message) override;
    // Shows the outline again at its place with the brush's radius as it is
    // now (after the brush was resized, or the tool changed). Window locked.
    void RefreshBrushOutline();
    const BrushOutline& Outline() const { return m_outline; }
    // The freeze mask and mesh drawn over the picture (switches: window
    // locked).
    CanvasOverlay& Overlay() { return m_overlay; }
    // Holding the document's lock: the overlay taken again from the matter
    // inside r (image coordinates), for the next draw.
    void UpdateOverlay(BRect r);
    // Before and after: while on, the canvas shows the document's source
    // picture at the working size (the matter's input) through the same
    // view in place of the result, which is neither rendered nor touched.
    // A draw that comes while a gesture holds the document shows the
    // result. Window locked.
    bool OriginalShown() const { return m_original_shown; }
    void SetOriginalShown(bool shown) { m_original_shown = shown; }
    // Fits the canvas to the host (182 pixels kept free at the right, 9 at
    // the bottom, never larger than the bitmap) and its sliders 4 pixels
    // outside its right and bottom edges; only with adjust bars on.
    void WindowResized(float dw, float dh) override;
    // B_MOUSE_WHEEL_CHANGED from the host view.
    void MessageArrived(BMessage* message) override;

    // Shows bitmap from its left-top corner (deleting the previous one when
    // the canvas owns it) and invalidates; with adjust bars on, adjusts the
    // sliders under the window's lock.
    void SetBitmap(BBitmap* bitmap);
    BBitmap* Bitmap() const { return m_bitmap; }
    bool GetOwnership() const { return m_owns_bitmap; }
    void SetOwnership(bool owns) { m_owns_bitmap = owns; }
    bool GetAdjustBars() const { return m_adjust_bars; }
    // Turning it on adjusts the sliders.
    void SetAdjustBars(bool adjust);
    BRect GetMargins() const { return m_margins; }
    void SetMargins(BRect margins);
    // The visible rectangle: the part of the bitmap drawn, in its
    // coordinates, as large as the bitmap and moved by scrolling.
    BRect Bounds() const { return m_visible; }
    DDThinSlider* HorizontalSlider() const { return m_horizontal_slider; }
    DDThinSlider* VerticalSlider() const { return m_vertical_slider; }
    TovoDocument* Document() const { return m_document; }

    // Moves the visible rectangle's left-top to where (no clamping) and
    // invalidates.
    void ScrollTo(BPoint where);
    void SetThinSliders(DDThinSlider* horizontal, DDThinSlider* vertical);
    // Proportions of the sliders: the bitmap's size against the frame's.
    void AdjustBars();
    // A host view point in image coordinates (window locked).
    BPoint ImagePoint(BPoint hostPoint) const;

    // The view zoom; each with the window locked. The scale is kept within
    // 1/16 .. 16; the image point under anchor (host view coordinates) stays
    // where it is, the canvas is fitted to the host again and redrawn.
    float ViewScale() const { return m_view_scale; }
    void SetViewScale(float scale, BPoint anchor);
    // One step up or down the ladder 1/16, 1/12, 1/8 ... 1, 1.5, 2, 3 ... 16.
    void ZoomIn(BPoint anchor);
    void ZoomOut(BPoint anchor);
    // The largest scale at which the whole bitmap fits the room the host
    // leaves the canvas (182 pixels at the right, 9 at the bottom).
    float FitScale() const;
    // The centre of the canvas, in host view coordinates.
    BPoint FrameCentre() const;

    // TransformerCanvas.
    BRect CanvasBounds() const override;
    BRect CanvasFrame() const override;
    void InvalidateCanvas(BRect r, bool updateNow) override;
    // Every gesture reads the pointer here (host view coordinates). A tool's
    // first read of a press gets the press itself: a click released before
    // the tool looked at the pointer still counts as a press.
    void GetHostMouse(BPoint* where, uint32* buttons) override;
    // The view transform for the tools and the brush outline; these lock
    // the window themselves.
    float CanvasScale() const override;
    BPoint ImageToView(BPoint image) const override;
    BPoint ViewToImage(BPoint host) const override;
    BRect ImageRectToView(BRect r) const override;
    // Waits on the host view's pointer, then reads through GetHostMouse.
    bool WaitHostMouse(BPoint* where, uint32* buttons, uint32* changes,
                       bigtime_t timeout) override;

    // MatterDrawer: the window's lock (false once the window is gone), and
    // the rendered rectangle drawn at once.
    bool LockDrawing() override;
    void UnlockDrawing() override;
    void DrawMatter(BRect rect) override;

    // The scale at which the scale gesture makes a working image of source:
    // percent, or the largest scale below it at which ScaleBitmap's result
    // has at most 640 000 pixels (about sqrt(6.4e9 / (w x h)), w x h being
    // the source's bounds' width x height).
    static float LimitScale(float percent, BBitmap* source);
    static float LimitScale(float percent, BRect sourceBounds);

private:
    void scroll_gesture(BPoint where);
    void scale_gesture(BPoint where);
    void light_gesture(BPoint where);
    void tool_press(BPoint where, uint32 buttons);
    bool rubber_tool_active() const;
    // The brush radius the outline shows: the profile's reach while a
    // rubber tool is active, else 0.
    float outline_radius() const;
    // Moves the outline to centre (image coordinates) with the radius,
    // invalidating where it was and where it goes.
    void move_outline(BPoint centre, float radius);
    // The view transform as host = image · image_scale() + image_offset().
    float image_scale() const { return m_view_scale; }
    BPoint image_offset() const
    {
        return Frame().LeftTop() -
               BPoint(m_visible.left * m_view_scale, m_visible.top * m_view_scale);
    }
    void wheel_scroll(float dx, float dy, int32 modifiers);
    void wheel_zoom(float dy, BPoint where);
    // The view transform with the window locked by the caller.
    BPoint image_to_view(BPoint image) const;
    BRect image_rect_to_view(BRect r) const;
    // The bitmap's size in pixels.
    float bitmap_width() const;
    float bitmap_height() const;
    // DirectDraw at a view scale other than 1: each screen pixel from the
    // image pixel under it, or zoomed out, the mean of the pixels it covers.
    void draw_scaled(BRect update, BBitmap* target);
    // The freeze mask and the mesh over update (host view coordinates).
    void draw_overlay(BRect update, BBitmap* target);
    // Slider values and proportions from the scroll position and the scale.
    void update_sliders();
    // The scroll position nearest to where that keeps the frame inside the
    // bitmap (0 when the bitmap is the smaller).
    BPoint clamp_scroll(BPoint where) const;
    // Scroll, slider values and proportions after the bitmap or the frame
    // changed; window locked.
    void clamp_and_update_sliders();
    // Shows bitmap without deleting the one shown before, from its left-top
    // corner or, with keepScroll, from the scroll position as far as the
    // bitmap allows.
    void replace_bitmap(BBitmap* bitmap, bool keepScroll = false);
    void post_scaled_bitmap(BBitmap* bitmap);
    // Whether the canvas may delete bitmap when it stops showing it: when it
    // owns its bitmaps, and bitmap is not the last one it handed to the
    // document (nor its placeholder, which goes with the canvas).
    bool may_delete(BBitmap* bitmap) const;

    BBitmap* m_bitmap = nullptr;
    BRect m_visible;
    float m_view_scale = 1;
    // The press a tool has not read yet (the mouse-down thread sets and
    // reads it; see GetHostMouse).
    bool m_press_unread = false;
    BPoint m_press_where;
    uint32 m_press_buttons = 0;
    BRect m_margins;
    bool m_adjust_bars = true;
    bool m_owns_bitmap = true;
    DDThinSlider* m_horizontal_slider = nullptr;
    DDThinSlider* m_vertical_slider = nullptr;
    TovoDocument* m_document;
    // The last scaled image posted to the window; the document takes it.
    BBitmap* m_handed_over = nullptr;
    // Made when the canvas was given no bitmap; deleted with the canvas.
    std::unique_ptr<BBitmap> m_placeholder;
    BrushOutline m_outline;
    CanvasOverlay m_overlay;
    bool m_original_shown = false;
};
