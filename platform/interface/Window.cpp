/*
 * Runs a top-level window as a looper: its thread takes messages and hands them to the tree of
 * views, while a native window shows the result. All data is held in a WindowState, whose port is
 * shared with the native side and has its own mutex. Requests go out through the port and native
 * calls; reports come back as messages, which DispatchMessage sorts, and those older than the
 * latest request are mostly dropped. Changed parts are redrawn by UpdateNow and sent to the native
 * window by Flush. A window is built, given its views, and then started by Show or Run.
 */
#include "Window.h"

#include <algorithm>
#include <cstring>

#include <Application.h>
#include <Message.h>
#include <View.h>

#include "NativeWindowJobs.h"
#include "QtBridge.h"
#include "ViewState.h"
#include "WindowRegistry.h"
#include "WindowState.h"

using namespace BPrivate;

B_REGISTER_ARCHIVABLE(BWindow);

// Declared early because Run and AddChild use it before its definition.
static bool needs_pulse(const std::vector<BView*>& views);

namespace {
// The public calls that change the window may come from any thread: they
// hold its (recursive) lock while they do, as the window thread does while
// it dispatches. Getters do not lock, so that a thread holding locks of its
// own can ask any window; they read the mirror or atomic fields.
class WindowLocker
{
public:
    // The const is cast away so that const methods such as Flush can lock as well. Lock can fail,
    // so callers that need the window ask IsLocked before they go on.
    explicit WindowLocker(const BWindow* window)
        : m_window(const_cast<BWindow*>(window)), m_locked(m_window->Lock())
    {
    }
    ~WindowLocker()
    {
        // Unlocks only what the constructor locked; an extra Unlock would upset the count of an
        // outer holder.
        if (m_locked)
            m_window->Unlock();
    }
    // A copy would unlock a second time for a single lock.
    WindowLocker(const WindowLocker&) = delete;
    WindowLocker& operator=(const WindowLocker&) = delete;
    bool IsLocked() const { return m_locked; }

private:
    // The order of these two fields matters: m_locked is initialized by a call through m_window.
    BWindow* m_window;
    bool m_locked;
};
} // namespace

// Splits the older single type into a look and a feel. Document and bordered windows differ from
// the default in look alone; modal and floating ones get a feel of their own. An unknown type ends
// as a normal titled window.
static void look_and_feel(window_type type, window_look* look, window_feel* feel)
{
    *feel = B_NORMAL_WINDOW_FEEL;
    switch (type) {
    case B_DOCUMENT_WINDOW:
        *look = B_DOCUMENT_WINDOW_LOOK;
        break;
    case B_MODAL_WINDOW:
        *look = B_MODAL_WINDOW_LOOK;
        *feel = B_MODAL_APP_WINDOW_FEEL;
        break;
    case B_FLOATING_WINDOW:
        *look = B_FLOATING_WINDOW_LOOK;
        *feel = B_FLOATING_APP_WINDOW_FEEL;
        break;
    case B_BORDERED_WINDOW:
        *look = B_BORDERED_WINDOW_LOOK;
        break;
    default:
        *look = B_TITLED_WINDOW_LOOK;
        break;
    }
}

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title, B_DISPLAY_PRIORITY)
{
    window_look look;
    window_feel feel;
    look_and_feel(type, &look, &feel);
    init_window(frame, title, look, feel, flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title, B_DISPLAY_PRIORITY)
{
    init_window(frame, title, look, feel, flags, workspace);
}

// Rebuilds a window from what Archive wrote. Each missing field keeps the default set here, so a
// null or empty archive still gives a window of 300 by 200 pixels at (100, 100).
BWindow::BWindow(BMessage* archive) : BLooper(archive)
{
    BRect frame(100, 100, 399, 299);
    window_look look = B_TITLED_WINDOW_LOOK;
    window_feel feel = B_NORMAL_WINDOW_FEEL;
    const char* title = nullptr;
    uint32 flags = 0;
    uint32 workspaces = B_CURRENT_WORKSPACE;
    if (archive != nullptr) {
        archive->FindRect("_frame", &frame);
        archive->FindString("_title", &title);
        int32 type;
        if (archive->FindInt32("_type", &type) == B_OK)
            look_and_feel(window_type(type), &look, &feel);
        // An explicit look or feel wins over the one derived from _type, which is why these are
        // read afterwards with the derived values as defaults.
        look = window_look(archive->GetInt32("_wlook", int32(look)));
        feel = window_feel(archive->GetInt32("_wfeel", int32(feel)));
        flags = uint32(archive->GetInt32("_flags", 0));
        workspaces = uint32(archive->GetInt32("_wspaces", int32(workspaces)));
    }
    // Without a stored title the looper's name, restored by the base class, is used.
    if (title == nullptr)
        title = Name();
    init_window(frame, title, look, feel, flags, workspaces);
    if (archive == nullptr)
        return;
    float limits[4];
    bool haveLimits = true;
    for (int32 i = 0; i < 4; i++)
        haveLimits = haveLimits && archive->FindFloat("_sizel", i, &limits[i]) == B_OK;
    // The limits are four entries under one name, in the order Archive adds them: least and
    // greatest width, then least and greatest height. Unless all four are found, none is applied.
    if (haveLimits)
        SetSizeLimits(limits[0], limits[1], limits[2], limits[3]);
    BMessage child;
    for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
        BArchivable* object = instantiate_object(&child);
        BView* view = dynamic_cast<BView*>(object);
        // An archived object that is not a view cannot join the window and is deleted at once, as
        // nobody else holds it. Deleting null, when nothing could be built, does nothing.
        if (view != nullptr)
            AddChild(view);
        else
            delete object;
    }
}

