/*
 * Keeps a tree of views, their geometry and their link to a window, with the mutable state held in
 * the ViewState behind m_view. Structural calls go through AddChild and RemoveChild, which link or
 * unlink a child and hand its subtree the surface, window and bitmap of its new place. Geometry
 * and visibility changes update the state first and then, if there is a window, ask the parent or
 * the ViewHost to repaint the affected area. Coordinate conversions are plain offsets built from a
 * frame's left-top and the scroll origin. A view without a window can still be arranged, resized
 * and archived, but it repaints nothing and posts no frame messages.
 */
#include "View.h"

#include <algorithm>
#include <cstring>

#include "PointerState.h"
#include "ViewHost.h"
#include "ViewState.h"
#include <Bitmap.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

using namespace BPrivate;

B_REGISTER_ARCHIVABLE(BView);

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), m_view(std::make_unique<ViewState>(this))
{
    m_view->frame = frame;
    m_view->resizing_mode = resizingMode;
    m_view->flags = flags;
    m_view->SetFont(*be_plain_font);
}

BView::BView(BMessage* archive) : BHandler(archive), m_view(std::make_unique<ViewState>(this))
{
    m_view->SetFont(*be_plain_font);
    if (archive == nullptr)
        return;
    archive->FindRect("_frame", &m_view->frame);
    // A missing field falls back to a default: no following of the parent's size here, and no
    // flags on the next line.
    m_view->resizing_mode = uint32(archive->GetInt32("_resize_mode", int32(B_FOLLOW_NONE)));
    m_view->flags = uint32(archive->GetInt32("_flags", 0));
    archive->FindColor("_vcol", &m_view->view_color);
    archive->FindColor("_hcol", &m_view->graphics.high);
    archive->FindColor("_lcol", &m_view->graphics.low);
    // The archive holds only a yes or no, so the nesting depth is lost. A view hidden twice and
    // then archived comes back with a count of 1, and a single Show() reveals it.
    if (archive->GetBool("_hidden", false))
        m_view->hide_count = 1;
    BMessage child;
    // Entries are read by index until the first failure. AddChild appends, so the children keep
    // their archived order.
    for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
        BArchivable* object = instantiate_object(&child);
        // An archived object that is not a view is deleted below, since nothing else owns it. If
        // nothing could be instantiated, both pointers are null and the delete does nothing.
        BView* view = dynamic_cast<BView*>(object);
        if (view != nullptr)
            AddChild(view);
        else
            delete object;
    }
}

// The derived part of the object is already destroyed here, so virtual calls on this view reach
// BView's own versions and no longer a subclass's.
BView::~BView()
{
    // A view still attached is taken out first; children die with it.
    if (m_view->parent != nullptr)
        m_view->parent->RemoveChild(this);
    else if (m_view->window != nullptr)
        m_view->host->RemoveTopView(this);
    else if (m_view->bitmap != nullptr)
        m_view->bitmap->RemoveChild(this);
    // RemoveChild erases from the live list, which would break iteration over it, so the loop
    // walks a copy. Unlinking before the delete also means the child's own destructor finds no
    // parent to detach from.
    std::vector<BView*> children = m_view->children;
    for (BView* child : children) {
        RemoveChild(child);
        delete child;
    }
}

BArchivable* BView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BView"))
        return nullptr;
    return new BView(archive);
}

