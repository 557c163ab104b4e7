/*
 * Opens or activates an owner's preferences window and refreshes the windows registered with it.
 * Both reach a window through its messenger and work on it only while its looper is locked.
 */
#include <vector>

#include "QxPreferenceOwner.h"
#include "QxPreferenceWindow.h"

void QxPreferenceOwner::OpenPreferencesWindow(const std::function<BPoint(BRect)>& place)
{
    if (m_preferences_window.LockTarget()) {
        BLooper* looper = nullptr;
        m_preferences_window.Target(&looper);
        if (BWindow* window = dynamic_cast<BWindow*>(looper))
            window->Activate();
        looper->Unlock();
        return;
    }
    QxPreferenceWindow* window = new QxPreferenceWindow(this, nullptr, true, true, place);
    // An empty window returned from its constructor before Show, so it is locked and quit here and
    // never remembered.
    if (window->IsEmpty()) {
        window->Lock();
        window->Quit();
        return;
    }
    m_preferences_window = BMessenger(window);
}

void QxPreferenceOwner::refresh_windows_to_notify()
{
    std::vector<BMessenger> windows;
    {
        BAutolock lock(m_lock);
        std::erase_if(m_windows_to_notify,
                      [](const BMessenger& messenger) { return !messenger.IsValid(); });
        // Windows are locked without holding m_lock. A window's thread takes m_lock while its
        // window is locked, as in QuitRequested, so the opposite order could deadlock.
        windows = m_windows_to_notify;
    }
    for (const BMessenger& messenger : windows) {
        if (!messenger.LockTarget())
            continue;
        BLooper* looper = nullptr;
        messenger.Target(&looper);
        if (auto* window = dynamic_cast<QxPreferenceWindow*>(looper))
            window->RefreshPagesOf(this);
        looper->Unlock();
    }
}
