#pragma once

#include <vector>

#include <Locker.h>
#include <host/QxDirectDrawer.h>

#include "brush/BrushIcons.h"
#include "document/StoredBrushes.h"

class BBitmap;
class BPopUpMenu;
class DecayFunction;
class QxPreferenceOwner;

// The brush editor: a drawer that shows the document's brush profile as a
// graph over a radial preview of the brush (a quarter of the brush seen from
// above, centred on the graph's bottom-left corner) and edits it in place.
// The name bar renames the brush; the mode icon picks freehand, linear, sine
// or exponential; the smooth icon smooths while it is held; the load and save
// icons recall and store brushes in the handler's preferences ("Brushes",
// see StoredBrushes.h). In freehand mode the graph is drawn on with the
// mouse (Shift keeps the anchor, drawing straight lines); in the slope modes
// the two handles are dragged. The tools hold the same profile, so an edit
// takes effect at their next stroke.
//
// The picture is kept in an off-screen bitmap of the frame's size and
// repainted only when something changed; other draws copy it.
//
// Threads and locks: MouseDown runs on the host's mouse-down thread without
// the window lock and follows the pointer in its own loops (10 ms for
// smoothing, 1 ms for drawing and dragging); pop-up menus and the name editor
// wait there for the user. Every change of the profile is made holding the
// function lock (the document's lock, when given) and then the palette's own
// lock; DirectDraw (window thread, window locked) paints holding the
// palette's lock. Neither lock is held while waiting for the window or the
// user. SetDecayFunction takes only the palette's lock, so the window may
// call it with its own lock held. The handler's preferences are changed
// under their own lock.
//
// Ownership: the profile, the handler, the function lock and the icons are
// borrowed and must outlive the palette; the palette owns its picture.
class DDBrushPalette : public QxDirectDrawer
{
public:
    // The places of the palette, in host-view coordinates.
    struct Regions
    {
        BRect nameBar;
        BRect modeIcon;
        BRect smoothIcon;
        BRect loadIcon;
        BRect saveIcon;
        BRect graph;
    };

    // Drawer flags 104 (will draw, backing bitmap, mouse down), no message.
    DDBrushPalette(BRect frame, const char* name, DecayFunction* function,
                   QxPreferenceOwner* handler, const BrushIcons& icons);
    ~DDBrushPalette() override;

    // Edits another profile from now on; marks changed and invalidates.
    void SetDecayFunction(DecayFunction* function);
    DecayFunction* Function() const { return m_function; }
    // The lock under which the tools read the profile (null for none); taken
    // before the palette's own around every change.
    void SetFunctionLock(BLocker* lock) { m_function_lock = lock; }

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    // Keeps the palette and the drawer "clayborder" at their distance from
    // the window's right edge.
    void WindowResized(float dw, float dh) override;
    void MoveTo(BPoint where, bool invalidate) override;
    // Over the name bar, an icon or the graph the hover help tells what that
    // part does; elsewhere it is the editor's own text.
    void MouseMoved(BPoint where, uint32 transit, const BMessage* message) override;
    const char* RegionHelp(BPoint where);

    // Shrinks or grows the brush's reach by factor (resize_brush) under the
    // function lock and shows it; whether it changed. Not with the window's
    // lock held (the function lock comes first).
    bool ResizeBrush(float factor);

    Regions GetRegions();
    // Whether the picture waits to be repainted.
    bool IsChanged();
    // Presses handled to their end so far (a gesture counts when its
    // MouseDown returns), for callers that wait for an edit.
    int32 GestureCount();
    // The off-screen picture (frame size, at the origin), for tests.
    BBitmap* Picture() const { return m_picture; }

    // The help text the editor window gives the palette.
    static const char* HelpText();
    // The pop-up menus, a new menu the caller owns: "function" with the four
    // modes and their icons, the current one marked; and "load" or "save"
    // with the stored brushes.
    static BPopUpMenu* MakeModeMenu(int32 currentKind, const BrushIcons& icons);
    // The brushes as items labelled with their names, each carrying a copy of
    // its archive, or "No Brushes Defined", disabled, when there are none;
    // with withNewBrush, "New Brush" and a separator come first.
    static BPopUpMenu* MakeBrushMenu(const char* name, bool withNewBrush,
                                     const std::vector<StoredBrush>& brushes);

private:
    // Holds the function lock (when set: the document's lock comes before
    // any other) and then the palette's lock.
    class EditLock
    {
    public:
        explicit EditLock(DDBrushPalette* palette) : m_palette(palette)
        {
            if (m_palette->m_function_lock != nullptr)
                m_palette->m_function_lock->Lock();
            m_palette->m_lock.Lock();
        }
        ~EditLock()
        {
            m_palette->m_lock.Unlock();
            if (m_palette->m_function_lock != nullptr)
                m_palette->m_function_lock->Unlock();
        }
        EditLock(const EditLock&) = delete;
        EditLock& operator=(const EditLock&) = delete;

    private:
        DDBrushPalette* m_palette;
    };

    const char* m_region_help = nullptr;

    void compute_regions();
    void mark_changed();
    void paint_picture();
    void paint_preview(const BRect& graph, const float* samples, int32 count);
    void paint_curve(const BRect& graph, const float* samples, int32 count);
    void paint_radius(const BRect& graph);
    void paint_icons(const Regions& regions);

    void handle_press(BPoint where, uint32 buttons);
    void pick_mode();
    void smooth(uint32 buttons);
    void load_brush();
    void save_brush();
    void edit_name();
    void draw_freehand(BPoint where, uint32 buttons);
    void drag_handle(bool bottom, BPoint where, uint32 buttons);
    std::vector<StoredBrush> stored_brushes();
    bool get_mouse(BPoint* where, uint32* buttons);
    BPoint to_screen(BPoint point);

    DecayFunction* m_function;
    QxPreferenceOwner* m_handler;
    BrushIcons m_icons;
    BLocker* m_function_lock = nullptr;
    BLocker m_lock{"brush palette"};
    BBitmap* m_picture = nullptr;
    bool m_changed = true;
    int32 m_gestures = 0;
    // Regions in the palette's own coordinates, and moved to the frame.
    Regions m_local;
    Regions m_regions;
};
