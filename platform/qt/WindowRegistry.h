#pragma once

#include <vector>

#include <Rect.h>

class BWindow;

namespace BPrivate {
// Every window of the process, in creation order.
void register_window(BWindow* window);
void unregister_window(BWindow* window);
std::vector<BWindow*> all_windows();
// The main screen's frame, as the Qt side last reported it.
BRect screen_frame();
void set_screen_frame(BRect frame);
} // namespace BPrivate
