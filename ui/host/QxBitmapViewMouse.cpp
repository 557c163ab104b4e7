// The pointer side of the host view: mouse-down threads, the mouser thread
// with hover and global-pointer delivery, help texts, and reading the
// pointer from any thread.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"
#include "host/QxHelpWindow.h"
#include "widgets/QxDDString.h"

struct QxBitmapView::MouseDownRecord
{
    QxBitmapView* view;
    QxDirectDrawer* drawer;
    BPoint where;
    int32 buttons;
    int32 clicks;
    int32 modifiers;
};

namespace {

bool has_help(QxDirectDrawer* drawer)
{
    return drawer != nullptr && (drawer->Flags() & QX_HAS_HELP_TEXT) &&
           drawer->HelpText() != nullptr;
}

} // namespace

void QxBitmapView::MouseDown(BPoint where)
{
    int32 buttons = 0;
    int32 clicks = 1;
    int32 modifiers = 0;
    if (BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr) {
        message->FindInt32("buttons", &buttons);
        message->FindInt32("clicks", &clicks);
        message->FindInt32("modifiers", &modifiers);
    }
    if (std::fabs(where.x - m_last_mouse_down_point.x) > 5 ||
        std::fabs(where.y - m_last_mouse_down_point.y) > 5)
        clicks = 1;
    m_last_mouse_down_point = where;

    // Drawers that take no presses, and hidden ones, let them through.
    QxDirectDrawer* target = nullptr;
    for (auto it = m_drawers.rbegin(); it != m_drawers.rend(); ++it) {
        QxDirectDrawer* drawer = *it;
        if ((drawer->Flags() & QX_WANTS_MOUSE_DOWN) && !drawer->IsHidden() &&
            drawer->IsPointOver(where)) {
            target = drawer;
            break;
        }
    }
    if (target == nullptr)
        return;
    MouseDownRecord* record = new MouseDownRecord{this, target, where, buttons, clicks, modifiers};
    std::lock_guard<std::mutex> guard(m_threads_lock);
    thread_id thread = spawn_thread(mouse_down_entry, "MouseDown", B_NORMAL_PRIORITY, record);
    if (thread < 0) {
        delete record;
        return;
    }
    m_mouse_down_threads.push_back(thread);
    m_mouse_down_drawer = target;
    resume_thread(thread);
}

void QxBitmapView::MessageReceived(BMessage* message)
{
    if (message->what != B_MOUSE_WHEEL_CHANGED || Window() == nullptr) {
        BView::MessageReceived(message);
        return;
    }
    // "where" is in the window's coordinates.
    BPoint where;
    message->FindPoint("where", &where);
    where = BView::ConvertFromScreen(Window()->ConvertToScreen(where));
    for (auto it = m_drawers.rbegin(); it != m_drawers.rend(); ++it) {
        QxDirectDrawer* drawer = *it;
        if ((drawer->Flags() & QX_WANTS_MOUSE_DOWN) && !drawer->IsHidden() &&
            drawer->IsPointOver(where)) {
            BMessage copy(*message);
            copy.ReplacePoint("where", where);
            drawer->MessageArrived(&copy);
            return;
        }
    }
    BView::MessageReceived(message);
}

status_t QxBitmapView::mouse_down_entry(void* data)
{
    // Also when the thread is killed: its stack unwinds through here.
    struct Cleanup
    {
        MouseDownRecord* record;
        ~Cleanup()
        {
            record->view->forget_mouse_down_thread(find_thread(nullptr));
            delete record;
        }
    } cleanup{static_cast<MouseDownRecord*>(data)};
    MouseDownRecord* record = cleanup.record;
    record->drawer->MouseDown(record->where, record->buttons, record->clicks, record->modifiers);
    return B_OK;
}

void QxBitmapView::forget_mouse_down_thread(thread_id thread)
{
    std::lock_guard<std::mutex> guard(m_threads_lock);
    auto& threads = m_mouse_down_threads;
    threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
}

void QxBitmapView::stop_mouse_down_threads()
{
    std::vector<thread_id> threads;
    {
        std::lock_guard<std::mutex> guard(m_threads_lock);
        threads = m_mouse_down_threads;
    }
    // All are told first: one may wait for a lock (a document's) that
    // another holds until it ends.
    for (thread_id thread : threads)
        kill_thread(thread);
    for (thread_id thread : threads)
        wait_for_thread(thread, nullptr);
}