// The common part of all constructors. The state must come first, since nearly every other method
// reads m_window without a check.
void BWindow::init_window(BRect frame, const char* title, window_look look, window_feel feel,
                          uint32 flags, uint32 workspace)
{
    m_window = std::make_unique<WindowState>(this, this);
    WindowState* state = m_window.get();
    state->title = title ? title : "";
    state->look = look;
    state->feel = feel;
    state->flags = flags;
    state->workspaces = workspace;
    // An invalid frame keeps its left top corner and shrinks to one point, which makes an image of
    // 1 by 1 pixel below.
    if (!frame.IsValid())
        frame = BRect(frame.left, frame.top, frame.left, frame.top);
    // No native window exists yet to report anything else.
    state->port->frame = frame;
    // Rectangles are inclusive, so a frame with a width of 299 needs 300 pixels.
    state->NewImage(int(frame.Width()) + 1, int(frame.Height()) + 1);
    register_window(this);

    WindowLooks looks{
        state->title,     look, feel, flags, state->min_width, state->max_width, state->min_height,
        state->max_height};
    // The native side is given the shared port and a messenger, not the window pointer itself.
    std::shared_ptr<WindowPort> port = state->port;
    BMessenger target(this, this);
    create_native_window(port, target, looks, frame);
}

BWindow::~BWindow()
{
    unregister_window(this);
    // The deleting thread holds the lock (or the window never ran).
    std::vector<BView*> views = m_window->views;
    // The loop runs over a copy because remove_child takes each view out of the list. The views
    // belong to the window and are deleted with it, each after it has been detached.
    for (BView* view : views) {
        remove_child(view);
        delete view;
    }
    destroy_native_window(m_window->port);
}

BArchivable* BWindow::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BWindow"))
        return nullptr;
    return new BWindow(archive);
}

// Writes the fields the archive constructor reads. The window's subset, shortcuts and pulse rate
// are not among them.
status_t BWindow::Archive(BMessage* archive, bool deep) const
{
    status_t result = BLooper::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // The class entry is replaced, so the archive instantiates a plain BWindow unless a derived
    // class writes its own name afterwards.
    archive->RemoveName("class");
    archive->AddString("class", "BWindow");
    archive->AddRect("_frame", Frame());
    archive->AddString("_title", Title());
    archive->AddInt32("_wlook", int32(m_window->look));
    archive->AddInt32("_wfeel", int32(m_window->feel));
    archive->AddInt32("_flags", int32(m_window->flags));
    archive->AddInt32("_wspaces", int32(m_window->workspaces));
    archive->AddFloat("_sizel", m_window->min_width);
    archive->AddFloat("_sizel", m_window->max_width);
    archive->AddFloat("_sizel", m_window->min_height);
    archive->AddFloat("_sizel", m_window->max_height);
    // A child that cannot be archived is left out, and the call still returns B_OK.
    if (deep) {
        for (BView* view : m_window->views) {
            BMessage child;
            if (view->Archive(&child, true) == B_OK)
                archive->AddMessage("_views", &child);
        }
    }
    return B_OK;
}

