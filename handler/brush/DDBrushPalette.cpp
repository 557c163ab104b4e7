/*
 * Shows a brush profile with its icons and name, and turns presses on these parts into edits of
 * the DecayFunction. MouseDown hands a press to handle_press, which picks the routine for the part
 * hit. Smoothing, drawing and handle dragging poll the mouse until the button is up, and take
 * EditLock anew for each step so that others can use the profile in between. After a step
 * mark_changed sets m_changed and invalidates, and the next DirectDraw repaints m_picture. The
 * palette's own m_lock guards the regions, that flag and the gesture count.
 */
#include "brush/DDBrushPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <Application.h>
#include <Bitmap.h>
#include <DecayFunction.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <host/QxBitmapView.h>
#include <widgets/QxValueEditorWindow.h>

#include "brush/BrushResize.h"

namespace {

// Drawer flags 104: will draw, backing bitmap, mouse down.
const int32 kPaletteFlags = QX_WILL_DRAW | QX_USE_BACKING_BITMAP | QX_WANTS_MOUSE_DOWN;
const char* const kClayBorderName = "clayborder";
// The name editor's buffer.
const int32 kNameLength = 128;

const char* const kHelpText = "Brush Editor\n\nSelect one of the following modes:\n"
                              "\xE2\x80\xA2 Freehand (draw your own brush)\n"
                              "\xE2\x80\xA2 Linear slope\n"
                              "\xE2\x80\xA2 Sine slope\n"
                              "\xE2\x80\xA2 Exponential slope\n\n"
                              "Use the arrow icons to store and\nrecall your brush settings.\n";

// What the hover help says over each part; elsewhere the editor's own text.
const char* const kNameBarHelp = "Brush name\nClick to rename the brush.";
const char* const kModeIconHelp = "Brush mode\nClick to choose: Freehand, Linear slope,\n"
                                  "Sine slope or Exponential slope.";
const char* const kSmoothIconHelp = "Smooth\nHold the button down to smooth the profile.";
const char* const kLoadIconHelp = "Recall a brush\nClick to pick one of the stored brushes.";
const char* const kSaveIconHelp = "Store the brush\nClick to store it as a new brush\n"
                                  "or over a stored one (asked first).";
const char* const kGraphHelp = "Brush profile\nThe strength from the centre (left) outward;\n"
                               "the number is the radius in pixels.\n"
                               "Freehand: draw the profile (Shift: straight lines).\n"
                               "Slopes: drag the red handles.";

BRect moved(BRect r, BPoint offset)
{
    return r.OffsetByCopy(offset.x, offset.y);
}

BPoint clamped(BPoint point, const BRect& area)
{
    return BPoint(std::clamp(point.x, area.left, area.right),
                  std::clamp(point.y, area.top, area.bottom));
}

} // namespace

DDBrushPalette::DDBrushPalette(BRect frame, const char* name, DecayFunction* function,
                               QxPreferenceOwner* handler, const BrushIcons& icons)
    : QxDirectDrawer(frame, name, kPaletteFlags), m_function(function), m_handler(handler),
      m_icons(icons)
{
    // Moved to the origin and rounded up to whole pixels, so the bitmap also covers a frame with a
    // fractional size.
    BRect bounds = frame.OffsetToCopy(0, 0);
    bounds.right = std::ceil(bounds.right);
    bounds.bottom = std::ceil(bounds.bottom);
    m_picture = new BBitmap(bounds, B_RGB32);
    compute_regions();
    // Makes the first DirectDraw paint the picture before it is copied.
    m_changed = true;
}

DDBrushPalette::~DDBrushPalette()
{
    delete m_picture;
}

const char* DDBrushPalette::HelpText()
{
    return kHelpText;
}

void DDBrushPalette::SetDecayFunction(DecayFunction* function)
{
    // Only the palette's lock: the window calls this with its lock held,
    // where the document lock may not be waited for.
    {
        BAutolock lock(m_lock);
        m_function = function;
        m_changed = true;
    }
    Invalidate();
}