void QxBitmapView::handle_mouse_up(BPoint where)
{
    QxDirectDrawer* drawer = m_mouse_down_drawer;
    if (drawer == nullptr)
        return;
    m_mouse_down_drawer = nullptr;
    drawer->MouseUp(where);
}

void QxBitmapView::handle_view_resized(float width, float height)
{
    FrameResized(width, height);
}

void QxBitmapView::start_mouser()
{
    if (m_mouser >= 0)
        return;
    m_mouser_running.store(true);
    m_mouser = spawn_thread(mouser_entry, "mouser", B_NORMAL_PRIORITY, this);
    if (m_mouser < 0) {
        m_mouser_running.store(false);
        std::printf("Can't run mouser thread!\n");
        return;
    }
    resume_thread(m_mouser);
}

// The mouser waits for the window's lock only in timed attempts, so the
// window thread may wait for it here with the lock held.
void QxBitmapView::stop_mouser()
{
    m_mouser_running.store(false);
    if (m_mouser < 0)
        return;
    wait_for_thread(m_mouser, nullptr);
    m_mouser = -1;
}

status_t QxBitmapView::mouser_entry(void* data)
{
    static_cast<QxBitmapView*>(data)->mouser_loop();
    return B_OK;
}

void QxBitmapView::mouser_loop()
{
    BWindow* window = m_window.load();
    while (m_mouser_running.load() && window != nullptr) {
        BPoint screen;
        uint32 buttons = 0;
        m_probe_view->GetMouse(&screen, &buttons, false);
        if (screen == m_last_pointer) {
            snooze(10000);
            show_delayed_help();
            continue;
        }
        // A position not delivered is tried again, or a busy window would
        // never learn where the pointer came to rest.
        if (window->LockWithTimeout(10000) != B_OK) {
            snooze(10000);
            continue;
        }
        // A delayed help goes at the first movement.
        if (m_help_delay.load() > 0 && m_help_showing.load() && has_help(m_hover_drawer))
            HideHelpText();
        // Nothing is delivered while the window moves or resizes.
        BRect frame = window->Frame();
        bool moving = frame != m_window_frame;
        m_window_frame = frame;
        if (!moving)
            deliver_pointer(screen, buttons);
        window->Unlock();
        if (moving) {
            snooze(200000);
            continue;
        }
        m_last_pointer = screen;
        m_last_move_time = system_time();
        show_delayed_help();
    }
}

// With the window locked.
void QxBitmapView::deliver_pointer(BPoint screen, uint32)
{
    BPoint point = BView::ConvertFromScreen(screen);
    BRect bounds = Bounds();
    if (!bounds.Contains(point) && m_mouse_down_drawer != nullptr) {
        QxDirectDrawer* drawer = m_mouse_down_drawer;
        m_mouse_down_drawer = nullptr;
        drawer->MouseUp(point);
    }
    QxDirectDrawer* under = nullptr;
    if (bounds.InsetByCopy(-50, -50).Contains(point)) {
        for (QxDirectDrawer* drawer : std::vector<QxDirectDrawer*>(m_global_mouse_drawers))
            drawer->GlobalMouseMoved(point);
        under = DirectDrawerUnderMouse(point, true);
    }
    // Beyond the margin the pointer is over no drawer either, so a hover
    // drawer left in one quick move still gets its exit.
    if (under != nullptr && under == m_hover_drawer) {
        under->MouseMoved(point, B_INSIDE_VIEW, nullptr);
        return;
    }
    if (m_hover_drawer != nullptr)
        m_hover_drawer->MouseMoved(point, B_EXITED_VIEW, nullptr);
    m_help_pending.store(false);
    if (under == nullptr) {
        if (m_help_showing.load())
            HideHelpText();
        m_hover_drawer = nullptr;
        return;
    }
    if (has_help(under) && m_help_showing.load())
        HideHelpText();
    under->MouseMoved(point, B_ENTERED_VIEW, nullptr);
    m_hover_drawer = under;
    m_help_pending.store(false);
    if (!has_help(under) || m_help_delay.load() != 0 || under->IsHidden())
        return;
    BWindow* window = m_window.load();
    if (window != nullptr && window->IsActive() && !BPopUpMenu::AnyOpen()) {
        under->HelpWillShow();
        ShowHelpText(under->HelpText(), point);
    } else {
        // Shown once the window is active or the menu closed, while the
        // pointer still rests on the drawer.
        m_help_pending.store(true);
    }
}