// The native window is hidden first because BLooper::Quit may delete this object; nothing here may
// use a member after it.
void BWindow::Quit()
{
    hide_native_window(m_window->port);
    BLooper::Quit();
}

thread_id BWindow::Run()
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return B_BAD_VALUE;
    // Set before the thread starts, and under the lock, so that a view added from the first
    // message on finds the window running.
    m_window->running = true;
    thread_id thread = BLooper::Run();
    if (thread >= 0)
        set_window_thread(this, thread);
    // AddChild starts the pulse only in a running window, so views added earlier are caught up
    // with here.
    if (thread >= 0 && needs_pulse(m_window->views))
        m_window->StartPulse();
    return thread;
}

bool BWindow::QuitRequested()
{
    return true;
}

// A child that already has a parent or a window is ignored and must be removed from there first.
// The surface is set before the hooks run, so AttachedToWindow can already use the window and
// draw.
void BWindow::AddChild(BView* child, BView* before)
{
    WindowLocker locker(this);
    if (!locker.IsLocked() || child == nullptr || child->Parent() != nullptr ||
        child->Window() != nullptr)
        return;
    std::vector<BView*>& views = m_window->views;
    // If before is null or not a direct child, find gives the end and the new view is appended.
    views.insert(std::find(views.begin(), views.end(), before), child);
    set_view_surface(child, m_window.get(), this, nullptr);
    attach_view_tree(child);
    child->Invalidate();
    if (m_window->running && needs_pulse({child}))
        m_window->StartPulse();
}

bool BWindow::RemoveChild(BView* child)
{
    WindowLocker locker(this);
    return locker.IsLocked() && remove_child(child);
}

// Does the work without locking, for RemoveChild and for the destructor. The view is not deleted;
// it belongs to the caller again.
bool BWindow::remove_child(BView* child)
{
    std::vector<BView*>& views = m_window->views;
    auto position = std::find(views.begin(), views.end(), child);
    if (position == views.end())
        return false;
    // The hooks run while the view still has its window and surface, so they can use both for the
    // last time.
    detach_view_tree(child);
    m_window->Forget(child);
    BRect frame = child->Frame();
    // Searched anew, because the hooks may have changed the list and made the earlier position
    // invalid.
    views.erase(std::find(views.begin(), views.end(), child));
    set_view_surface(child, nullptr, nullptr, nullptr);
    child->SetNextHandler(nullptr);
    // What lay under the view must be drawn again. The frame was read after the hooks, in case
    // they moved the view.
    m_window->InvalidateFrame(frame);
    return true;
}

int32 BWindow::CountChildren() const
{
    return int32(m_window->views.size());
}

// An index out of range gives null, so a caller can count up until null comes back.
BView* BWindow::ChildAt(int32 index) const
{
    if (index < 0 || index >= int32(m_window->views.size()))
        return nullptr;
    return m_window->views[size_t(index)];
}

// Searches depth first in child order, so of several views with the same name the first one met is
// returned.
BView* BWindow::FindView(const char* name) const
{
    for (BView* view : m_window->views) {
        if (BView* found = view->FindView(name))
            return found;
    }
    return nullptr;
}

BView* BWindow::FindView(BPoint where) const
{
    return m_window->ViewAt(where);
}

BView* BWindow::CurrentFocus() const
{
    return m_window->focus;
}

BView* BWindow::LastMouseMovedView() const
{
    return m_window->moved_view;
}

// Gives null for a handler that is no view, the window itself included; the callers then fall back
// to other handling.
static BView* view_target(BHandler* handler)
{
    return dynamic_cast<BView*>(handler);
}

// Looks through the whole tree, since a view deep inside may want pulses while its parents do not.
static bool needs_pulse(const std::vector<BView*>& views)
{
    for (BView* view : views) {
        if ((view->Flags() & B_PULSE_NEEDED) || needs_pulse(view_state(view)->children))
            return true;
    }
    return false;
}

// Every view of the window hears of its activation, parents first.
static void tell_activated(const std::vector<BView*>& views, bool active)
{
    // The hooks may add or remove views, which would break a loop over the live list.
    std::vector<BView*> copy = views;
    for (BView* view : copy) {
        view->WindowActivated(active);
        tell_activated(view_state(view)->children, active);
    }
}

