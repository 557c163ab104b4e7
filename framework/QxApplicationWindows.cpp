/*
 * Keeps the registry of open windows and uses it to build the Window menu, to notice when the last
 * document window is gone, and to close the windows on quitting. Entries pair a messenger, which
 * shows whether the window still exists, with pointers used to identify and classify it.
 * RemoveWindow posts a quit request when no document window is left; QuitRequested then sets
 * m_quitting so that the windows it closes do not post further requests. The registry lock guards
 * both the list and that flag.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <Menu.h>
#include <MenuItem.h>
#include <Window.h>

#include "QxApplication.h"
#include "QxDocumentWindow.h"
#include "QxWindow.h"

void QxApplication::AddWindow(BWindow* window)
{
    if (!window)
        return;
    BAutolock lock(m_window_list_lock);
    // The cast is done once, here, and its result kept; it is null for a plain BWindow, which the
    // menu and the document checks then pass over.
    m_windows.push_back({BMessenger(window), window, dynamic_cast<QxWindow*>(window)});
}

// Takes no lock itself: callers already hold the registry lock. A messenger turns invalid once its
// looper is deleted.
void QxApplication::forget_gone_windows()
{
    std::erase_if(m_windows,
                  [](const RegisteredWindow& entry) { return !entry.messenger.IsValid(); });
}

void QxApplication::ForgetWindow(BWindow* window)
{
    BAutolock lock(m_window_list_lock);
    // Only the addresses are compared and the window is never dereferenced, so this works while it
    // is being destroyed.
    std::erase_if(m_windows,
                  [window](const RegisteredWindow& entry) { return entry.window == window; });
}

int32 QxApplication::CountRegisteredWindows()
{
    BAutolock lock(m_window_list_lock);
    forget_gone_windows();
    return int32(m_windows.size());
}

void QxApplication::RemoveWindow(BWindow* window)
{
    bool documentWindowLeft = false;
    {
        BAutolock lock(m_window_list_lock);
        if (m_quitting)
            return;
        forget_gone_windows();
        std::erase_if(m_windows,
                      [window](const RegisteredWindow& entry) { return entry.window == window; });
        // Only document windows keep the application alive. Casting a null qxWindow yields null,
        // so windows from outside the framework do not count.
        for (const RegisteredWindow& entry : m_windows) {
            if (dynamic_cast<QxDocumentWindow*>(entry.qxWindow)) {
                documentWindowLeft = true;
                break;
            }
        }
    }
    // Posted rather than called, so QuitRequested runs in the application's thread and not in that
    // of the closing window.
    if (!documentWindowLeft)
        PostMessage(B_QUIT_REQUESTED);
}

static BMenuItem* window_item(BWindow* window, const BMessenger& messenger)
{
    BMessage* message = new BMessage(QX_ACTIVATE_WINDOW);
    message->AddMessenger("messenger", messenger);
    BMenuItem* item = new BMenuItem(window->Title(), message);
    // The target is the application, whichever window shows the menu; MessageReceived there
    // activates the window.
    item->SetTarget(be_app_messenger);
    return item;
}

BMenu* QxApplication::GetWindowMenu()
{
    BMenu* menu = new BMenu("Window", B_ITEMS_IN_COLUMN);
    BAutolock lock(m_window_list_lock);
    forget_gone_windows();
    for (const RegisteredWindow& entry : m_windows) {
        if (entry.qxWindow && (entry.qxWindow->QxFlags() & QX_ADD_ONS_WINDOW_KIND) != 0)
            menu->AddItem(window_item(entry.window, entry.messenger));
    }
    if (menu->CountItems() > 0)
        menu->AddSeparatorItem();
    for (QxDocumentHandler* handler : m_handlers) {
        bool added = false;
        for (const RegisteredWindow& entry : m_windows) {
            QxDocumentWindow* window = dynamic_cast<QxDocumentWindow*>(entry.qxWindow);
            if (window && window->DocumentHandler() == handler) {
                menu->AddItem(window_item(entry.window, entry.messenger));
                added = true;
            }
        }
        // A handler without windows adds no separator, so groups never have an empty gap between
        // them.
        if (added)
            menu->AddSeparatorItem();
    }
    // A menu with items always ends in a separator here. With one add-ons window and two document
    // windows of one handler there are five items: window, separator, two windows, separator;
    // index 4 is removed. RemoveItem only detaches the item, so it is deleted here.
    if (menu->CountItems() > 0) {
        delete menu->RemoveItem(menu->CountItems() - 1);
    } else {
        BMenuItem* none = new BMenuItem("None", nullptr);
        none->SetEnabled(false);
        menu->AddItem(none);
    }
    return menu;
}

bool QxApplication::QuitRequested()
{
    if (m_error != 0)
        return true;
    // The registry lock is not held while windows are locked: a window
    // thread may be waiting for it (opening its Window menu) while holding
    // its own lock. A window is only touched once it is locked, so it cannot
    // go away meanwhile.
    struct Entry
    {
        BMessenger messenger;
        bool document;
    };
    std::vector<Entry> windows;
    {
        BAutolock lock(m_window_list_lock);
        m_quitting = true;
        forget_gone_windows();
        for (const RegisteredWindow& entry : m_windows)
            windows.push_back(
                {entry.messenger, dynamic_cast<QxDocumentWindow*>(entry.qxWindow) != nullptr});
    }
    // Returns the window locked, or null with nothing left locked. The caller must end with Unlock
    // or Quit.
    auto locked_window = [](const BMessenger& messenger) -> BWindow* {
        if (!messenger.LockTarget())
            return nullptr;
        BLooper* looper = nullptr;
        messenger.Target(&looper);
        BWindow* window = dynamic_cast<BWindow*>(looper);
        if (!window && looper)
            looper->Unlock();
        return window;
    };
    for (const Entry& entry : windows) {
        if (!entry.document)
            continue;
        BWindow* window = locked_window(entry.messenger);
        if (!window)
            continue;
        // One refusal stops the whole quit, though document windows closed before it stay closed.
        // The window is unlocked before the registry lock is taken, and m_quitting is cleared so
        // that closing the last document can quit again.
        if (!window->QuitRequested()) {
            window->Unlock();
            BAutolock lock(m_window_list_lock);
            m_quitting = false;
            return false;
        }
        // Quit deletes the locked window, so it must not be touched or unlocked afterwards.
        window->Quit();
    }
    // Reached only when all documents agreed. The messengers of windows closed above no longer
    // lock, so in effect this closes the other registered ones, without asking them.
    for (const Entry& entry : windows) {
        if (BWindow* window = locked_window(entry.messenger))
            window->Quit();
    }
    // Windows that never registered (plain BWindows such as About windows).
    std::vector<BWindow*> seen;
    // Index 0 is asked for each time because the list shrinks as windows quit. Meeting a window
    // again means it did not go away, and stopping then prevents an endless loop.
    while (BWindow* window = WindowAt(0)) {
        if (std::find(seen.begin(), seen.end(), window) != seen.end())
            break;
        seen.push_back(window);
        if (window->Lock())
            window->Quit();
    }
    return true;
}
