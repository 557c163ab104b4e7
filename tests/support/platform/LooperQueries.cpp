/*
 * Asks a running application about its loopers and windows; both window searches walk be_app's
 * list by index and leave the locking to has_title.
 */
#include "LooperQueries.h"

#include <cstring>

#include <Application.h>
#include <Message.h>
#include <Window.h>

void sync_looper(const BMessenger& looper)
{
    BMessage reply;
    // Passing a reply makes the send synchronous, so it returns only after the looper reaches this
    // message in its queue.
    looper.SendMessage('sync', &reply);
}

bool has_title(BWindow* window, const char* title)
{
    if (!window->Lock())
        return false;
    bool same = strcmp(window->Title(), title) == 0;
    window->Unlock();
    return same;
}

BWindow* find_window(const char* title)
{
    // A null window marks the end of the list.
    for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
        if (has_title(window, title))
            return window;
    }
    return nullptr;
}

int32 count_windows(const char* title)
{
    int32 count = 0;
    for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
        if (has_title(window, title))
            count++;
    }
    return count;
}
