#pragma once

// The host view of the direct-drawing UI: one platform view that holds a whole
// interface of direct drawers (QxDirectDrawer), paints them into an
// off-screen 32-bit bitmap and copies what changed to the screen. It lays the
// drawers out by edge rules relative to the view or to each other, follows
// the pointer with a polling thread of its own ("mouser", every 10 ms) for
// hover enter/inside/exit and global pointer positions, gives each mouse-down
// to the topmost drawer under the pointer that wants it, on a thread of its
// own, and shows help texts.
//
// Threads and locks: three kinds of thread meet here. The window thread runs
// Draw, MouseDown, the window filter and resizing; the mouser takes the
// window's lock with timed attempts (10 ms; 200 ms for delayed help), so it
// never blocks the window; each mouse-down runs the drawer's MouseDown on a
// short-lived thread without the lock, which reads the pointer through
// GetMouse. Everything else (adding and removing drawers, layout,
// invalidation) is called with the window locked or before the view is
// attached; DirectInvalidate and Lock take the lock themselves. Lock waits in
// short timed attempts and gives up when the calling thread is killed, so a
// ticker or mouse-down thread that waits for the window never keeps the
// window thread from stopping it.
//
// Ownership: the view owns its drawers (deleted with it) and its bitmap.
// The mouser runs while the view is attached to a window; detaching or
// deleting the view stops it, and deleting the view stops the mouse-down
// threads still running before the drawers go.

#include <atomic>
#include <mutex>
#include <vector>

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <OS.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <View.h>

#include "color/QxColor.h"
#include "host/DrawerLayout.h"

class BBitmap;
class BFont;
class BWindow;
class QxDDString;
class QxDirectDrawer;
class QxDirectFilter;

// Help modes of SetHelpMode.
enum : int32
{
    QX_HELP_NONE = 0,
    QX_HELP_IN_VIEW = 1,
    QX_HELP_IN_WINDOW = 2,
};

// The rest after which the application's panels show a help text: long
// enough not to flicker while the pointer passes, short enough to be found.
const bigtime_t QX_STANDARD_HELP_DELAY = 700000;

class QxBitmapView : public BView
{
public:
    // B_FRAME_EVENTS is added to flags. The bitmap covers the frame moved to
    // the origin, 128 pixels wider when the right side follows the parent's.
    QxBitmapView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~QxBitmapView() override;

    // Inserts at index when 0 <= index <= count, else appends; the view owns
    // the drawer from now on. An unnamed drawer is named by its index.
    void AddDirectDrawer(QxDirectDrawer* drawer, int32 index = -1);
    // Takes the drawer out of every list (edge lists included) and
    // invalidates its frame; the caller owns it again.
    void RemoveDirectDrawer(QxDirectDrawer* drawer);
    // The first drawer with that name, or null.
    QxDirectDrawer* FindDirectDrawer(const char* name) const;
    int32 CountDirectDrawers() const { return (int32)m_drawers.size(); }
    QxDirectDrawer* DirectDrawerAt(int32 index) const;

    // Edge-list maintenance for QxDirectDrawer::SetEdgeRelative; the fourth
    // argument has no effect.
    void InsertToList(int32 edge, QxDirectDrawer* drawer, const char* reference,
                      const char* unused = nullptr);
    void RemoveFromList(int32 edge, QxDirectDrawer* drawer);
    // Lays the drawers out against the view's frame; nothing without window.
    void CalculatePositions();
    // The layout against a given frame of the view (in its parent's
    // coordinates), with the new frames applied: what CalculatePositions
    // does once it has the window locked.
    void LayOut(BRect frame);

    // Marks r (or the bounds) for compose and asks the platform to redraw it.
    // Any thread; takes the window's lock.
    void DirectInvalidate(BRect r);
    void DirectInvalidate();

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    // A wheel message (B_MOUSE_WHEEL_CHANGED) goes to the topmost drawer under
    // the pointer that takes presses, through its MessageArrived, with
    // "where" in view coordinates; on the window thread, window locked. With
    // no such drawer it goes up as a view's would.
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;
    void AttachedToWindow() override;
    void DetachedFromWindow() override;