// Children are visited even when their parent has not asked for pulses; the flag counts for one
// view alone.
static void pulse_views(const std::vector<BView*>& views)
{
    std::vector<BView*> copy = views;
    for (BView* view : copy) {
        if (view->Flags() & B_PULSE_NEEDED)
            view->Pulse();
        pulse_views(view_state(view)->children);
    }
}

// Sorts by message code before looking at the handler. Window events are turned into hook calls
// here, mouse and key events are routed to views, and whatever is left takes the usual looper
// path. Afterwards the drawing is flushed once for the whole message.
void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    WindowState* state = m_window.get();
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
    case B_MOUSE_WHEEL_CHANGED:
        dispatch_mouse(message, handler);
        break;
    case B_KEY_DOWN:
    case B_KEY_UP:
        dispatch_key(message, handler);
        break;
    case B_WINDOW_RESIZED:
        window_resized(message);
        break;
    case B_WINDOW_MOVED:
        window_moved(message);
        break;
    case B_WINDOW_ACTIVATED: {
        bool active = message->GetBool("active", false);
        // The window's own hook runs before those of its views.
        WindowActivated(active);
        tell_activated(state->views, active);
        break;
    }
    case B_PULSE:
        // A pulse aimed at the window is spread over the views that asked for it; one aimed at
        // another handler is delivered as an ordinary message.
        if (handler == this)
            pulse_views(state->views);
        else
            BLooper::DispatchMessage(message, handler);
        break;
    case B_MINIMIZE:
        Minimize(message->GetBool("minimize", true));
        break;
    case B_ZOOM:
        Zoom();
        break;
    case B_VIEW_RESIZED:
        view_resized(message, handler);
        break;
    case B_VIEW_MOVED:
        view_moved(message, handler);
        break;
    case B_WINDOW_UPDATE_COMMAND:
        // Cleared before the drawing, so that a view which invalidates or enables updates while it
        // draws can have a new update posted.
        state->update_posted = false;
        state->UpdateNow();
        break;
    case B_WINDOW_SYNC_COMMAND:
        sync(message);
        break;
    default:
        dispatch_other(message, handler);
        break;
    }
    // What the message drew reaches the screen now.
    if (m_window != nullptr)
        state->Flush();
}

// A message for the window itself is still to be routed to the view concerned. One sent straight
// to a view skips the routing, and its point is passed to the hook unconverted. Wheel messages
// have no hook here and end in MessageReceived.
void BWindow::dispatch_mouse(BMessage* message, BHandler* handler)
{
    if (handler == this) {
        m_window->RouteMouse(message);
    } else if (BView* view = view_target(handler)) {
        BPoint where;
        message->FindPoint("where", &where);
        if (message->what == B_MOUSE_DOWN)
            view->MouseDown(where);
        else if (message->what == B_MOUSE_UP)
            view->MouseUp(where);
        else if (message->what == B_MOUSE_MOVED)
            view->MouseMoved(where, B_INSIDE_VIEW, nullptr);
        else
            view->MessageReceived(message);
    } else {
        BLooper::DispatchMessage(message, handler);
    }
}

// Keys for the window and for the focus view take the same way through RouteKey. Any other view is
// called directly, with an empty string when the message carries no bytes.
void BWindow::dispatch_key(BMessage* message, BHandler* handler)
{
    WindowState* state = m_window.get();
    if (handler == this || handler == state->focus) {
        state->RouteKey(message);
    } else if (BView* view = view_target(handler)) {
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        if (message->what == B_KEY_DOWN)
            view->KeyDown(bytes, int32(strlen(bytes)));
        else
            view->KeyUp(bytes, int32(strlen(bytes)));
    } else {
        BLooper::DispatchMessage(message, handler);
    }
}

// Takes over a size reported by the native window. If the latest request has number 5, a report
// numbered 4 is dropped, as it would undo that request.
void BWindow::window_resized(BMessage* message)
{
    WindowState* state = m_window.get();
    // A report from before the latest size asked for is stale.
    if (message->GetInt32("be:generation", 0) < state->port->Requested())
        return;
    float width = message->GetFloat("width", Bounds().Width());
    float height = message->GetFloat("height", Bounds().Height());
    SurfacePixels pixels = state->Pixels();
    // Compared in whole pixels: a reported width of 299 fits an image 300 wide. When both sides
    // fit, neither the image nor the hook is touched.
    if (int(width) + 1 != pixels.width || int(height) + 1 != pixels.height) {
        state->Resize(int(width) + 1, int(height) + 1);
        FrameResized(width, height);
    }
}