// Lays the parts out from the frame's size, once relative to the palette and once in the host's
// coordinates, which mouse points use. It must run again whenever the frame moves.
void DDBrushPalette::compute_regions()
{
    BRect frame = Frame();
    float w = frame.right - frame.left;
    float h = frame.bottom - frame.top;
    Regions local;
    local.nameBar = BRect(0, 0, w - 2, 12);
    // BRect edges count as pixels, so edges 31 apart hold a 32 pixel icon. With a width of 200 and
    // a height of 80, the left icons span x 135 to 166, the right ones 167 to 198, and the graph
    // runs from (3, 15) to (132, 77).
    local.modeIcon = BRect(w - 65, 13, w - 34, 44);
    local.smoothIcon = BRect(w - 65, 45, w - 34, 76);
    local.loadIcon = BRect(w - 33, 13, w - 2, 44);
    local.saveIcon = BRect(w - 33, 45, w - 2, 76);
    local.graph = BRect(3, 15, w - 68, h - 3);
    BPoint offset = frame.LeftTop();
    // Both sets change under one lock, so that a reader on another thread gets no mix of old and
    // new places.
    BAutolock lock(m_lock);
    m_local = local;
    m_regions.nameBar = moved(local.nameBar, offset);
    m_regions.modeIcon = moved(local.modeIcon, offset);
    m_regions.smoothIcon = moved(local.smoothIcon, offset);
    m_regions.loadIcon = moved(local.loadIcon, offset);
    m_regions.saveIcon = moved(local.saveIcon, offset);
    m_regions.graph = moved(local.graph, offset);
}

const char* DDBrushPalette::RegionHelp(BPoint where)
{
    Regions regions = GetRegions();
    const std::pair<BRect, const char*> parts[] = {
        {regions.nameBar, kNameBarHelp},     {regions.modeIcon, kModeIconHelp},
        {regions.smoothIcon, kSmoothIconHelp}, {regions.loadIcon, kLoadIconHelp},
        {regions.saveIcon, kSaveIconHelp},   {regions.graph, kGraphHelp},
    };
    for (const auto& [region, help] : parts)
        if (region.Contains(where))
            return help;
    return kHelpText;
}

// The mouser calls this with the window locked; the help shown after the
// next rest is the one of the part under the pointer.
void DDBrushPalette::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (transit == B_EXITED_VIEW || (Flags() & QX_HAS_HELP_TEXT) == 0)
        return;
    const char* help = RegionHelp(where);
    // Comparing pointers is enough, since RegionHelp returns the constants of this file; the text
    // is set again only when the pointer has gone to another part.
    if (help != m_region_help) {
        m_region_help = help;
        SetHelpText(help);
    }
}

// Returns a copy, so a gesture can work with one layout for its whole length without holding
// m_lock.
DDBrushPalette::Regions DDBrushPalette::GetRegions()
{
    BAutolock lock(m_lock);
    return m_regions;
}

bool DDBrushPalette::IsChanged()
{
    BAutolock lock(m_lock);
    return m_changed;
}

bool DDBrushPalette::ResizeBrush(float factor)
{
    bool changed;
    {
        EditLock lock(this);
        changed = resize_brush(m_function, factor);
    }
    // Marked after EditLock is released, and not at all when the reach stayed the same, which
    // saves a repaint.
    if (changed)
        mark_changed();
    return changed;
}

void DDBrushPalette::mark_changed()
{
    {
        BAutolock lock(m_lock);
        m_changed = true;
    }
    // Called with m_lock released, since DirectDraw takes that lock as well.
    Invalidate();
}

void DDBrushPalette::DirectDraw(BRect update, BBitmap* target)
{
    if (m_picture == nullptr || !m_picture->IsValid())
        return;
    // Held through painting and copying. A change marked meanwhile waits for the lock and sets
    // m_changed after it was cleared here, so it is painted by the next draw and not lost.
    BAutolock lock(m_lock);
    if (m_changed) {
        paint_picture();
        m_changed = false;
    }
    QxBitmapView::OverlayBitmap(target, update, m_picture, Frame().LeftTop(), BPoint(0, 0),
                                B_OP_COPY);
}

// Keeps the palette at its distance from the right edge: when the window grows by 50, a left edge
// at 390 goes to 440. The border drawer named "clayborder" moves by the same amount so that it
// stays around the palette.
void DDBrushPalette::WindowResized(float dw, float)
{
    if (dw == 0)
        return;
    BRect frame = Frame();
    MoveTo(BPoint(frame.left + dw, frame.top), true);
    QxBitmapView* view = Parent();
    QxDirectDrawer* border = view != nullptr ? view->FindDirectDrawer(kClayBorderName) : nullptr;
    if (border != nullptr) {
        BRect borderFrame = border->Frame();
        border->MoveTo(BPoint(borderFrame.left + dw, borderFrame.top), true);
    }
}

void DDBrushPalette::MoveTo(BPoint where, bool invalidate)
{
    QxDirectDrawer::MoveTo(where, invalidate);
    // Follows the base class's move, because the regions are computed from the new Frame.
    compute_regions();
}

