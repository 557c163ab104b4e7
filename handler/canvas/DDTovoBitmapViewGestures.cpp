// The canvas's presses and wheel: scrolling, scaling, moving the light and
// running the active tool.

#include <cmath>
#include <string>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <OS.h>
#include <Transformer.h>
#include <Window.h>
#include <clay/Illumination.h>
#include <host/QxBitmapView.h>

#include "buttons/DDThinSlider.h"
#include "canvas/CanvasCursors.h"
#include "canvas/DDTovoBitmapView.h"
#include "conversion/ScaleBitmap.h"
#include "document/TovoDocument.h"

namespace {

// Polling loops look at the mouse every 20 ms.
const bigtime_t kPollInterval = 20000;
// Screen pixels scrolled per wheel step.
const float kWheelScrollStep = 40;

// Restores the hand cursor however a gesture ends (a press thread killed
// with its view unwinds through here too).
struct HandCursorOnExit
{
    ~HandCursorOnExit() { show_hand_cursor(); }
};

bool moved(BPoint a, BPoint b)
{
    return a != b;
}

// Polls the pointer while a button is held until it stands away from
// `previous` (screen coordinates, through `host`) and gives that place;
// false once every button is up.
bool next_drag_point(DDTovoBitmapView& view, QxBitmapView* host, BPoint where, BPoint previous,
                     BPoint* screen)
{
    for (;;) {
        BPoint point = where;
        uint32 buttons = 0;
        view.GetHostMouse(&point, &buttons);
        if (buttons == 0)
            return false;
        *screen = host->ConvertToScreen(point);
        if (moved(*screen, previous))
            return true;
        snooze(kPollInterval);
    }
}

bool is_rubber_tool(Transformer* tool)
{
    return tool != nullptr && tool->GetInfo()->GetInt32("Flags", 0) == TRANSFORMER_RUBBER_TOOL;
}

// What the Edit menu calls a press of the tool: a stroke of a rubber tool, a
// stamp of a clay tool.
std::string action_name(Transformer* tool)
{
    const char* name = tool->GetInfo()->GetString("Name", "Tool");
    return std::string(name) + (is_rubber_tool(tool) ? " Stroke" : " Stamp");
}

} // namespace

void DDTovoBitmapView::MouseDown(BPoint where, int32 buttons, int32, int32 modifiers)
{
    QxBitmapView* host = Parent();
    if (host == nullptr)
        return;
    // The whole gesture holds the document's lock: no tool, image change or
    // save runs meanwhile.
    BAutolock documentLock(m_document != nullptr ? m_document->DocumentLock() : nullptr);
    if (modifiers & B_CONTROL_KEY) {
        scroll_gesture(where);
        return;
    }
    if (m_document == nullptr)
        return;
    Matter* matter = m_document->GetMatter();
    if (modifiers & B_OPTION_KEY) {
        scale_gesture(where);
    } else if ((modifiers & B_SHIFT_KEY) && matter != nullptr && matter->InitStatus() == 0 &&
               matter->IsClayEnabled() && m_document->ActiveTransformer() != nullptr &&
               !rubber_tool_active()) {
        light_gesture(where);
    } else {
        tool_press(where, (uint32)buttons);
    }
}

// The rubber tools take Shift for themselves (it reverses them), so with one
// active Shift never moves the light; nor without a tool, since the clay,
// always shown now, is then no one's to light.
bool DDTovoBitmapView::rubber_tool_active() const
{
    return m_document != nullptr && is_rubber_tool(m_document->ActiveTransformer());
}

void DDTovoBitmapView::scroll_gesture(BPoint where)
{
    QxBitmapView* host = Parent();
    HandCursorOnExit restore;
    show_canvas_cursor(canvas_grab_cursor());
    BPoint previous = host->ConvertToScreen(where);
    BPoint screen;
    while (next_drag_point(*this, host, where, previous, &screen)) {
        if (!host->Lock())
            break;
        // The image follows the pointer at the view scale.
        BPoint moved = screen - previous;
        moved.x /= m_view_scale;
        moved.y /= m_view_scale;
        ScrollTo(clamp_scroll(m_visible.LeftTop() - moved));
        update_sliders();
        host->Unlock();
        host->UpdateIfNeeded();
        previous = screen;
    }
}

void DDTovoBitmapView::scale_gesture(BPoint where)
{
    QxBitmapView* host = Parent();
    BBitmap* source = m_document->GetOriginalBitmap();
    if (source == nullptr)
        return;
    HandCursorOnExit restore;
    show_canvas_cursor(canvas_scale_cursor());
    const float startScale = m_document->ScalePercent();
    const BPoint press = host->ConvertToScreen(where);
    if (!host->Lock())
        return;
    BBitmap* original = m_bitmap;
    const BRect originalVisible = m_visible;
    host->Unlock();
    BBitmap* preview = nullptr;
    float scale = startScale;
    BPoint previous = press;
    BPoint screen;
    while (next_drag_point(*this, host, where, previous, &screen)) {
        previous = screen;
        float d = (screen.x + screen.y) - (press.x + press.y);
        scale = d > 0 ? startScale + d : std::max(1.0f, startScale + d / 2);
        scale = LimitScale(scale, source);
        // Made outside the window's lock, so the window keeps drawing.
        BBitmap* next = ScaleBitmap(source, scale, 0);
        if (next == nullptr || !host->Lock()) {
            delete next;
            break;
        }
        replace_bitmap(next, true);
        delete preview;
        preview = next;
        WindowResized(0, 0);
        host->Unlock();
    }
    if (preview == nullptr)
        return;

    scale = LimitScale(scale, source);
    BBitmap* scaled = ScaleBitmap(source, scale, 1);
    // Back at the size it started from: the image shown before stays, and
    // nothing is posted.
    const bool unchanged =
        scaled == nullptr || (original != nullptr && scaled->Bounds() == original->Bounds());
    if (!host->Lock()) {
        delete scaled;
        return;
    }
    if (unchanged) {
        delete scaled;
        replace_bitmap(original);
        m_visible = originalVisible;
        delete preview;
        WindowResized(0, 0);
        host->Unlock();
        return;
    }
    replace_bitmap(scaled, true);
    delete preview;
    // The image shown before goes with the canvas's ownership, except the
    // document's own, which the document replaces.
    if (may_delete(original) && original != m_document->GetWorkingBitmap())
        delete original;
    WindowResized(0, 0);
    host->Unlock();
    post_scaled_bitmap(scaled);
}

