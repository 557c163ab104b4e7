/*
 * Keeps a host view's drawers, lays them out and paints them through an off-screen bitmap. A
 * change enters through DirectInvalidate, which joins it to one pending rectangle and asks for a
 * redraw; Draw then has the drawers composed over that area and copies it to the screen. A resize
 * flows from FrameResized through the bitmap and the drawers to the layout. Lock, the conversions
 * and the layout consult m_window, which is null while the view is detached.
 */
#include "host/QxBitmapView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <Bitmap.h>
#include <Font.h>
#include <Window.h>

#include "host/DrawerCompose.h"
#include "host/QxDirectDrawer.h"
#include "host/QxDirectFilter.h"
#include "pixels/CoverageTables.h"

namespace {

// The right side follows the parent's: the low four bits of the mode.
bool follows_right(uint32 resizingMode)
{
    return (resizingMode & 0xF) == _VIEW_RIGHT_;
}

void remove_from(std::vector<QxDirectDrawer*>& list, QxDirectDrawer* drawer)
{
    list.erase(std::remove(list.begin(), list.end(), drawer), list.end());
}

} // namespace

QxBitmapView::QxBitmapView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS), m_frame(frame)
{
    BRect bounds = frame.OffsetToCopy(0, 0);
    // Spare width lets the view grow without a new bitmap: a frame 200 wide gets bounds 328 wide,
    // and AllocateNewBBitmap keeps it up to that width.
    if (follows_right(resizingMode))
        bounds.right += 128;
    m_bitmap = new BBitmap(bounds, B_RGBA32);
    // The view never erases: every pixel comes from the bitmap.
    SetViewColor(B_TRANSPARENT_COLOR);

    // The mouser reads the pointer in screen coordinates through a probe view
    // in no window, whose geometry never changes, so reading it needs no
    // lock. (A hidden probe window would be one of the application's windows,
    // quit with them behind the view's back.)
    m_probe_view = new BView(BRect(0, 0, 1, 1), "mouser", B_FOLLOW_NONE, 0);

    prepare_gupta_sproull_tables();

    font_height height;
    be_plain_font->GetHeight(&height);
    // Edge offsets in lines are multiplied by this: ascent 9, descent 3 and leading 1 give 13, so
    // two lines are 26 pixels.
    m_line_height = height.ascent + height.descent + height.leading;
}

QxBitmapView::~QxBitmapView()
{
    stop_mouser();
    stop_mouse_down_threads();
    delete m_probe_view;
    std::vector<QxDirectDrawer*> drawers;
    // The member list is emptied and each m_parent cleared before the delete, so a drawer's
    // destructor does not find already deleted siblings through its host.
    drawers.swap(m_drawers);
    for (QxDirectDrawer* drawer : drawers) {
        drawer->m_parent = nullptr;
        delete drawer;
    }
    delete m_bitmap;
}

void QxBitmapView::AddDirectDrawer(QxDirectDrawer* drawer, int32 index)
{
    if (drawer == nullptr)
        return;
    // A drawer has one host at a time; one already in this view is taken out first, so index
    // counts the list without it.
    if (QxBitmapView* parent = drawer->m_parent.load())
        parent->RemoveDirectDrawer(drawer);
    drawer->m_parent = this;
    int32 count = (int32)m_drawers.size();
    if (index >= 0 && index <= count)
        m_drawers.insert(m_drawers.begin() + index, drawer);
    else
        m_drawers.push_back(drawer);
    int32 flags = drawer->Flags();
    if (flags & (QX_WANTS_MOUSE_MOVED | QX_HAS_HELP_TEXT))
        m_hover_drawers.push_back(drawer);
    if (flags & QX_WANTS_GLOBAL_MOUSE_MOVED)
        m_global_mouse_drawers.push_back(drawer);
    if (drawer->Name() == nullptr) {
        int32 position =
            (int32)(std::find(m_drawers.begin(), m_drawers.end(), drawer) - m_drawers.begin());
        char name[16];
        std::snprintf(name, sizeof name, "%" B_PRId32, position);
        drawer->SetName(name);
    }
    for (int32 edge : {QX_LEFT_EDGE, QX_RIGHT_EDGE, QX_TOP_EDGE, QX_BOTTOM_EDGE}) {
        const char* reference = drawer->m_edges[edge - 1].reference;
        if (reference == nullptr)
            continue;
        // Rules set before the drawer had a host enter the lists here; removing first keeps a
        // drawer from standing twice in one list.
        RemoveFromList(edge, drawer);
        InsertToList(edge, drawer, reference);
    }
    drawer->AttachedToParent();
    DirectInvalidate(drawer->Frame());
}