void BWindow::window_moved(BMessage* message)
{
    // A report from before the latest request counts only where it agrees
    // with it (the request changed the size alone).
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        return;
    // With an unanswered request the old report passes only if its point equals the present
    // frame's corner.
    if (message->GetInt32("be:generation", 0) < m_window->port->Requested() &&
        where != Frame().LeftTop())
        return;
    FrameMoved(where);
}

void BWindow::view_resized(BMessage* message, BHandler* handler)
{
    if (BView* view = view_target(handler)) {
        view->FrameResized(message->GetFloat("width", view->Bounds().Width()),
                           message->GetFloat("height", view->Bounds().Height()));
    }
}

// Without a point in the message the view's present corner is reported.
void BWindow::view_moved(BMessage* message, BHandler* handler)
{
    if (BView* view = view_target(handler)) {
        BPoint where = view->Frame().LeftTop();
        message->FindPoint("where", &where);
        view->FrameMoved(where);
    }
}

// Pending drawing is done and flushed before the answer goes out, so the sender learns that it has
// happened. The idle field says whether the queue was empty at that moment.
void BWindow::sync(BMessage* message)
{
    m_window->UpdateNow();
    m_window->Flush();
    BMessage reply(B_WINDOW_SYNC_COMMAND);
    reply.AddBool("idle", !IsMessageWaiting());
    message->SendReply(&reply);
}

void BWindow::dispatch_other(BMessage* message, BHandler* handler)
{
    // A message dropped on the window goes to the view under the drop.
    if (handler == this && message->HasPoint("_drop_point_")) {
        BPoint where;
        message->FindPoint("where", &where);
        // Where no view lies under the drop point, the message goes on to the window like any
        // other.
        if (BView* view = m_window->ViewAt(where)) {
            view->MessageReceived(message);
            return;
        }
    }
    BLooper::DispatchMessage(message, handler);
}

void BWindow::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

// Hooks for derived classes; the window does nothing of its own in them.
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WorkspacesChanged(uint32, uint32) {}
void BWindow::WorkspaceActivated(int32, bool) {}
void BWindow::ScreenChanged(BRect, color_space) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}
void BWindow::WindowActivated(bool) {}

void BWindow::Minimize(bool minimize)
{
    WindowLocker locker(this);
    {
        // IsMinimized reads this flag under the port's mutex and without the window lock. The
        // inner block releases the mutex before the native call, which therefore does not run with
        // it held.
        std::lock_guard<std::mutex> lock(m_window->port->mutex);
        m_window->port->minimized = minimize;
    }
    minimize_native_window(m_window->port, minimize);
}

// The suggested place and size are not used; the native window picks its own.
void BWindow::Zoom(BPoint, float, float)
{
    zoom_native_window(m_window->port);
}

void BWindow::Zoom()
{
    BRect frame = Frame();
    Zoom(frame.LeftTop(), frame.Width(), frame.Height());
}

void BWindow::SetZoomLimits(float, float) {}

void BWindow::Show()
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return;
    // A window shown is built: its messages may come.
    ReleaseDispatch();
    // Calls to Hide and Show are counted: after two Hide calls the first Show leaves the window
    // hidden and the second brings it back.
    m_window->hide_count--;
    if (m_window->hide_count == 0) {
        {
            std::lock_guard<std::mutex> lock(m_window->port->mutex);
            m_window->port->shown = true;
        }
        // A window with B_AVOID_FOCUS comes up without taking the focus from the present one.
        bool activate = !(m_window->flags & B_AVOID_FOCUS);
        show_native_window(m_window->port, activate);
        m_window->InvalidateAll();
    }
    // The first Show also starts the looper's thread. Run locks again, which works because the
    // lock is recursive.
    if (!m_window->running)
        Run();
}

void BWindow::Hide()
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return;
    m_window->hide_count++;
    // Only the step from 0 to 1 hides the native window; further calls just raise the count.
    if (m_window->hide_count == 1) {
        {
            std::lock_guard<std::mutex> lock(m_window->port->mutex);
            m_window->port->shown = false;
        }
        hide_native_window(m_window->port);
    }
}

bool BWindow::IsHidden() const
{
    std::lock_guard<std::mutex> lock(m_window->port->mutex);
    return !m_window->port->shown;
}

bool BWindow::IsMinimized() const
{
    std::lock_guard<std::mutex> lock(m_window->port->mutex);
    return m_window->port->minimized;
}

