/*
 * Keeps a window's pixels in a back image and turns invalid areas and input messages into calls on
 * its views. Invalidation gathers a region and posts one update message; UpdateNow() then draws
 * the view tree clipped to that region, and Flush() sends a copy of the changed rectangle to the
 * native window as a job. Mouse and key messages go to a view found by position, by a held button
 * or by focus. The views are held as plain pointers, so Forget() has to run when one leaves the
 * window.
 */
#include "WindowState.h"

#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cstring>

#include <OS.h>

#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <View.h>

#include "NativeSurface.h"
#include "NativeWindow.h"
#include "QtBridge.h"
#include "ViewState.h"

namespace BPrivate {

bool (*g_menu_shortcut_hook)(BView* bar, uint32 key, uint32 modifiers) = nullptr;
void (*g_default_button_hook)(BView* button) = nullptr;

struct WindowImage
{
    SurfaceImage back;
    // In window coordinates and clipped to the image when added. It keeps growing while updates
    // are disabled, so nothing that was asked for is lost.
    QRegion invalid;
    // Belongs to the one view being drawn: draw_tree() replaces it before each Draw(), and
    // UpdateRegion() hands it out only while updating is set.
    SurfaceRegion update_region;
    // One bounding rectangle of what is painted but not yet sent. Two small changes in opposite
    // corners therefore send everything between them too.
    QRect flush_rect;
};

WindowState::WindowState(BWindow* owner, BLooper* ownerLooper)
    : window(owner), looper(ownerLooper), port(std::make_shared<WindowPort>()),
      image(std::make_unique<WindowImage>())
{
}

SurfacePixels WindowState::Pixels()
{
    return pixels_of(image->back, B_RGB32);
}

SurfaceImage* WindowState::Image()
{
    return &image->back;
}

const SurfaceRegion* WindowState::UpdateRegion() const
{
    return updating ? &image->update_region : nullptr;
}

bool WindowState::HasInvalid() const
{
    return !image->invalid.isEmpty();
}

WindowState::~WindowState()
{
    // The shortcuts hold plain pointers to messages that this object owns, so an entry removed
    // earlier has to free its own message.
    for (WindowShortcut& shortcut : shortcuts)
        delete shortcut.message;
}

void WindowState::Native(std::function<void(NativeWindow*)> job)
{
    post_native_job(port, std::move(job));
}

void WindowState::RequestFrame(BRect frame)
{
    // The number is taken before the job is posted, and Apply() runs before SetFrame(), so the
    // native reports that SetFrame() causes already count as this request's. With requests 1 and 2
    // posted, reports made after job 1 leave the mirror alone (1 applied, 2 requested) until job 2
    // runs. The job holds the port itself, not this object, which may be gone by then.
    int32 generation = port->RequestFrame(frame);
    std::shared_ptr<WindowPort> target = port;
    qt_post([target, frame, generation] {
        target->Apply(generation);
        if (target->native != nullptr)
            target->native->SetFrame(frame);
    });
}

void WindowState::PushFlags()
{
    // Copied here on the calling side, so the job reads nothing of this object when it runs later
    // on the Qt side.
    WindowLooks looks{title, look, feel, flags, min_width, max_width, min_height, max_height};
    Native([looks](NativeWindow* native) { native->ApplyLooks(looks); });
}

namespace {
struct PulseJob
{
    BMessenger window;
    // Shared with the window's state, so the thread can still read it after that state is
    // destroyed.
    std::shared_ptr<std::atomic<bigtime_t>> rate;
};

status_t pulse_thread(void* data)
{
    std::unique_ptr<PulseJob> job(static_cast<PulseJob*>(data));
    while (true) {
        // Read anew each round, so a changed rate counts from the next sleep on. A rate of zero or
        // less pauses the pulses: the thread sleeps 100000 microseconds and looks again.
        bigtime_t rate = job->rate->load();
        snooze(rate > 0 ? rate : 100000);
        if (rate <= 0)
            continue;
        BMessage pulse(B_PULSE);
        // A full queue skips a pulse; a window that is gone ends the thread.
        if (job->window.SendMessage(&pulse, (BHandler*)nullptr, 0) == B_BAD_PORT_ID)
            return B_OK;
    }
}
} // namespace

void WindowState::StartPulse()
{
    if (pulsing)
        return;
    pulsing = true;
    // The thread owns the job once it runs and frees it when it ends; if no thread could be
    // spawned, it is freed here instead.
    PulseJob* job = new PulseJob{BMessenger(looper, looper), pulse_rate};
    thread_id thread = spawn_thread(pulse_thread, "pulse", B_LOW_PRIORITY, job);
    if (thread < 0) {
        delete job;
        return;
    }
    resume_thread(thread);
}

void WindowState::Touched(const SurfaceRect& rect)
{
    image->flush_rect |= to_qrect(rect);
    // Drawing from a thread other than the window's is sent at once: that
    // thread has no end of message to wait for.
    if (find_thread(nullptr) != looper->Thread())
        Flush();
}

void WindowState::Flush()
{
    if (image->flush_rect.isEmpty())
        return;
    // The painted area may reach past the image, or the image may have shrunk since, so only the
    // part still inside is sent.
    QRect rect = image->flush_rect & image->back.rect();
    image->flush_rect = QRect();
    if (rect.isEmpty())
        return;
    // A deep copy: the job runs later on the Qt side, while this thread may already be painting on
    // the image again.
    QImage part = image->back.copy(rect);
    QPoint where = rect.topLeft();
    Native([part, where](NativeWindow* native) { native->Blit(part, where); });
}

// Adds rect to what needs drawing and posts the update message when none
// is pending.
static void invalidate(WindowState& state, const QRect& rect)
{
    QRect inside = rect & state.image->back.rect();
    if (inside.isEmpty())
        return;
    // Recorded before the checks below, so an area invalidated while updates are disabled or a
    // message is pending still joins the next pass. UpdateNow() does not clear update_posted;
    // while it is set, further calls only grow the region.
    state.image->invalid |= inside;
    if (state.updates_disabled > 0 || state.update_posted)
        return;
    state.update_posted = true;
    state.looper->PostMessage(B_WINDOW_UPDATE_COMMAND, state.looper);
}

void WindowState::InvalidateFrame(BRect frame)
{
    // A BRect includes its right and bottom edges, so Width() is one less than the pixel count:
    // left 10 and right 19 give 9, plus 1 makes 10 pixels.
    invalidate(*this, QRect(int(frame.left), int(frame.top), int(frame.Width()) + 1,
                            int(frame.Height()) + 1));
}

void WindowState::InvalidateView(const ViewState& view, BRect rect)
{
    BPoint offset = view.SurfaceOffset();
    BRect inWindow = rect.OffsetByCopy(offset.x, offset.y);
    // Rounded outwards so that partly covered pixels are redrawn: 10.2 to 19.5 becomes 10 to 20,
    // both included, as this QRect constructor takes them.
    QRect pixels(QPoint(int(std::floor(inWindow.left)), int(std::floor(inWindow.top))),
                 QPoint(int(std::ceil(inWindow.right)), int(std::ceil(inWindow.bottom))));
    invalidate(*this, pixels & visible_rect(view));
}

void WindowState::InvalidateAll()
{
    invalidate(*this, image->back.rect());
}

void WindowState::NewImage(int width, int height)
{
    image->back = QImage(width, height, QImage::Format_RGB32);
    image->back.fill(QColor(216, 216, 216));
}

static void draw_tree(BView* view, const QRegion& region)
{
    // Paints a view, then its children over it. A hidden view hides its whole subtree, but one
    // with nothing to paint still passes the region on to its children.
    ViewState* state = view_state(view);
    if (state->hide_count > 0)
        return;
    QRegion area = region & clip_region(*state);
    if (!area.isEmpty()) {
        if (state->view_color != B_TRANSPARENT_COLOR) {
            // The painter lives only in this block, because Qt allows one active painter on an
            // image and Draw() below may need its own. Source mode with full alpha replaces the
            // old pixels instead of blending, and the clip keeps the fill of the bounding
            // rectangle inside the area.
            QPainter painter(state->surface->Image());
            painter.setClipRegion(area);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            QColor color = to_qcolor(state->view_color);
            color.setAlpha(255);
            painter.fillRect(area.boundingRect(), color);
        }
        if (state->flags & B_WILL_DRAW) {
            // This cast holds because draw_tree() is started only by UpdateNow(), on views whose
            // surface is the window's state.
            WindowState* window = static_cast<WindowState*>(state->surface);
            window->image->update_region = area;
            BPoint offset = state->SurfaceOffset();
            QRect bounds = area.boundingRect();
            // Both rectangle types include their last pixel here, so only the offset is taken off:
            // pixels 30 to 49 with an offset of 20 become 10 to 29.
            BRect local(bounds.left() - offset.x, bounds.top() - offset.y,
                        bounds.right() - offset.x, bounds.bottom() - offset.y);
            view->Draw(local);
        }
    }
    // A copy, because Draw() may add or remove children, which would upset a loop over the live
    // list.
    std::vector<BView*> children = state->children;
    for (BView* child : children)
        draw_tree(child, region);
}

void WindowState::UpdateNow()
{
    QRegion region = image->invalid & QRegion(image->back.rect());
    // Emptied before drawing, so that whatever a Draw() invalidates is kept for the next pass
    // instead of being wiped after this one.
    image->invalid = QRegion();
    if (region.isEmpty())
        return;
    updating = true;
    std::vector<BView*> top = views;
    for (BView* view : top)
        draw_tree(view, region);
    updating = false;
    image->update_region = QRegion();
    image->flush_rect |= region.boundingRect();
    Flush();
}

void WindowState::Resize(int width, int height)
{
    // At least one pixel each way, since a QImage with a zero side is null and cannot be painted
    // on.
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    if (image->back.width() == width && image->back.height() == height)
        return;
    // Taken while the old image is still in place; going from 300 to 320 wide gives 20. The views
    // are laid out by this difference, not by the new size.
    float dx = float(width - image->back.width());
    float dy = float(height - image->back.height());
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(QColor(216, 216, 216));
    if (!image->back.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image->back);
    }
    // Replaced before the views are laid out, so that anything they invalidate is clipped to the
    // new size.
    image->back = resized;
    std::vector<BView*> top = views;
    for (BView* view : top)
        follow_parent_resize(view, dx, dy);
    image->invalid = QRegion();
    invalidate(*this, image->back.rect());
}