    // Replaces the bitmap by a B_RGB32 one of (0, 0)-(w + 128, h + 128) when
    // it is narrower than w or lower than h.
    void AllocateNewBBitmap(float width, float height);
    BBitmap* Bitmap() const { return m_bitmap; }
    // The pending compose area; (0, 0, -1, -1) when nothing waits.
    BRect PendingRect() const;
    // The unit of edge offsets given in lines.
    float LineHeight() const { return m_line_height; }

    // Ends the threads running drawers' MouseDown (each ends at its next
    // wait for the window or snooze) and waits for them: for an owner about
    // to delete what the gestures use (a document), before the view goes.
    // The caller may hold the window's lock.
    void StopMouseDownThreads() { stop_mouse_down_threads(); }

    // Locks the window when attached; true when not attached. False when the
    // window is gone; a killed thread ends in here.
    bool Lock();
    // As Lock, giving up after timeout microseconds: B_OK (also when not
    // attached), B_TIMED_OUT, or B_BAD_VALUE when the window is gone.
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    void UpdateIfNeeded();
    // Locked; buttons 0 and the location untouched when not attached.
    void GetMouse(BPoint* location, uint32* buttons);
    // Waits as BView::WaitForMouse does, without the lock, then reads as
    // GetMouse; false at once (buttons 0) when not attached.
    bool WaitForMouse(BPoint* location, uint32* buttons, uint32* changes, bigtime_t timeout);
    // Locked; identity when not attached.
    BPoint ConvertToScreen(BPoint point);
    BRect ConvertToScreen(BRect rect);
    BPoint ConvertFromScreen(BPoint point);
    BRect ConvertFromScreen(BRect rect);
    void ConvertToScreen(BPoint* point) { *point = ConvertToScreen(*point); }
    void ConvertToScreen(BRect* rect) { *rect = ConvertToScreen(*rect); }
    void ConvertFromScreen(BPoint* point) { *point = ConvertFromScreen(*point); }
    void ConvertFromScreen(BRect* rect) { *rect = ConvertFromScreen(*rect); }

    // The topmost drawer whose IsPointOver answers true, in the hover list or
    // among all drawers, from the last to the first.
    QxDirectDrawer* DirectDrawerUnderMouse(BPoint where, bool hoverListOnly);
    // The drawer that got the last mouse-down and has not had its mouse-up.
    QxDirectDrawer* MouseDownDrawer() const { return m_mouse_down_drawer; }

    // Help: mode 0 none, 1 in a string drawer of the view, 2 in a floating
    // window; delay in microseconds (0 shows on entering a drawer).
    void SetHelpMode(int32 mode, bigtime_t delay, QxDDString* helpDrawer);
    bigtime_t HelpTime() const { return m_help_delay.load(); }
    bool IsHelpTextActive() const { return m_help_showing.load(); }
    void ShowHelpText(const char* text, BPoint where);
    void HideHelpText();

    // Static pixel operations. They draw into 32-bit bitmaps (B_RGB32 or
    // B_RGBA32, pixels 0xAARRGGBB, the fourth byte alpha) and do nothing on a
    // bitmap of any other colour space, without bits, or null. Each clips to
    // the bitmap (and to its clip rectangle) first; rectangles are snapped
    // outward to whole pixels. None locks the bitmap: the caller owns the
    // pixels while it draws (usually with the host window locked). The
    // arithmetic of each is documented with its raw form in PixelOperations.h.

    // Address of r's left-top pixel (r must lie inside the bitmap) and the
    // pixels to skip from the end of one row of r to the start of the next,
    // using the bitmap's real row stride.
    static void GetPixelPointerAndStep(BBitmap* bitmap, BRect r, uint32** pointer, int32* step);
    // QXCOLOR_TRANSPARENT outside the bitmap.
    static QxColor PixelColor(BBitmap* bitmap, BPoint point);