void QxBitmapView::show_delayed_help()
{
    bigtime_t delay = m_help_delay.load();
    if (m_help_showing.load())
        return;
    if (delay > 0 ? system_time() - m_last_move_time <= delay : !m_help_pending.load())
        return;
    BWindow* window = m_window.load();
    if (window == nullptr || window->LockWithTimeout(200000) != B_OK)
        return;
    if (m_hover_drawer != nullptr && !m_help_showing.load()) {
        BPoint where;
        uint32 buttons = 0;
        m_probe_view->GetMouse(&where, &buttons, false);
        if (buttons != 0) {
            // Help waits while a button is held.
            m_last_move_time = system_time();
        } else {
            BPoint point = BView::ConvertFromScreen(where);
            QxDirectDrawer* under = DirectDrawerUnderMouse(point, true);
            // Not over an open menu, which covers the drawers under it.
            if (under == m_hover_drawer && has_help(under) && !under->IsHidden() &&
                window->IsActive() && !BPopUpMenu::AnyOpen()) {
                under->HelpWillShow();
                ShowHelpText(under->HelpText(), point);
                m_help_pending.store(false);
            }
        }
    }
    window->Unlock();
}

void QxBitmapView::SetHelpMode(int32 mode, bigtime_t delay, QxDDString* helpDrawer)
{
    m_help_mode = mode;
    m_help_delay.store(delay);
    m_help_drawer = helpDrawer;
}

// Mode 1 fades the text in in the view's string drawer; mode 2 opens a help
// window beside the pointer and gives the activation back to the host.
void QxBitmapView::ShowHelpText(const char* text, BPoint where)
{
    if (text == nullptr)
        return;
    if (m_help_mode == QX_HELP_IN_VIEW && m_help_drawer != nullptr) {
        // The two fades run on threads of their own: a fade-out still
        // running would darken the new text again.
        m_help_drawer->StopTicker(QX_FADE_OUT);
        m_help_drawer->SetText(text, nullptr);
        m_help_drawer->StartTicker(5000, 32, QX_FADE_IN, 0, 255, nullptr);
    } else if (m_help_mode == QX_HELP_IN_WINDOW) {
        if (m_help_window.IsValid())
            m_help_window.SendMessage(B_QUIT_REQUESTED);
        BPoint screen = BView::ConvertToScreen(where) + BPoint(16, 16);
        m_help_window = BMessenger(new QxHelpWindow(screen, text));
        if (BWindow* window = m_window.load())
            window->Activate();
    }
    m_help_showing.store(true);
}

void QxBitmapView::HideHelpText()
{
    if (!m_help_showing.load())
        return;
    if (m_help_mode == QX_HELP_IN_VIEW && m_help_drawer != nullptr) {
        m_help_drawer->StopTicker(QX_FADE_IN);
        m_help_drawer->StartTicker(5000, 32, QX_FADE_OUT, 0, 255, nullptr);
    } else if (m_help_mode == QX_HELP_IN_WINDOW && m_help_window.IsValid())
        m_help_window.SendMessage(B_QUIT_REQUESTED);
    m_help_showing.store(false);
}

void QxBitmapView::GetMouse(BPoint* location, uint32* buttons)
{
    if (m_window.load() == nullptr || !Lock()) {
        if (buttons != nullptr)
            *buttons = 0;
        return;
    }
    BView::GetMouse(location, buttons, false);
    Unlock();
}

bool QxBitmapView::WaitForMouse(BPoint* location, uint32* buttons, uint32* changes,
                                bigtime_t timeout)
{
    if (m_window.load() == nullptr) {
        if (buttons != nullptr)
            *buttons = 0;
        return false;
    }
    // A change after the wait and before the read only makes the next wait
    // return at once.
    bool changed = BView::WaitForMouse(nullptr, nullptr, changes, timeout);
    GetMouse(location, buttons);
    return changed;
}

QxDirectDrawer* QxBitmapView::DirectDrawerUnderMouse(BPoint where, bool hoverListOnly)
{
    const std::vector<QxDirectDrawer*>& list = hoverListOnly ? m_hover_drawers : m_drawers;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->IsPointOver(where))
            return *it;
    }
    return nullptr;
}
