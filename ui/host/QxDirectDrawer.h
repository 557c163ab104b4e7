#pragma once

// The base of every element of the direct-drawing user interface: a rectangle
// inside a QxBitmapView that paints itself into a bitmap, may keep a backing
// bitmap of its own, casts a soft shadow, takes part in the host's
// edge-relative layout, receives mouse, hover, help and animation calls, and
// can be hidden.
//
// Threads: geometry, flags and drawing are used with the host window locked
// (the window thread, the mouser thread, or a mouse-down thread that locked
// the view). Ticker steps (TickRoutine or a ticker callback) arrive on the
// ticker's own thread without any lock; a drawer that paints from there
// locks its host first (QxBitmapView::Lock, or a timed lock). Invalidate may
// be called from any thread: it takes the host window's lock itself.
//
// Ownership: the host view owns the drawers added to it and deletes them with
// itself; a drawer owns its name, help text, tickers and backing bitmap. A
// drawer deleted while attached takes itself out of its host first. A
// derived class whose TickRoutine reads its own members calls DeleteTickers()
// in its destructor, so that no ticker thread calls into a half-destroyed
// object.

#include <atomic>
#include <vector>

#include <Message.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

class BBitmap;
class QxBitmapView;
class QxTicker;

// Drawer flags. 0x01 is not consulted by the host; derived classes may use it.
enum : int32
{
    QX_WANTS_MOUSE_MOVED = 0x02,
    QX_WANTS_GLOBAL_MOUSE_MOVED = 0x04,
    QX_WANTS_MOUSE_DOWN = 0x08,
    QX_HAS_HELP_TEXT = 0x10,
    QX_USE_BACKING_BITMAP = 0x20,
    QX_WILL_DRAW = 0x40,
    QX_KEEP_BACKING_CONTENTS = 0x80,
};

// Edges of the edge-relative layout.
enum : int32
{
    QX_LEFT_EDGE = 1,
    QX_TOP_EDGE = 2,
    QX_RIGHT_EDGE = 3,
    QX_BOTTOM_EDGE = 4,
};

// The reference name that means the host view itself.
#define QX_WINDOW_RELATIVE "window"

// Called for each ticker step instead of TickRoutine when given.
typedef void (*qx_tick_callback)(class QxDirectDrawer* drawer, int32 id, uint64 step, float value);

class QxDirectDrawer
{
public:
    // The configuration is copied (an empty message when null).
    QxDirectDrawer(BRect frame, const char* name, int32 flags, BMessage* configuration = nullptr);
    virtual ~QxDirectDrawer();

    QxDirectDrawer(const QxDirectDrawer&) = delete;
    QxDirectDrawer& operator=(const QxDirectDrawer&) = delete;

