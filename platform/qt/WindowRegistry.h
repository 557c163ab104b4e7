#pragma once

#include <vector>

#include <OS.h>
#include <Rect.h>

class BWindow;

namespace BPrivate {
// Every window of the process, in creation order, with the thread it runs
// on once started. A window that goes leaves its thread for the
// application to wait for before the process may end.
void register_window(BWindow* window);
void set_window_thread(BWindow* window, thread_id thread);
void unregister_window(BWindow* window);
std::vector<BWindow*> all_windows();
// The windows whose thread was started.
std::vector<BWindow*> running_windows();
// The threads of the windows gone since the last call.
std::vector<thread_id> take_ended_window_threads();
// The main screen's frame, as the Qt side last reported it.
BRect screen_frame();
void set_screen_frame(BRect frame);
} // namespace BPrivate