// Without a host view it reports no buttons, which ends the polling loops, and leaves where
// untouched, so callers that need a point set one beforehand.
bool DDBrushPalette::get_mouse(BPoint* where, uint32* buttons)
{
    QxBitmapView* view = Parent();
    *buttons = 0;
    if (view == nullptr)
        return false;
    view->GetMouse(where, buttons);
    return true;
}

BPoint DDBrushPalette::to_screen(BPoint point)
{
    QxBitmapView* view = Parent();
    return view != nullptr ? view->ConvertToScreen(point) : point;
}

int32 DDBrushPalette::GestureCount()
{
    BAutolock lock(m_lock);
    return m_gestures;
}

void DDBrushPalette::MouseDown(BPoint where, int32 buttons, int32, int32)
{
    if (m_function != nullptr)
        handle_press(where, (uint32)buttons);
    // Counted after handle_press has returned, so a higher count tells that a gesture is over, not
    // that one has begun. A press without a profile counts too.
    BAutolock lock(m_lock);
    m_gestures++;
}

void DDBrushPalette::handle_press(BPoint where, uint32 buttons)
{
    Regions regions = GetRegions();
    if (regions.modeIcon.Contains(where)) {
        pick_mode();
    } else if (regions.smoothIcon.Contains(where)) {
        smooth(buttons);
    } else if (regions.loadIcon.Contains(where)) {
        load_brush();
    } else if (regions.saveIcon.Contains(where)) {
        save_brush();
    } else if (regions.nameBar.Contains(where)) {
        edit_name();
    } else if (m_function->Kind() == DECAY_FUNCTION_FREEHAND) {
        draw_freehand(where, buttons);
    } else {
        // Reached for a generated profile when no icon or the name was hit; a press away from both
        // handles then does nothing.
        float h = regions.graph.bottom - regions.graph.top;
        BPoint top, bottom;
        {
            EditLock lock(this);
            top = m_function->Top();
            bottom = m_function->Bottom();
        }
        auto near = [&](BPoint handle) {
            // A handle's x is in pixels from the graph's left edge, its y a strength from 0 at the
            // bottom to 1 at the top. In a graph from (3, 15) to (132, 77), the handle (40, 0.5)
            // lies at (43, 46) and is caught up to 3 pixels away in both directions.
            BPoint at(regions.graph.left + handle.x, regions.graph.bottom - handle.y * h);
            return std::fabs(where.x - at.x) <= 3 && std::fabs(where.y - at.y) <= 3;
        };
        // The bottom handle is tried first, so it is the one taken where both lie on the same
        // spot.
        if (near(bottom))
            drag_handle(true, where, buttons);
        else if (near(top))
            drag_handle(false, where, buttons);
    }
}

void DDBrushPalette::smooth(uint32 buttons)
{
    Regions regions = GetRegions();
    // The last sample the graph has room for: 128 for a graph from x 3 to 132. From there on the
    // samples are cleared before each pass, so that smoothing spreads no strength from beyond the
    // graph.
    int32 first = (int32)regions.graph.right - (int32)regions.graph.left - 1;
    while (buttons & B_PRIMARY_MOUSE_BUTTON) {
        {
            EditLock lock(this);
            m_function->SetToFreehand();
            float* samples = m_function->Samples();
            for (int32 i = std::max<int32>(first, 0); i < m_function->Length(); i++)
                samples[i] = 0;
            m_function->Smooth();
        }
        mark_changed();
        // Waits 10 ms with the lock released, which sets the pace of the smoothing to at most
        // about 100 passes a second.
        snooze(10000);
        BPoint where;
        get_mouse(&where, &buttons);
    }
    // FunctionChanged is called once for the whole gesture, not for each pass.
    EditLock lock(this);
    m_function->FunctionChanged();
}

// Edits a copy of the name, so that EditLock is not held while the user types. The profile gets
// the new name only if EditValue returns B_OK.
void DDBrushPalette::edit_name()
{
    char buffer[kNameLength];
    {
        EditLock lock(this);
        std::strncpy(buffer, m_function->Name() != nullptr ? m_function->Name() : "",
                     kNameLength - 1);
        // strncpy writes no end mark when the name fills the space, so a longer name is cut to 127
        // bytes here.
        buffer[kNameLength - 1] = '\0';
    }
    QxBitmapView* view = Parent();
    BRect bar = GetRegions().nameBar;
    BRect screen = view != nullptr ? view->ConvertToScreen(bar) : bar;
    if (QxValueEditorWindow::EditValue(screen, buffer, kNameLength) == B_OK) {
        EditLock lock(this);
        m_function->SetName(buffer);
    }
    mark_changed();
    if (be_app != nullptr)
        be_app->SetCursor(B_HAND_CURSOR);
}