// Passes the wish on without setting the port's active flag, so IsActive does not change through
// this method's own doing.
void BWindow::Activate(bool active)
{
    activate_native_window(m_window->port, active);
}

bool BWindow::IsActive() const
{
    std::lock_guard<std::mutex> lock(m_window->port->mutex);
    return m_window->port->active;
}

bool BWindow::IsFront() const
{
    return IsActive();
}

// Stores the limits, passes them on, and then brings the present size within them. The fields are
// set before PushFlags because that takes no arguments and can see only the state.
void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return;
    m_window->min_width = minWidth;
    m_window->max_width = maxWidth;
    m_window->min_height = minHeight;
    m_window->max_height = maxHeight;
    m_window->PushFlags();
    BRect frame = Frame();
    // std::clamp is undefined when its upper bound is below the lower one, so the upper bound is
    // raised if needed. With a minimum of 200 and a maximum of 100 the width becomes 200.
    float width = std::clamp(frame.Width(), minWidth, std::max(minWidth, maxWidth));
    float height = std::clamp(frame.Height(), minHeight, std::max(minHeight, maxHeight));
    if (width != frame.Width() || height != frame.Height())
        ResizeTo(width, height);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const
{
    if (minWidth)
        *minWidth = m_window->min_width;
    if (maxWidth)
        *maxWidth = m_window->max_width;
    if (minHeight)
        *minHeight = m_window->min_height;
    if (maxHeight)
        *maxHeight = m_window->max_height;
}

// The lock spans both the reading of the frame and the move, so that another thread's locked move
// cannot come between them.
void BWindow::MoveBy(float dx, float dy)
{
    WindowLocker locker(this);
    BRect frame = Frame();
    MoveTo(frame.left + dx, frame.top + dy);
}

void BWindow::MoveTo(BPoint point)
{
    MoveTo(point.x, point.y);
}

void BWindow::MoveTo(float x, float y)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return;
    BRect frame = Frame();
    // Asking for the present place sends no request.
    if (frame.left == x && frame.top == y)
        return;
    frame.OffsetTo(x, y);
    m_window->RequestFrame(frame);
}

void BWindow::ResizeBy(float dx, float dy)
{
    WindowLocker locker(this);
    BRect frame = Frame();
    ResizeTo(frame.Width() + dx, frame.Height() + dy);
}

void BWindow::ResizeTo(float width, float height)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return;
    // The limits hold for sizes set by the program too, and the least size wins over a smaller
    // greatest one. The equality test below comes after this, so a size that is clamped back to
    // the present one does nothing.
    width =
        std::clamp(width, m_window->min_width, std::max(m_window->min_width, m_window->max_width));
    height = std::clamp(height, m_window->min_height,
                        std::max(m_window->min_height, m_window->max_height));
    BRect frame = Frame();
    if (frame.Width() == width && frame.Height() == height)
        return;
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    m_window->RequestFrame(frame);
    // The views follow now; the native window's own resize report, coming
    // later with the same size, then changes nothing.
    m_window->Resize(int(width) + 1, int(height) + 1);
}

// Half of the free space goes on each side: a screen width of 1919 and a frame width of 399 put
// the left edge 760 from the screen's. A window larger than the screen sticks out equally on both
// sides.
void BWindow::CenterOnScreen()
{
    WindowLocker locker(this);
    BRect screen = BPrivate::screen_frame();
    BRect frame = Frame();
    MoveTo(screen.left + (screen.Width() - frame.Width()) / 2,
           screen.top + (screen.Height() - frame.Height()) / 2);
}

// Read from the port, which holds the requested or reported frame, so no native call is needed.
BRect BWindow::Frame() const
{
    return m_window->port->Frame();
}

BRect BWindow::Bounds() const
{
    BRect frame = Frame();
    return BRect(0, 0, frame.Width(), frame.Height());
}

// The pointer leads into the stored string and is good only until the next SetTitle or the end of
// the window.
const char* BWindow::Title() const
{
    return m_window->title.c_str();
}

void BWindow::SetTitle(const char* title)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return;
    m_window->title = title ? title : "";
    set_native_window_title(m_window->port, m_window->title);
}

window_look BWindow::Look() const
{
    return m_window->look;
}

status_t BWindow::SetLook(window_look look)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return B_BAD_VALUE;
    m_window->look = look;
    m_window->PushFlags();
    return B_OK;
}

