/*
 * Keeps a process-wide list of windows with their threads, and the screen's frame, behind one
 * mutex. A window enters without a thread, is given one later, and on removal leaves the thread's
 * id in a second list for whoever waits for it. The lists are returned as copies, so callers walk
 * them without holding the mutex.
 */
#include "WindowRegistry.h"

#include <algorithm>
#include <mutex>

namespace BPrivate {
namespace {
struct Entry
{
    BWindow* window;
    thread_id thread;
};

std::mutex s_mutex;
std::vector<Entry> s_windows;
std::vector<thread_id> s_ended_threads;
// Until Qt reports the real screen.
BRect s_screen(0, 0, 1279, 1023);
} // namespace

void register_window(BWindow* window)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // -1 stands for a thread not started yet; running_windows leaves such entries out.
    s_windows.push_back({window, -1});
}

void set_window_thread(BWindow* window, thread_id thread)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    for (Entry& entry : s_windows) {
        if (entry.window == window)
            entry.thread = thread;
    }
}

void unregister_window(BWindow* window)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    for (const Entry& entry : s_windows) {
        // The id has to be saved before the entry is erased. A window that was never started
        // leaves no thread to wait for.
        if (entry.window == window && entry.thread >= 0)
            s_ended_threads.push_back(entry.thread);
    }
    std::erase_if(s_windows, [window](const Entry& entry) { return entry.window == window; });
}

std::vector<BWindow*> all_windows()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<BWindow*> windows;
    for (const Entry& entry : s_windows)
        windows.push_back(entry.window);
    return windows;
}

std::vector<BWindow*> running_windows()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<BWindow*> windows;
    for (const Entry& entry : s_windows) {
        if (entry.thread >= 0)
            windows.push_back(entry.window);
    }
    return windows;
}

std::vector<thread_id> take_ended_window_threads()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<thread_id> threads;
    // Swapping empties the shared list under the same lock, so an id is handed out once.
    threads.swap(s_ended_threads);
    return threads;
}

BRect screen_frame()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_screen;
}

void set_screen_frame(BRect frame)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_screen = frame;
}

} // namespace BPrivate