void DDTovoBitmapView::post_scaled_bitmap(BBitmap* bitmap)
{
    BWindow* window = Parent() != nullptr ? Parent()->Window() : nullptr;
    if (window == nullptr)
        return;
    // From now on the bitmap is the document's to take.
    m_handed_over = bitmap;
    BMessage message(TOVO_SET_BITMAP);
    message.AddPointer("bitmap", bitmap);
    window->PostMessage(&message);
    window->PostMessage(TOVO_OPTIMAL_WINDOW_SIZE);
}

void DDTovoBitmapView::light_gesture(BPoint where)
{
    Matter* matter = m_document->GetMatter();
    HandCursorOnExit restore;
    show_canvas_cursor(canvas_light_cursor());
    m_document->UndoAction("Light");
    matter->SetSpeedFlag(true);
    for (;;) {
        snooze(kPollInterval);
        BPoint point = where;
        uint32 buttons = 0;
        GetHostMouse(&point, &buttons);
        if (buttons == 0)
            break;
        // Measured from the press point, in host view pixels.
        const float dx = (where.x - point.x) * 0.4f;
        const float dy = (where.y - point.y) * 0.4f;
        if (std::sqrt(dx * dx + dy * dy) < 1)
            continue;
        const float n = std::sqrt(dx * dx + dy * dy + 100);
        illumination_t illumination = {dx / n, dy / n, -10 / n, -1, -1, -1, -1, -1, -1, -1, -1};
        matter->SetIllumination(&illumination, nullptr, true);
        Invalidate();
    }
    matter->SetSpeedFlag(false);
    matter->RenderClay(matter->ImageBounds());
    Invalidate();
    m_document->EndUndoAction();
}

void DDTovoBitmapView::tool_press(BPoint where, uint32 buttons)
{
    Transformer* tool = m_document->ActiveTransformer();
    if (tool == nullptr)
        return;
    BPoint image = ViewToImage(where);
    // Press to release of every tool is one step of the history, found by
    // what changed (the document also decides whether it is dirty).
    m_document->UndoAction(action_name(tool).c_str());
    // A quick click can be over before the tool reads the pointer; its first
    // read then still sees the press.
    m_press_unread = buttons != 0;
    m_press_where = where;
    m_press_buttons = buttons;
    tool->MouseDown(image.x, image.y);
    m_press_unread = false;
    m_document->EndUndoAction();
}

void DDTovoBitmapView::MessageArrived(BMessage* message)
{
    if (message == nullptr || message->what != B_MOUSE_WHEEL_CHANGED)
        return;
    // The window thread never waits for a gesture: while one runs (or the
    // document changes its image) the wheel does nothing.
    BLocker* lock = m_document != nullptr ? m_document->DocumentLock() : nullptr;
    if (lock != nullptr && lock->LockWithTimeout(0) != B_OK)
        return;
    const float dx = message->GetFloat("be:wheel_delta_x", 0);
    const float dy = message->GetFloat("be:wheel_delta_y", 0);
    const int32 keys = message->GetInt32("modifiers", 0);
    BPoint where = FrameCentre();
    message->FindPoint("where", &where);
    if (keys & B_CONTROL_KEY)
        wheel_zoom(dy, where);
    else
        wheel_scroll(dx, dy, keys);
    if (lock != nullptr)
        lock->Unlock();
}

void DDTovoBitmapView::wheel_scroll(float dx, float dy, int32 keys)
{
    // Shift turns the wheel sideways, as most programs do.
    if ((keys & B_SHIFT_KEY) && dx == 0)
        std::swap(dx, dy);
    // A step moves the same distance on the screen at any view scale.
    const float step = kWheelScrollStep / m_view_scale;
    BPoint target = m_visible.LeftTop() + BPoint(dx * step, dy * step);
    ScrollTo(clamp_scroll(target));
    update_sliders();
}

void DDTovoBitmapView::wheel_zoom(float dy, BPoint where)
{
    // Up is closer, one step of the ladder a notch; the working image is
    // not touched (Alt + drag changes that).
    int32 notches = std::max<int32>(1, (int32)std::lround(std::fabs(dy)));
    for (int32 i = 0; i < notches && dy != 0; i++) {
        if (dy < 0)
            ZoomIn(where);
        else
            ZoomOut(where);
    }
}