// Draws the profile by hand, as straight pieces from an anchor to the pointer. The anchor follows
// the pointer, which gives a free line; while Shift is down it stays put, and the pieces start
// from the same point.
void DDBrushPalette::draw_freehand(BPoint where, uint32 buttons)
{
    Regions regions = GetRegions();
    const BRect graph = regions.graph;
    const float h = graph.bottom - graph.top;
    const int32 left = (int32)graph.left;
    const int32 width = (int32)graph.right - left;
    // The height in the graph as a strength: with the bottom at 77 and a height of 62, y 46 gives
    // 0.5.
    auto value_at = [&](BPoint p) { return h > 0 ? (graph.bottom - p.y) / h : 0.0f; };
    // A wider graph than the profile is long draws its last sample.
    auto sample_at = [&](BPoint p, int32 length) {
        return std::clamp((int32)p.x - left, (int32)0, length - 1);
    };

    BPoint anchor = clamped(where, graph);
    {
        EditLock lock(this);
        int32 length = m_function->Length();
        float* samples = m_function->Samples();
        samples[sample_at(anchor, length)] = value_at(anchor);
        if (width < length)
            samples[width] = 0;
    }
    mark_changed();
    BPoint last = anchor;
    for (;;) {
        // Starts from the last point, since get_mouse may leave it unset.
        BPoint point = last;
        get_mouse(&point, &buttons);
        if (!(buttons & B_PRIMARY_MOUSE_BUTTON))
            break;
        // A pointer outside the graph draws along its edge, so strengths stay within 0 to 1.
        point = clamped(point, graph);
        if (point != last) {
            {
                EditLock lock(this);
                int32 length = m_function->Length();
                float* samples = m_function->Samples();
                int32 from = sample_at(anchor, length);
                int32 to = sample_at(point, length);
                float fromValue = value_at(anchor), toValue = value_at(point);
                if (from == to) {
                    samples[to] = toValue;
                } else {
                    int32 step = to > from ? 1 : -1;
                    // Fills the samples a fast pointer skipped, going either way and ending on the
                    // pointer's own. From sample 10 at 1.0 to sample 14 at 0.6, sample 12 gets
                    // 0.8. The equal case is handled above, as it would divide by zero.
                    for (int32 i = from + step; i != to + step; i += step)
                        samples[i] = fromValue +
                                     (toValue - fromValue) * (float)(i - from) / (float)(to - from);
                }
            }
            last = point;
            mark_changed();
        }
        snooze(1000);
        if (!(modifiers() & B_SHIFT_KEY))
            anchor = point;
    }
    {
        EditLock lock(this);
        float* samples = m_function->Samples();
        // Clears from the graph's last column to the end, so the finished profile ends in 0 and
        // has no strength beyond what the graph shows.
        for (int32 i = std::max<int32>(width - 1, 0); i < m_function->Length(); i++)
            samples[i] = 0;
        m_function->FunctionChanged();
    }
    mark_changed();
}

void DDBrushPalette::drag_handle(bool bottom, BPoint where, uint32 buttons)
{
    Regions regions = GetRegions();
    const BRect graph = regions.graph;
    const float h = graph.bottom - graph.top;
    // Starts at the press, so a click that does not move leaves the profile as it was.
    BPoint last = where;
    for (;;) {
        BPoint point = last;
        get_mouse(&point, &buttons);
        if (!(buttons & B_PRIMARY_MOUSE_BUTTON))
            break;
        if (point != last) {
            last = point;
            float x = std::clamp(point.x, graph.left, graph.right - 2);
            float y = std::clamp(point.y, graph.top, graph.bottom);
            {
                EditLock lock(this);
                // Read afresh for each move, because the lock was released since the last one and
                // the points may have changed.
                BPoint top = m_function->Top();
                BPoint low = m_function->Bottom();
                if (bottom) {
                    // The bottom handle moves sideways only; its strength stays 0.
                    low = BPoint(x - graph.left, 0);
                    // Keeps the top from lying right of the bottom: with the top at 40, dragging
                    // the bottom to 30 takes both to 30. The other branch pushes the bottom along
                    // in the same way.
                    if (low.x < top.x)
                        top.x = low.x;
                } else {
                    top = BPoint(x - graph.left, h > 0 ? (graph.bottom - y) / h : 0);
                    if (top.x >= low.x)
                        low.x = top.x;
                }
                m_function->SetTop(top);
                m_function->SetBottom(low);
                // Computes the samples again from the two points, so the graph follows the handle
                // during the drag.
                m_function->UpdateFunction();
            }
            mark_changed();
        }
        snooze(1000);
    }
}