window_feel BWindow::Feel() const
{
    return m_window->feel;
}

status_t BWindow::SetFeel(window_feel feel)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return B_BAD_VALUE;
    m_window->feel = feel;
    m_window->PushFlags();
    return B_OK;
}

uint32 BWindow::Flags() const
{
    return m_window->flags;
}

status_t BWindow::SetFlags(uint32 flags)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return B_BAD_VALUE;
    m_window->flags = flags;
    m_window->PushFlags();
    return B_OK;
}

// Worked out from the look alone, so SetLook changes the answer and SetFeel does not. Looks that
// no case names give B_UNTYPED_WINDOW.
window_type BWindow::Type() const
{
    switch (m_window->look) {
    case B_DOCUMENT_WINDOW_LOOK:
        return B_DOCUMENT_WINDOW;
    case B_MODAL_WINDOW_LOOK:
        return B_MODAL_WINDOW;
    case B_FLOATING_WINDOW_LOOK:
        return B_FLOATING_WINDOW;
    case B_BORDERED_WINDOW_LOOK:
        return B_BORDERED_WINDOW;
    case B_TITLED_WINDOW_LOOK:
        return B_TITLED_WINDOW;
    default:
        return B_UNTYPED_WINDOW;
    }
}

// Replaces look and feel together, including any set one by one before.
status_t BWindow::SetType(window_type type)
{
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return B_BAD_VALUE;
    window_look look;
    window_feel feel;
    look_and_feel(type, &look, &feel);
    m_window->look = look;
    m_window->feel = feel;
    m_window->PushFlags();
    return B_OK;
}

bool BWindow::IsModal() const
{
    return m_window->feel == B_MODAL_APP_WINDOW_FEEL ||
           m_window->feel == B_MODAL_SUBSET_WINDOW_FEEL ||
           m_window->feel == B_MODAL_ALL_WINDOW_FEEL;
}

bool BWindow::IsFloating() const
{
    return m_window->feel == B_FLOATING_APP_WINDOW_FEEL ||
           m_window->feel == B_FLOATING_SUBSET_WINDOW_FEEL ||
           m_window->feel == B_FLOATING_ALL_WINDOW_FEEL;
}

uint32 BWindow::Workspaces() const
{
    return m_window->workspaces;
}

void BWindow::SetWorkspaces(uint32 workspaces)
{
    WindowLocker locker(this);
    m_window->workspaces = workspaces;
}

status_t BWindow::AddToSubset(BWindow* window)
{
    if (window == nullptr || window == this)
        return B_BAD_VALUE;
    WindowLocker locker(this);
    if (!locker.IsLocked())
        return B_BAD_VALUE;
    std::vector<BWindow*>& subset = m_window->subset;
    // A window is listed once however often it is added; the stacking order below is set again
    // each time.
    if (std::find(subset.begin(), subset.end(), window) == subset.end())
        subset.push_back(window);
    // The window that floats or is modal stays above the other one.
    BWindow* above = this;
    BWindow* below = window;
    // This window goes above unless it is an ordinary one and the other floats or is modal. So a
    // document window that adds a floating palette still ends below the palette.
    if (!IsFloating() && !IsModal() && (window->IsFloating() || window->IsModal()))
        std::swap(above, below);
    std::shared_ptr<WindowPort> upper = above->m_window->port;
    std::shared_ptr<WindowPort> lower = below->m_window->port;
    set_native_subset_parent(upper, lower);
    return B_OK;
}

status_t BWindow::RemoveFromSubset(BWindow* window)
{
    WindowLocker locker(this);
    std::vector<BWindow*>& subset = m_window->subset;
    auto position = std::find(subset.begin(), subset.end(), window);
    if (position == subset.end())
        return B_BAD_VALUE;
    subset.erase(position);
    return B_OK;
}

void BWindow::UpdateIfNeeded()
{
    // Drawing belongs to the window's own thread; a call from any other returns without doing
    // anything.
    if (find_thread(nullptr) != Thread())
        return;
    m_window->UpdateNow();
    m_window->Flush();
}

bool BWindow::NeedsUpdate() const
{
    return m_window->HasInvalid();
}

// Calls nest: updates come back when EnableUpdates has been called as many times.
void BWindow::DisableUpdates()
{
    WindowLocker locker(this);
    m_window->updates_disabled++;
}

