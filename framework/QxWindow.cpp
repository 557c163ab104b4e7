#include "QxWindow.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <Application.h>

#include "QxApplication.h"
#include "QxPreferenceOwner.h"

// A stored frame beyond these is not one a window ever had.
static const float kLargestFrameCoordinate = 1000000;

static bool is_usable_frame(BRect frame)
{
    for (float value : {frame.left, frame.top, frame.right, frame.bottom}) {
        if (!std::isfinite(value) || std::fabs(value) > kLargestFrameCoordinate)
            return false;
    }
    return frame.IsValid();
}

// The frame the owner remembers under the key, or frame. The window is
// built with it at once rather than moved and resized afterwards.
static BRect remembered_frame(BRect frame, QxPreferenceOwner* owner, const char* frameKey)
{
    if (!owner || !frameKey)
        return frame;
    BRect stored;
    owner->LockPreferences();
    status_t status = owner->PreferencesToSave()->FindRect(frameKey, &stored);
    owner->UnlockPreferences();
    return status == B_OK && is_usable_frame(stored) ? stored : frame;
}

// A copy of the archive with the remembered frame.
static BMessage* archive_with_frame(BMessage* archive, QxPreferenceOwner* owner,
                                    const char* frameKey)
{
    BMessage* copy = archive ? new BMessage(*archive) : new BMessage;
    BRect frame(100, 100, 399, 299);
    copy->FindRect("_frame", &frame);
    copy->RemoveName("_frame");
    copy->AddRect("_frame", remembered_frame(frame, owner, frameKey));
    return copy;
}

QxWindow::QxWindow(BRect frame, const char* title, window_type type, uint32 flags,
                   QxPreferenceOwner* owner, const char* frameKey)
    : BWindow(remembered_frame(frame, owner, frameKey), title, type, flags)
{
    init_qx_window(owner, frameKey);
}

QxWindow::QxWindow(BMessage* archive, QxPreferenceOwner* owner, const char* frameKey)
    : BWindow(std::unique_ptr<BMessage>(archive_with_frame(archive, owner, frameKey)).get())
{
    init_qx_window(owner, frameKey);
}

QxWindow::~QxWindow()
{
    // Deleted without Quit() (or while the application quits): the
    // registry must never hold a window that is gone.
    if (QxApplication* application = dynamic_cast<QxApplication*>(be_app))
        application->ForgetWindow(this);
    free(m_frame_key);
}

void QxWindow::init_qx_window(QxPreferenceOwner* owner, const char* frameKey)
{
    m_preference_owner = owner;
    if (frameKey)
        m_frame_key = strdup(frameKey);
    // Started here, hidden, so the window is a looper others can lock (the
    // application locks every registered window when it quits) even if it
    // is never shown; its messages wait until the window is shown or the
    // message during which it was made is done, when the constructors of
    // the derived windows have run.
    RunHoldingDispatch();
    if (QxApplication* application = dynamic_cast<QxApplication*>(be_app))
        application->AddWindow(this);
}

void QxWindow::store_frame()
{
    if (m_preference_owner && m_frame_key)
        m_preference_owner->StorePreferenceFrame(m_frame_key, Frame());
}

void QxWindow::Show()
{
    if (!Lock())
        return;
    BWindow::Show();
    Unlock();
}

void QxWindow::Hide()
{
    if (!Lock())
        return;
    BWindow::Hide();
    Unlock();
}

void QxWindow::FrameMoved(BPoint position)
{
    BWindow::FrameMoved(position);
    store_frame();
}

void QxWindow::FrameResized(float width, float height)
{
    BWindow::FrameResized(width, height);
    store_frame();
}

void QxWindow::AddDependantWindow(BWindow* window)
{
    if (!window || window == this)
        return;
    m_dependants.push_back(BMessenger(window));
}

void QxWindow::Quit()
{
    if (m_quitting)
        return;
    m_quitting = true;
    std::vector<BMessenger> dependants;
    dependants.swap(m_dependants);
    for (const BMessenger& messenger : dependants) {
        if (!messenger.LockTarget())
            continue;
        BLooper* looper = nullptr;
        messenger.Target(&looper);
        QxWindow* window = dynamic_cast<QxWindow*>(looper);
        if (window && window->m_quitting)
            looper->Unlock();
        else if (looper)
            looper->Quit();
    }
    store_frame();
    if (QxApplication* application = dynamic_cast<QxApplication*>(be_app))
        application->RemoveWindow(this);
    BWindow::Quit();
}