void QxBitmapView::RemoveDirectDrawer(QxDirectDrawer* drawer)
{
    if (drawer == nullptr || drawer->m_parent != this)
        return;
    forget_drawer(drawer);
    // Taken before m_parent is cleared; the shadow's frame is used so that no shadow pixels stay
    // behind.
    BRect frame = drawer->ShadowFrame();
    drawer->m_parent = nullptr;
    DirectInvalidate(frame);
}

// A removed drawer leaves no trace: no list keeps it, so the layout neither
// moves it nor resolves a reference to it, and no pointer event reaches it.
void QxBitmapView::forget_drawer(QxDirectDrawer* drawer)
{
    remove_from(m_drawers, drawer);
    remove_from(m_hover_drawers, drawer);
    remove_from(m_global_mouse_drawers, drawer);
    for (int32 edge = QX_LEFT_EDGE; edge <= QX_BOTTOM_EDGE; edge++)
        RemoveFromList(edge, drawer);
    if (m_mouse_down_drawer == drawer)
        m_mouse_down_drawer = nullptr;
    if (m_hover_drawer == drawer)
        m_hover_drawer = nullptr;
}

QxDirectDrawer* QxBitmapView::FindDirectDrawer(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (QxDirectDrawer* drawer : m_drawers) {
        if (drawer->Name() != nullptr && std::strcmp(drawer->Name(), name) == 0)
            return drawer;
    }
    return nullptr;
}

QxDirectDrawer* QxBitmapView::DirectDrawerAt(int32 index) const
{
    if (index < 0 || index >= (int32)m_drawers.size())
        return nullptr;
    return m_drawers[index];
}

void QxBitmapView::InsertToList(int32 edge, QxDirectDrawer* drawer, const char* reference,
                                const char*)
{
    QxDrawerLayout::InsertToList(m_edge_lists, edge, drawer, reference, m_drawers);
}

void QxBitmapView::RemoveFromList(int32 edge, QxDirectDrawer* drawer)
{
    QxDrawerLayout::RemoveFromList(m_edge_lists, edge, drawer);
}

void QxBitmapView::CalculatePositions()
{
    if (m_window.load() == nullptr)
        return;
    if (!Lock())
        return;
    LayOut(Frame());
    Unlock();
}

void QxBitmapView::LayOut(BRect frame)
{
    std::vector<QxLayoutChange> changes =
        QxDrawerLayout::LayOut(m_drawers, m_edge_lists, frame, m_line_height);
    // All new frames are computed before the first SetFrame, so whatever a drawer does on being
    // moved cannot disturb the resolving of edges.
    for (const QxLayoutChange& change : changes)
        change.drawer->SetFrame(change.frame, true);
}

void QxBitmapView::DirectInvalidate()
{
    DirectInvalidate(Bounds());
}

void QxBitmapView::DirectInvalidate(BRect r)
{
    if (!r.IsValid())
        return;
    if (!Lock())
        return;
    BRect pending;
    {
        std::lock_guard<std::mutex> guard(m_pending_lock);
        m_needs_compose = true;
        // Areas grow into one enclosing rectangle: (0, 0, 9, 9) and (20, 20, 29, 29) wait as (0,
        // 0, 29, 29). It is recorded even without a window, so a later Draw catches up on it.
        m_pending = m_pending.IsValid() ? (m_pending | r) : r;
        pending = m_pending;
    }
    if (m_window.load() != nullptr)
        Invalidate(pending);
    Unlock();
}

BRect QxBitmapView::PendingRect() const
{
    std::lock_guard<std::mutex> guard(m_pending_lock);
    return m_pending;
}

void QxBitmapView::Draw(BRect update)
{
    {
        std::lock_guard<std::mutex> guard(m_pending_lock);
        if (m_needs_compose) {
            // The platform's update may cover less than what waits, so the two are joined before
            // the pending area is reset; with nothing pending, update is composed as it is.
            if (m_pending.IsValid())
                update = update | m_pending;
            m_needs_compose = false;
            m_pending = BRect();
        }
    }
    // Runs after m_pending_lock is released: a drawer that invalidates while being composed would
    // otherwise lock the same mutex twice.
    QxDrawerCompose::Compose(m_drawers, update, m_bitmap);
    DrawBitmap(m_bitmap, update, update);
}

