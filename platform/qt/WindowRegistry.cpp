#include "WindowRegistry.h"

#include <algorithm>
#include <mutex>

namespace BPrivate {
namespace {
std::mutex s_mutex;
std::vector<BWindow*> s_windows;
// Until Qt reports the real screen.
BRect s_screen(0, 0, 1279, 1023);
} // namespace

void register_window(BWindow* window)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_windows.push_back(window);
}

void unregister_window(BWindow* window)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_windows.erase(std::remove(s_windows.begin(), s_windows.end(), window), s_windows.end());
}

std::vector<BWindow*> all_windows()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_windows;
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