status_t BView::Archive(BMessage* archive, bool deep) const
{
    status_t result = BHandler::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // BMessage appends when a name already exists, so any class entry left by the base call is
    // removed first. Otherwise "BView" would become a second value instead of the first.
    archive->RemoveName("class");
    archive->AddString("class", "BView");
    archive->AddRect("_frame", m_view->frame);
    archive->AddInt32("_resize_mode", int32(m_view->resizing_mode));
    archive->AddInt32("_flags", int32(m_view->flags));
    archive->AddColor("_vcol", m_view->view_color);
    archive->AddColor("_hcol", m_view->graphics.high);
    archive->AddColor("_lcol", m_view->graphics.low);
    if (m_view->hide_count > 0)
        archive->AddBool("_hidden", true);
    if (deep) {
        for (BView* child : m_view->children) {
            BMessage childArchive;
            // A child that fails to archive is left out, and the result is still B_OK.
            if (child->Archive(&childArchive, true) == B_OK)
                archive->AddMessage("_views", &childArchive);
        }
    }
    return B_OK;
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::DrawAfterChildren(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}
void BView::Pulse() {}
void BView::TargetedByScrollView(BScrollView*) {}

void BView::KeyDown(const char* bytes, int32 numBytes)
{
    // The length check protects the read of bytes[0], and the window check protects the use of the
    // host.
    if (numBytes < 1 || m_view->window == nullptr)
        return;
    ViewHost* window = m_view->host;
    if (bytes[0] == B_TAB) {
        // The argument is true for a plain Tab and false when Shift is held.
        window->NavigateFocus((modifiers() & B_SHIFT_KEY) == 0);
    } else if (bytes[0] == B_ENTER) {
        window->PressDefaultButton(this);
    }
}

void BView::MessageReceived(BMessage* message)
{
    // The wheel scrolls a view with scroll bars; others pass it up.
    if (message->what == B_MOUSE_WHEEL_CHANGED && scroll_by_wheel(this, message))
        return;
    BHandler::MessageReceived(message);
}

void BView::MakeFocus(bool focus)
{
    if (m_view->window == nullptr)
        return;
    ViewHost* window = m_view->host;
    if (focus) {
        if (window->Focus() == this)
            return;
        BView* previous = window->Focus();
        // The new focus is recorded before the previous view is told. The previous view's
        // MakeFocus(false) then no longer finds itself as the focus and leaves the host alone; in
        // the opposite order it would first clear the focus to null. The call is still made so
        // that an override can react to the loss.
        window->SetFocus(this);
        if (previous != nullptr)
            previous->MakeFocus(false);
    } else if (window->Focus() == this) {
        window->SetFocus(nullptr);
    }
}

bool BView::IsFocus() const
{
    return m_view->window != nullptr && m_view->host->Focus() == this;
}

// The default preference is the current size, so ResizeToPreferred changes nothing for a valid
// frame unless a subclass overrides this. Either pointer may be null.
void BView::GetPreferredSize(float* width, float* height)
{
    if (width)
        *width = m_view->frame.Width();
    if (height)
        *height = m_view->frame.Height();
}

void BView::ResizeToPreferred()
{
    // These have no initial value, so an override of GetPreferredSize must set both.
    float width, height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::SetFlags(uint32 flags)
{
    m_view->flags = flags;
}

uint32 BView::Flags() const
{
    return m_view->flags;
}

void BView::SetResizingMode(uint32 mode)
{
    m_view->resizing_mode = mode;
}

uint32 BView::ResizingMode() const
{
    return m_view->resizing_mode;
}

// Undoes one Hide(). Calls nest: after two Hide() calls the first Show() leaves the count at 1 and
// the view stays hidden. An extra Show() is ignored, so the count does not drop below zero here.
void BView::Show()
{
    if (m_view->hide_count <= 0)
        return;
    m_view->hide_count--;
    if (m_view->hide_count == 0 && m_view->window != nullptr) {
        // The frame is in the parent's coordinates, so the parent is the one to invalidate it. A
        // top view has no parent and goes through the host.
        BRect frame = m_view->frame;
        if (m_view->parent != nullptr)
            m_view->parent->Invalidate(frame);
        else
            m_view->host->InvalidateFrame(frame);
    }
}

void BView::Hide()
{
    m_view->hide_count++;
    // Only the step from 0 to 1 changes what is on screen; deeper nesting just counts.
    if (m_view->hide_count == 1 && m_view->window != nullptr) {
        ViewHost* window = m_view->host;
        BView* focus = window->Focus();
        // Keyboard input should not stay with something unseen. The focus is given up when it is
        // this view, or when the focused view's state reports that it is not visible. The count is
        // already raised by the time this is asked.
        if (focus != nullptr && IsHidden(nullptr) &&
            (focus == this || view_state(focus)->IsVisible() == false))
            focus->MakeFocus(false);
        BRect frame = m_view->frame;
        if (m_view->parent != nullptr)
            m_view->parent->Invalidate(frame);
        else
            window->InvalidateFrame(frame);
    }
}

bool BView::IsHidden() const
{
    // One hidden ancestor is enough to hide a view. The walk relies on view_state giving null for
    // a null parent, which ends the loop.
    for (const ViewState* state = m_view.get(); state; state = view_state(state->parent)) {
        if (state->hide_count > 0)
            return true;
    }
    if (m_view->window != nullptr)
        return m_view->host->IsHidden();
    return false;
}

// Looks at the view and its ancestors only. Unlike the version without an argument, it does not
// ask whether the window is hidden.
bool BView::IsHidden(const BView*) const
{
    for (const ViewState* state = m_view.get(); state; state = view_state(state->parent)) {
        if (state->hide_count > 0)
            return true;
    }
    return false;
}

void BView::AddChild(BView* child, BView* before)
{
    // A child that already has a parent or a window is refused, not moved; it has to be removed
    // from its old place first.
    if (child == nullptr || child->m_view->parent != nullptr || child->m_view->window != nullptr)
        return;
    std::vector<BView*>& children = m_view->children;
    // If before is null or not a child of this view, the search yields end() and the child is
    // appended. With children A and C, adding B before C gives A, B, C.
    auto position = std::find(children.begin(), children.end(), before);
    children.insert(position, child);
    child->m_view->parent = this;
    // The surface and window are set before attach_view_tree runs, so code called from there can
    // already use them.
    set_view_surface(child, m_view->surface, m_view->window, m_view->bitmap);
    child->SetNextHandler(this);
    if (m_view->window != nullptr) {
        attach_view_tree(child);
        Invalidate(child->Frame());
    }
}

// Unlinks the child without deleting it, so the caller is left owning it. Returns false if the
// child is null or belongs to another parent.
bool BView::RemoveChild(BView* child)
{
    if (child == nullptr || child->m_view->parent != this)
        return false;
    if (m_view->window != nullptr) {
        // Detaching comes first, while the child still has its parent and window. The repaint
        // covers the child's frame, which is in this view's coordinates.
        detach_view_tree(child);
        m_view->host->Forget(child);
        Invalidate(child->Frame());
    }
    std::vector<BView*>& children = m_view->children;
    // Relies on the parent pointer and the list agreeing: a child whose parent is this view must
    // be in the list, because erasing end() is undefined.
    children.erase(std::find(children.begin(), children.end(), child));
    child->m_view->parent = nullptr;
    child->SetNextHandler(nullptr);
    set_view_surface(child, nullptr, nullptr, nullptr);
    return true;
}

bool BView::RemoveSelf()
{
    if (m_view->parent != nullptr)
        return m_view->parent->RemoveChild(this);
    if (m_view->window != nullptr)
        return m_view->host->RemoveTopView(this);
    return false;
}

int32 BView::CountChildren() const
{
    return int32(m_view->children.size());
}

BView* BView::ChildAt(int32 index) const
{
    if (index < 0 || index >= int32(m_view->children.size()))
        return nullptr;
    return m_view->children[size_t(index)];
}

// Top views have no parent, so their siblings are the window's top views. The returned pointer
// refers to the live list, so it must not be kept across changes to the tree.
static const std::vector<BView*>* siblings_of(const ViewState* state)
{
    if (state->parent != nullptr)
        return &view_state(state->parent)->children;
    if (state->window != nullptr)
        return &state->host->TopViews();
    return nullptr;
}

BView* BView::NextSibling() const
{
    const std::vector<BView*>* siblings = siblings_of(m_view.get());
    if (siblings == nullptr)
        return nullptr;
    auto position = std::find(siblings->begin(), siblings->end(), this);
    // The end() test has to come first, because stepping past end() is not allowed. Among A, B, C
    // the next sibling of B is C, and C has none.
    if (position == siblings->end() || position + 1 == siblings->end())
        return nullptr;
    return *(position + 1);
}

BView* BView::PreviousSibling() const
{
    const std::vector<BView*>* siblings = siblings_of(m_view.get());
    if (siblings == nullptr)
        return nullptr;
    auto position = std::find(siblings->begin(), siblings->end(), this);
    if (position == siblings->end() || position == siblings->begin())
        return nullptr;
    return *(position - 1);
}

BView* BView::Parent() const
{
    return m_view->parent;
}

// Searches depth first, starting with this view itself, and returns the first match in child
// order. An unnamed view cannot match, but its children are still searched.
BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (Name() != nullptr && strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : m_view->children) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

BWindow* BView::Window() const
{
    return m_view->window;
}

BBitmap* BView::Bitmap() const
{
    return m_view->bitmap;
}

BRect BView::Bounds() const
{
    // The size comes from the frame and the position from the scroll origin. A frame of (10, 20,
    // 109, 69) with origin (0, 30) gives bounds of (0, 30, 99, 79).
    BRect frame = m_view->frame;
    return BRect(m_view->origin.x, m_view->origin.y, m_view->origin.x + frame.Width(),
                 m_view->origin.y + frame.Height());
}

BRect BView::Frame() const
{
    return m_view->frame;
}

BPoint BView::LeftTop() const
{
    return m_view->origin;
}

void BView::MoveBy(float dx, float dy)
{
    MoveTo(m_view->frame.left + dx, m_view->frame.top + dy);
}

void BView::MoveTo(BPoint where)
{
    MoveTo(where.x, where.y);
}

void BView::MoveTo(float x, float y)
{
    BRect old = m_view->frame;
    if (old.left == x && old.top == y)
        return;
    m_view->frame.OffsetTo(x, y);
    if (m_view->window == nullptr)
        return;
    if (m_view->parent != nullptr) {
        // Both places need repainting: the old one to show what the view covered, the new one to
        // show the view.
        m_view->parent->Invalidate(old);
        m_view->parent->Invalidate(m_view->frame);
    } else {
        m_view->host->InvalidateFrame(old);
        Invalidate();
    }
    // The notice is posted to the looper's queue instead of calling the hook here, so it is
    // handled later, not inside this call.
    if (m_view->flags & B_FRAME_EVENTS) {
        BMessage moved(B_VIEW_MOVED);
        moved.AddInt64("when", system_time());
        moved.AddPoint("where", m_view->frame.LeftTop());
        m_view->host->Looper()->PostMessage(&moved, this);
    }
}

void BView::ResizeBy(float dx, float dy)
{
    ResizeTo(m_view->frame.Width() + dx, m_view->frame.Height() + dy);
}

void BView::ResizeTo(float width, float height)
{
    BRect old = m_view->frame;
    // Negative sizes are clamped before the differences are taken, so children follow the size
    // really applied. For a frame of (10, 10, 59, 39), ResizeTo(-5, 29) gives a width of 0, a dx
    // of -49, a dy of 0 and a right edge of 10.
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    float dx = width - old.Width();
    float dy = height - old.Height();
    if (dx == 0 && dy == 0)
        return;
    m_view->frame.right = old.left + width;
    m_view->frame.bottom = old.top + height;
    // Children are adjusted even without a window. Iterating over a copy keeps the loop valid if
    // the list changes meanwhile.
    std::vector<BView*> children = m_view->children;
    for (BView* child : children)
        follow_parent_resize(child, dx, dy);
    if (m_view->window == nullptr)
        return;
    // The union covers the strip uncovered by shrinking as well as the area gained by growing.
    BRect both = old | m_view->frame;
    if (m_view->parent != nullptr)
        m_view->parent->Invalidate(both);
    else
        m_view->host->InvalidateFrame(both);
    if (m_view->flags & B_FRAME_EVENTS) {
        BMessage resized(B_VIEW_RESIZED);
        resized.AddInt64("when", system_time());
        resized.AddFloat("width", width);
        resized.AddFloat("height", height);
        m_view->host->Looper()->PostMessage(&resized, this);
    }
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(BPoint(m_view->origin.x + dx, m_view->origin.y + dy));
}

void BView::ScrollTo(BPoint where)
{
    // This check also ends a round trip: a scroll bar that answers with ScrollTo to the same point
    // stops here. The position is not limited to any range.
    if (where == m_view->origin)
        return;
    // The origin must change before Invalidate(), which takes its rectangle from Bounds() and so
    // from the new origin.
    m_view->origin = where;
    Invalidate();
    scroll_bars_follow(this, where);
}

// Conversions. Local to parent: subtract the scroll origin, add the frame's
// left-top.
BPoint BView::ConvertToParent(BPoint point) const
{
    // With origin (0, 5) and a frame at (10, 20), the local point (3, 7) becomes (13, 22).
    // ConvertFromParent reverses this.
    return point - m_view->origin + m_view->frame.LeftTop();
}

void BView::ConvertToParent(BPoint* point) const
{
    *point = ConvertToParent(*point);
}

BRect BView::ConvertToParent(BRect rect) const
{
    BPoint shift = m_view->frame.LeftTop() - m_view->origin;
    return rect.OffsetByCopy(shift.x, shift.y);
}

void BView::ConvertToParent(BRect* rect) const
{
    *rect = ConvertToParent(*rect);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    return point - m_view->frame.LeftTop() + m_view->origin;
}

void BView::ConvertFromParent(BPoint* point) const
{
    *point = ConvertFromParent(*point);
}

BRect BView::ConvertFromParent(BRect rect) const
{
    BPoint shift = m_view->origin - m_view->frame.LeftTop();
    return rect.OffsetByCopy(shift.x, shift.y);
}

void BView::ConvertFromParent(BRect* rect) const
{
    *rect = ConvertFromParent(*rect);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    // The view's own origin is taken off here, so the loop skips it on the first pass. Each
    // ancestor then subtracts its origin and adds its left-top. If the view in the example for
    // ConvertToParent has a parent at (100, 100) with origin (0, 0), its point (3, 7) becomes
    // (113, 122) in the window. Without a window, that sum is returned as it is.
    BPoint inWindow = point - m_view->origin;
    for (const ViewState* state = m_view.get(); state; state = view_state(state->parent)) {
        if (state != m_view.get())
            inWindow -= state->origin;
        inWindow += state->frame.LeftTop();
    }
    if (m_view->window != nullptr)
        return m_view->host->ToScreen(inWindow);
    return inWindow;
}

void BView::ConvertToScreen(BPoint* point) const
{
    *point = ConvertToScreen(*point);
}

BRect BView::ConvertToScreen(BRect rect) const
{
    // Converting (0, 0) yields the whole shift, which is valid for any point as long as the
    // conversion only offsets. The functions converting from the screen subtract the same shift.
    BPoint shift = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(shift.x, shift.y);
}

void BView::ConvertToScreen(BRect* rect) const
{
    *rect = ConvertToScreen(*rect);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    return point - ConvertToScreen(BPoint(0, 0));
}

void BView::ConvertFromScreen(BPoint* point) const
{
    *point = ConvertFromScreen(*point);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    BPoint shift = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(-shift.x, -shift.y);
}

void BView::ConvertFromScreen(BRect* rect) const
{
    *rect = ConvertFromScreen(*rect);
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
    PointerState state = pointer_state();
    if (location != nullptr)
        *location = ConvertFromScreen(state.screen_where);
    if (buttons != nullptr)
        *buttons = state.buttons;
}

// The changes pointer is both input and output and must not be null, while location and buttons
// may be. Those two are filled in whether or not a change was seen.
bool BView::WaitForMouse(BPoint* location, uint32* buttons, uint32* changes, bigtime_t timeout)
{
    PointerState state;
    bool changed = wait_for_pointer_change(*changes, timeout, &state, changes);
    if (location != nullptr)
        *location = ConvertFromScreen(state.screen_where);
    if (buttons != nullptr)
        *buttons = state.buttons;
    return changed;
}

// Fails with B_ERROR outside a window. Inside one it returns B_OK even when no button is down and
// the pointer is therefore not captured.
status_t BView::SetMouseEventMask(uint32 mask, uint32 options)
{
    if (m_view->window == nullptr)
        return B_ERROR;
    ViewHost* window = m_view->host;
    // Asked while a button is down: this view gets the pointer until release.
    if ((mask & B_POINTER_EVENTS) && pointer_state().buttons != 0)
        window->SetMouseView(this);
    (void)options;
    return B_OK;
}

status_t BView::SetEventMask(uint32 mask, uint32 options)
{
    // The new mask and options replace the old ones; they are not combined with them.
    m_view->event_mask = mask;
    m_view->event_options = options;
    return B_OK;
}

uint32 BView::EventMask()
{
    return m_view->event_mask;
}

void BView::Invalidate()
{
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
    // The rectangle is in this view's own coordinates. An invalid one is ignored, as is a call
    // without a window, so other methods may call this freely.
    if (m_view->window == nullptr || !rect.IsValid())
        return;
    m_view->host->InvalidateView(*m_view, rect);
}

void BView::Flush() const
{
    if (m_view->window != nullptr)
        m_view->host->FlushWindow();
}

void BView::Sync() const
{
    if (m_view->window != nullptr)
        m_view->host->SyncWindow();
}