void BWindow::EnableUpdates()
{
    WindowLocker locker(this);
    // Surplus calls do not push the counter below 0. The last matching call posts an update if
    // something is waiting and none is posted yet, so the drawing happens in the window's thread
    // and not in the caller's.
    if (m_window->updates_disabled > 0 && --m_window->updates_disabled == 0 &&
        m_window->HasInvalid() && !m_window->update_posted) {
        m_window->update_posted = true;
        const_cast<BWindow*>(this)->PostMessage(B_WINDOW_UPDATE_COMMAND, this);
    }
}

// Shares the counter with DisableUpdates, so the two kinds of pairs may be nested in each other.
void BWindow::BeginViewTransaction()
{
    DisableUpdates();
}

void BWindow::EndViewTransaction()
{
    EnableUpdates();
}

void BWindow::Flush() const
{
    WindowLocker locker(this);
    m_window->Flush();
}

void BWindow::Sync() const
{
    {
        // The inner block gives up this method's lock before the wait for the Qt side; the empty
        // call there serves for nothing but the waiting.
        WindowLocker locker(this);
        m_window->Flush();
    }
    // The Qt side never waits for a window, so waiting for it is safe even
    // with this window locked.
    qt_call([] {});
}

BMenuBar* BWindow::KeyMenuBar() const
{
    return key_menu_bar_of(m_window->key_menu_bar);
}

void BWindow::SetKeyMenuBar(BMenuBar* bar)
{
    WindowLocker locker(this);
    m_window->key_menu_bar = menu_bar_view(bar);
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
    AddShortcut(key, modifiers, message, this);
}

// The window takes over the message, which RemoveShortcut deletes later; the caller must not
// delete or reuse it. The target is kept as a bare pointer and has to outlive the shortcut.
void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
    WindowLocker locker(this);
    if (message == nullptr || !locker.IsLocked())
        return;
    // An older shortcut for the same combination is replaced, so there is at most one for each.
    RemoveShortcut(key, modifiers);
    m_window->shortcuts.push_back({key, modifiers, message, target});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
    WindowLocker locker(this);
    std::vector<WindowShortcut>& shortcuts = m_window->shortcuts;
    for (auto it = shortcuts.begin(); it != shortcuts.end(); ++it) {
        // The modifiers must match exactly. The message is deleted while the iterator is still
        // valid, and the loop ends after the erase, which makes it invalid.
        if (it->key == key && it->modifiers == modifiers) {
            delete it->message;
            shortcuts.erase(it);
            return;
        }
    }
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
    for (const WindowShortcut& shortcut : m_window->shortcuts) {
        if (shortcut.key == key && shortcut.modifiers == modifiers)
            return true;
    }
    return false;
}

void BWindow::SetPulseRate(bigtime_t rate)
{
    WindowLocker locker(this);
    m_window->pulse_rate->store(rate);
    // A rate of 0 or less starts no pulse. For a window not yet running the rate is just stored,
    // and Run looks at the views later.
    if (rate > 0 && m_window->running)
        m_window->StartPulse();
}

bigtime_t BWindow::PulseRate() const
{
    return m_window->pulse_rate->load();
}

// Window coordinates count from the frame's left top corner: with the frame at (100, 50), the
// point (10, 20) is (110, 70) on the screen.
BPoint BWindow::ConvertToScreen(BPoint point) const
{
    return point + Frame().LeftTop();
}

// The point is changed in place and must not be null; the same goes for the other pointer forms
// below.
void BWindow::ConvertToScreen(BPoint* point) const
{
    *point = ConvertToScreen(*point);
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
    BPoint origin = Frame().LeftTop();
    return rect.OffsetByCopy(origin.x, origin.y);
}

void BWindow::ConvertToScreen(BRect* rect) const
{
    *rect = ConvertToScreen(*rect);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
    return point - Frame().LeftTop();
}

void BWindow::ConvertFromScreen(BPoint* point) const
{
    *point = ConvertFromScreen(*point);
}

// Moves the rectangle by the negated corner, which undoes ConvertToScreen as long as the window
// has not moved in between. Its size stays the same.
BRect BWindow::ConvertFromScreen(BRect rect) const
{
    BPoint origin = Frame().LeftTop();
    return rect.OffsetByCopy(-origin.x, -origin.y);
}

void BWindow::ConvertFromScreen(BRect* rect) const
{
    *rect = ConvertFromScreen(*rect);
}