    static void FillRectangle(BBitmap* bitmap, BRect r, QxColor color, drawing_mode mode);
    static void FillRectangleOnAlphaChannel(BBitmap* bitmap, BRect r, uint8 alpha);
    static void OverlayBitmap(BBitmap* target, BRect destination, BBitmap* overlay, BPoint position,
                              BPoint boundsOffset, drawing_mode mode);
    static void DrawImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels, int32 width,
                          int32 height, int32 stride);
    static void HorizontalyTileImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels,
                                     int32 width, int32 height, int32 stride);
    static void VerticalyTileImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels,
                                   int32 width, int32 height, int32 stride);
    static void BlurBitmap(BBitmap* bitmap, BRect r);
    static void CastShadow(BBitmap* bitmap, BRect clip, BRect frame, uint32 size, uint32 direction,
                           float softness);
    static void StrokeAntialiasedDiskOnAlphaChannel(BBitmap* bitmap, BRect clip, BPoint centre,
                                                    float radius);
    static void RenderAlphaPattern(BBitmap* bitmap, BRect r, QxColor color, uint8 leftAlpha,
                                   uint8 rightAlpha, int32 patternSize, bool horizontal);
    static void StrokeLine(BBitmap* bitmap, float x1, float y1, float x2, float y2, QxColor color);

    // Text split into lines at "\n", drawn with the font (null: the plain
    // system font; its size and rotation apply) in the colour, into a new
    // B_RGB32 bitmap just holding it (with a margin of two pixels), which the
    // caller owns. Glyph pixels have the colour and the glyphs' coverage
    // (times the colour's alpha) as alpha; every other pixel is transparent.
    // An empty or null text gives a transparent bitmap one line high.
    //
    // With runs (a run array flattened by BTextView::FlattenRunArray) a
    // styled text view draws the lines with the runs' fonts and colours, and
    // font and colour are not used; runs that cannot be read are ignored.
    //
    // Any thread may call it: renderings share one scratch bitmap under a
    // lock of their own. Measuring text needs the Qt application's font
    // engine (see BFont).
    static BBitmap* RenderString(const char* text, const void* runs, const BFont* font,
                                 QxColor color);
    // The same text overlaid onto bitmap with its left-top at position, copy
    // mode, only inside clip.
    static void RenderString(BBitmap* bitmap, BRect clip, BPoint position, const char* text,
                             const void* runs, const BFont* font, QxColor color);

private:
    friend class QxDirectFilter;
    friend class QxDirectDrawer;

    struct MouseDownRecord;

    static status_t mouser_entry(void* data);
    static status_t mouse_down_entry(void* data);
    void mouser_loop();
    void deliver_pointer(BPoint screenWhere, uint32 buttons);
    void show_delayed_help();
    void start_mouser();
    void stop_mouser();
    void stop_mouse_down_threads();
    void forget_mouse_down_thread(thread_id thread);
    void handle_mouse_up(BPoint where);
    void handle_view_resized(float width, float height);
    void forget_drawer(QxDirectDrawer* drawer);

    BBitmap* m_bitmap = nullptr;
    std::vector<QxDirectDrawer*> m_drawers;
    std::vector<QxDirectDrawer*> m_hover_drawers;
    std::vector<QxDirectDrawer*> m_global_mouse_drawers;
    QxEdgeLists m_edge_lists;
    BRect m_frame;

    // Guards the pending area against threads that invalidate while the
    // view has no window.
    mutable std::mutex m_pending_lock;
    bool m_needs_compose = false;
    BRect m_pending;

    QxDirectDrawer* m_mouse_down_drawer = nullptr;
    BPoint m_last_mouse_down_point{-1000, -1000};
    QxDirectDrawer* m_hover_drawer = nullptr;
    bigtime_t m_last_move_time = 0;

    int32 m_help_mode = QX_HELP_NONE;
    std::atomic<bigtime_t> m_help_delay{0};
    QxDDString* m_help_drawer = nullptr;
    BMessenger m_help_window;
    std::atomic<bool> m_help_showing{false};
    // Delay-0 help that could not show on entering (window not active, a
    // menu open); the mouser shows it once it can.
    std::atomic<bool> m_help_pending{false};

    // The window while attached; read by the mouser and mouse-down threads.
    std::atomic<BWindow*> m_window{nullptr};
    BRect m_window_frame;
    QxDirectFilter* m_filter = nullptr;
    BView* m_probe_view = nullptr;
    thread_id m_mouser = -1;
    std::atomic<bool> m_mouser_running{false};
    BPoint m_last_pointer{-100000, -100000};

    std::mutex m_threads_lock;
    std::vector<thread_id> m_mouse_down_threads;

    float m_line_height = 0;
};