    // Paints inside update only. update is in the target's coordinates: the
    // host's bitmap, or the backing bitmap with the frame moved to the
    // origin for the duration of the call.
    virtual void DirectDraw(BRect update, BBitmap* target);
    // On a thread of its own, without the window lock; the drawer may follow
    // the pointer in a loop (QxBitmapView::GetMouse).
    virtual void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* message);
    virtual void GlobalMouseMoved(BPoint where);
    virtual void WindowResized(float dw, float dh);
    virtual void AttachedToParent();
    virtual void HelpWillShow();
    virtual void MoveTo(BPoint where, bool invalidate);
    // A negative width or height keeps that edge.
    virtual void ResizeTo(float width, float height, bool invalidate);
    virtual void Hide();
    virtual void Show();
    // Inside the frame; with a backing bitmap, only where its pixel is not
    // fully transparent, so shaped drawers let clicks through.
    virtual bool IsPointOver(BPoint where);
    virtual void CastShadow(BBitmap* target, BRect clip);
    virtual void TickRoutine(int32 id, uint64 step, float value);
    virtual void MessageArrived(BMessage* message);

    // Geometry, in host-view coordinates.
    BRect Frame() const { return m_frame; }
    BRect ShadowFrame() const { return m_shadow_frame; }
    // The parent, with the frame read under its window's lock for a caller
    // that does not hold it (composing moves the frame for a moment); null
    // when detached or the window cannot be locked.
    QxBitmapView* ParentWithFrame(BRect* frame) const;
    // A frame whose pixels no longer fit the backing bitmap gets a larger one.
    void SetFrame(BRect frame, bool invalidate);
    void UpdateShadowFrame();

    int32 Flags() const { return m_flags; }
    void SetFlags(int32 flags);
    void SetShadow(uint32 size, float softness, uint32 direction);
    uint32 ShadowSize() const { return m_shadow_size; }
    uint32 ShadowDirection() const { return m_shadow_direction; }
    float ShadowSoftness() const { return m_shadow_softness; }

    // reference is copied (null clears the edge's rule); "window" means the
    // host view. An edge outside 1-4 only runs the host's layout.
    void SetEdgeRelative(int32 edge, const char* reference, float fraction, float offset,
                         int32 inLines);
    // Each output may be null; the reference is a new copy the caller frees
    // with free(), or null.
    void GetEdgeRelative(int32 edge, char** reference, float* fraction, float* offset,
                         int32* inLines) const;
    // -1 means no limit. They apply where the layout computes a width or a
    // height from a right or bottom rule.
    void SetSizeLimits(float minWidth, float minHeight, float maxWidth, float maxHeight);
    void GetSizeLimits(float* minWidth, float* minHeight, float* maxWidth, float* maxHeight) const;

    // Marks the backing bitmap for redraw and asks the host to compose the
    // frame (or r) again; updateNow composes at once. Nothing when detached.
    void Invalidate(bool updateNow = false);
    void Invalidate(BRect r, bool updateNow = false);

    bool IsHidden() const { return m_hide_count > 0; }
    void SetHelpText(const char* text);
    const char* HelpText() const { return m_help_text; }
    void SetName(const char* name);
    const char* Name() const { return m_name; }
    BMessage* Configuration() { return &m_configuration; }
    QxBitmapView* Parent() const { return m_parent.load(); }
    BBitmap* BackingBitmap() const { return m_backing_bitmap; }
    bool IsBackingDirty() const { return m_backing_dirty.load(); }

    // A running ticker with the same id is restarted with the new values
    // (after its thread ended); otherwise a new one starts.
    void StartTicker(bigtime_t interval, uint64 steps, int32 id, float from, float to,
                     qx_tick_callback callback = nullptr);
    // The first running ticker with this id stops after its current step.
    void StopTicker(int32 id);
    // Whether a ticker with this id was started and not stopped since. A
    // step that waited for the window's lock asks this once it has the lock,
    // so a fade stopped meanwhile leaves no trace.
    bool IsTickerRunning(int32 id) const;

protected:
    // Stops and deletes every ticker, waiting for their threads.
    void DeleteTickers();

private:
    friend class QxBitmapView;
    friend struct QxDrawerLayout;
    friend struct QxLayoutAccess;
    friend struct QxDrawerCompose;

    struct EdgeRule
    {
        char* reference = nullptr;
        float fraction = 0;
        float offset = 0;
        int32 inLines = 0;
    };

    void make_backing_bitmap(float width, float height);
    void grow_backing_bitmap_if_needed();
    void invalidate_on_host(BRect r);

    // Read by ticker threads too (Invalidate), hence atomic.
    std::atomic<QxBitmapView*> m_parent{nullptr};
    BMessage m_configuration;
    int32 m_flags;
    uint32 m_shadow_size = 0;
    uint32 m_shadow_direction = 0;
    float m_shadow_softness = 1.0f;
    char* m_name = nullptr;
    char* m_help_text = nullptr;
    int32 m_hide_count = 0;
    BBitmap* m_backing_bitmap = nullptr;
    // Set from ticker threads too, hence atomic.
    std::atomic<bool> m_backing_dirty{true};
    BRect m_frame;
    BRect m_shadow_frame;
    std::vector<QxTicker*> m_tickers;
    // Indexed by edge - 1: left, top, right, bottom.
    EdgeRule m_edges[4];
    float m_min_width = -1;
    float m_min_height = -1;
    float m_max_width = -1;
    float m_max_height = -1;

    // Layout scratch, used only while the host lays its drawers out.
    QxDirectDrawer* m_layout_references[4] = {};
    BRect m_layout_rect;
    uint32 m_layout_state = 0;
};