void QxBitmapView::FrameResized(float width, float height)
{
    // m_frame still holds the previous size here, which gives the drawers their deltas: from 200
    // to 250 wide, dw is 50.
    BRect frame = m_frame;
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    float dw = frame.Width() - m_frame.Width();
    float dh = frame.Height() - m_frame.Height();
    m_frame = frame;
    AllocateNewBBitmap(width, height);
    if (dw != 0 || dh != 0) {
        // The copy keeps the loop valid if a drawer's WindowResized adds or removes drawers.
        for (QxDirectDrawer* drawer : std::vector<QxDirectDrawer*>(m_drawers))
            drawer->WindowResized(dw, dh);
    }
    CalculatePositions();
}

void QxBitmapView::AllocateNewBBitmap(float width, float height)
{
    BRect bounds = m_bitmap->Bounds();
    // The bitmap stays while it is large enough both ways. A view outgrowing it at 300 wide gets
    // bounds 428 wide, so small steps of a resize need no allocation. Nothing is copied over, as
    // Draw composes whatever it shows.
    if (bounds.Width() >= width && bounds.Height() >= height)
        return;
    delete m_bitmap;
    m_bitmap = new BBitmap(BRect(0, 0, width + 128, height + 128), B_RGB32);
}

void QxBitmapView::AttachedToWindow()
{
    BWindow* window = Window();
    m_window.store(window);
    m_window_frame = window->Frame();
    m_frame = Frame();
    m_filter = new QxDirectFilter(this);
    window->AddCommonFilter(m_filter);
    CalculatePositions();
    start_mouser();
}

void QxBitmapView::DetachedFromWindow()
{
    stop_mouser();
    // A help window shown for this view goes with it (it stayed on the
    // screen after a tool editor was closed).
    if (m_help_window.IsValid())
        m_help_window.SendMessage(B_QUIT_REQUESTED);
    m_help_showing.store(false);
    BWindow* window = m_window.exchange(nullptr);
    if (window != nullptr && m_filter != nullptr) {
        window->RemoveCommonFilter(m_filter);
        delete m_filter;
        m_filter = nullptr;
    }
}

bool QxBitmapView::Lock()
{
    BWindow* window = m_window.load();
    if (window == nullptr)
        return true;
    // Each attempt lasts 10 ms; between attempts a killed thread ends in thread_check_killed,
    // before it holds the lock. Any failure but a timeout ends the waiting.
    for (;;) {
        status_t status = window->LockWithTimeout(10000);
        if (status == B_OK)
            break;
        if (status != B_TIMED_OUT)
            return false;
        thread_check_killed();
    }
    // Detaching happens under the lock, so from here the answer holds.
    if (m_window.load() != window) {
        // The view was detached during the wait, so the old window is let go and the answer is
        // that of an unattached view: true, with no lock held.
        window->Unlock();
        return true;
    }
    return true;
}

status_t QxBitmapView::LockWithTimeout(bigtime_t timeout)
{
    BWindow* window = m_window.load();
    if (window == nullptr)
        return B_OK;
    status_t status = window->LockWithTimeout(timeout);
    if (status != B_OK)
        return status;
    if (m_window.load() != window)
        window->Unlock();
    return B_OK;
}

void QxBitmapView::Unlock()
{
    BWindow* window = m_window.load();
    // IsLocked asks whether the calling thread holds the lock, so nothing is released after a Lock
    // that answered true without taking it.
    if (window != nullptr && window->IsLocked())
        window->Unlock();
}

void QxBitmapView::UpdateIfNeeded()
{
    BWindow* window = m_window.load();
    if (window != nullptr && Lock()) {
        window->UpdateIfNeeded();
        Unlock();
    }
}

BPoint QxBitmapView::ConvertToScreen(BPoint point)
{
    if (m_window.load() == nullptr || !Lock())
        return point;
    // The BView qualifier matters: unqualified, the call would find this method again and recurse
    // without end.
    BPoint result = BView::ConvertToScreen(point);
    Unlock();
    return result;
}

BRect QxBitmapView::ConvertToScreen(BRect rect)
{
    if (m_window.load() == nullptr || !Lock())
        return rect;
    BRect result = BView::ConvertToScreen(rect);
    Unlock();
    return result;
}

BPoint QxBitmapView::ConvertFromScreen(BPoint point)
{
    if (m_window.load() == nullptr || !Lock())
        return point;
    BPoint result = BView::ConvertFromScreen(point);
    Unlock();
    return result;
}

BRect QxBitmapView::ConvertFromScreen(BRect rect)
{
    if (m_window.load() == nullptr || !Lock())
        return rect;
    BRect result = BView::ConvertFromScreen(rect);
    Unlock();
    return result;
}