BView* WindowState::ViewAt(BPoint where) const
{
    const std::vector<BView*>* level = &views;
    BView* found = nullptr;
    BPoint local = where;
    while (true) {
        BView* hit = nullptr;
        // Searched from the back because later siblings are drawn over earlier ones. Each frame is
        // in its parent's coordinates, so the point is converted on every step down; the deepest
        // hit wins, or null when no top view contains the point.
        for (auto it = level->rbegin(); it != level->rend(); ++it) {
            ViewState* state = view_state(*it);
            if (state->hide_count == 0 && state->frame.Contains(local)) {
                hit = *it;
                break;
            }
        }
        if (hit == nullptr)
            return found;
        found = hit;
        local = hit->ConvertFromParent(local);
        level = &view_state(hit)->children;
    }
}

static BPoint to_local(BView* view, BPoint windowPoint)
{
    return windowPoint - view_state(view)->SurfaceOffset();
}

static void set_view_where(BMessage* message, BPoint local)
{
    // From here on "where" is in the view's coordinates, so the window position has to be read
    // first. The old "be:view_where" is removed because AddPoint() would append a second value
    // behind it.
    message->ReplacePoint("where", local);
    message->RemoveName("be:view_where");
    message->AddPoint("be:view_where", local);
}

void WindowState::RouteMouse(BMessage* message)
{
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        return;
    uint32 buttons = uint32(message->GetInt32("buttons", 0));
    BView* hit = ViewAt(where);
    BMessage draggedMessage;
    const BMessage* dragged = message->FindMessage("be:drag_message", &draggedMessage) == B_OK
                                  ? &draggedMessage
                                  : nullptr;
    switch (message->what) {
    case B_MOUSE_DOWN: {
        mouse_view = hit;
        mouse_view_inside = true;
        if (hit == nullptr)
            return;
        BPoint local = to_local(hit, where);
        set_view_where(message, local);
        hit->MouseDown(local);
        return;
    }
    case B_MOUSE_UP: {
        // The view that took the press also gets the release, wherever the pointer is by then. It
        // stays the target until the last button is up.
        BView* target = mouse_view ? mouse_view : hit;
        if (buttons == 0)
            mouse_view = nullptr;
        if (target == nullptr)
            return;
        BPoint local = to_local(target, where);
        set_view_where(message, local);
        target->MouseUp(local);
        return;
    }
    case B_MOUSE_MOVED: {
        if (mouse_view != nullptr && buttons != 0) {
            BView* target = mouse_view;
            BPoint local = to_local(target, where);
            bool inside = target->Bounds().Contains(local);
            // Compares this position with the previous one: leaving the view gives B_EXITED_VIEW
            // once, further moves outside give B_OUTSIDE_VIEW, and coming back gives
            // B_ENTERED_VIEW.
            uint32 transit = inside ? (mouse_view_inside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                    : (mouse_view_inside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
            mouse_view_inside = inside;
            moved_view = target;
            set_view_where(message, local);
            target->MouseMoved(local, transit, dragged);
            return;
        }
        // A move without buttons ends a hold whose release never arrived.
        if (buttons == 0)
            mouse_view = nullptr;
        // The old view hears that the pointer left before the new one hears that it entered.
        // Clearing moved_view also makes the test below answer B_ENTERED_VIEW for the new view.
        if (moved_view != nullptr && moved_view != hit) {
            BView* left = moved_view;
            moved_view = nullptr;
            left->MouseMoved(to_local(left, where), B_EXITED_VIEW, dragged);
        }
        if (hit != nullptr) {
            uint32 transit = moved_view == hit ? B_INSIDE_VIEW : B_ENTERED_VIEW;
            moved_view = hit;
            BPoint local = to_local(hit, where);
            set_view_where(message, local);
            hit->MouseMoved(local, transit, dragged);
        }
        return;
    }
    case B_MOUSE_WHEEL_CHANGED: {
        BView* target = hit ? hit : focus;
        if (target != nullptr)
            target->MessageReceived(message);
        else
            looper->MessageReceived(message);
        return;
    }
    default:
        return;
    }
}

// Shortcuts are written with B_COMMAND_KEY and fire with Ctrl.
static uint32 shortcut_modifiers(uint32 modifiers)
{
    // Folds Command into Control and drops the lock keys, so a shortcut stored with B_COMMAND_KEY
    // equals a pressed Ctrl, with Caps Lock on or off.
    uint32 result = modifiers & (B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY);
    if (modifiers & B_COMMAND_KEY)
        result |= B_CONTROL_KEY;
    return result;
}

bool WindowState::HandleShortcut(BMessage* message)
{
    // The window's own shortcuts come first, then the key menu bar, then the built-in Ctrl+Q and
    // Ctrl+W, so a window can take over either of those. The modifiers must match exactly:
    // Ctrl+Shift+Q does not quit.
    uint32 pressed = uint32(message->GetInt32("modifiers", 0));
    if ((pressed & (B_CONTROL_KEY | B_COMMAND_KEY)) == 0)
        return false;
    int32 raw = message->GetInt32("raw_char", 0);
    if (raw <= 0 || raw >= 128)
        return false;
    uint32 key = uint32(tolower(raw));
    uint32 wanted = shortcut_modifiers(pressed);
    for (const WindowShortcut& shortcut : shortcuts) {
        if (uint32(tolower(int(shortcut.key))) == key &&
            shortcut_modifiers(shortcut.modifiers | B_COMMAND_KEY) == wanted) {
            looper->PostMessage(shortcut.message, shortcut.target);
            return true;
        }
    }
    if (key_menu_bar != nullptr && g_menu_shortcut_hook != nullptr &&
        g_menu_shortcut_hook(key_menu_bar, key, wanted))
        return true;
    if (wanted == B_CONTROL_KEY && key == 'q') {
        if (be_app != nullptr)
            be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
    if (wanted == B_CONTROL_KEY && key == 'w' && !(flags & B_NOT_CLOSABLE)) {
        looper->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
    return false;
}

void WindowState::RouteKey(BMessage* message)
{
    // Only the key down is consumed by a shortcut; the matching key up still goes to the focus
    // view.
    if (message->what == B_KEY_DOWN && HandleShortcut(message))
        return;
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
        return;
    int32 length = int32(strlen(bytes));
    if (focus != nullptr) {
        if (message->what == B_KEY_DOWN)
            focus->KeyDown(bytes, length);
        else
            focus->KeyUp(bytes, length);
        return;
    }
    if (message->what != B_KEY_DOWN)
        return;
    if (bytes[0] == B_TAB)
        NavigateFocus((message->GetInt32("modifiers", 0) & B_SHIFT_KEY) == 0);
    else if (bytes[0] == B_ENTER)
        PressDefaultButton(nullptr);
}

static void collect_navigable(BView* view, std::vector<BView*>& list)
{
    ViewState* state = view_state(view);
    if (state->hide_count > 0)
        return;
    if (state->flags & B_NAVIGABLE)
        list.push_back(view);
    for (BView* child : state->children)
        collect_navigable(child, list);
}

void WindowState::NavigateFocus(bool forward)
{
    std::vector<BView*> list;
    for (BView* view : views)
        collect_navigable(view, list);
    if (list.empty())
        return;
    // A focus that is null or hidden is not in the list, so the walk starts at the first view, or
    // at the last when going backward. Otherwise it wraps: back from index 0 of 3 is (0 + 3 - 1) %
    // 3 = 2.
    auto position = std::find(list.begin(), list.end(), focus);
    size_t index;
    if (position == list.end())
        index = forward ? 0 : list.size() - 1;
    else if (forward)
        index = (size_t(position - list.begin()) + 1) % list.size();
    else
        index = (size_t(position - list.begin()) + list.size() - 1) % list.size();
    list[index]->MakeFocus(true);
}

void WindowState::PressDefaultButton(BView* from)
{
    if (default_button == nullptr || default_button == from)
        return;
    if (g_default_button_hook != nullptr)
        g_default_button_hook(default_button);
}

static bool contains_view(BView* root, BView* view)
{
    // A null view never enters the loop and answers false, so Forget() can pass its fields
    // unchecked.
    for (BView* up = view; up != nullptr; up = up->Parent()) {
        if (up == root)
            return true;
    }
    return false;
}

void WindowState::Forget(BView* view)
{
    // Everything that points at the view or below it is dropped. The parent links from those
    // descendants up to the view must still stand, or they would not be found. The focus is
    // cleared before MakeFocus(false), so the view losing it no longer finds itself there.
    if (contains_view(view, focus)) {
        BView* old = focus;
        focus = nullptr;
        old->MakeFocus(false);
    }
    if (contains_view(view, mouse_view))
        mouse_view = nullptr;
    if (contains_view(view, moved_view))
        moved_view = nullptr;
    if (contains_view(view, default_button))
        default_button = nullptr;
    if (contains_view(view, key_menu_bar))
        key_menu_bar = nullptr;
}

} // namespace BPrivate
