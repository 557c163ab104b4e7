#pragma once

#include <functional>
#include <memory>
#include <string>

#include <InterfaceDefs.h>
#include <Messenger.h>
#include <Rect.h>

#include "WindowPort.h"

namespace BPrivate {

// What a native window looks like: the parts of a BWindow it shows.
struct WindowLooks
{
    std::string title;
    window_look look;
    window_feel feel;
    uint32 flags;
    float min_width, max_width, min_height, max_height;
};

// The native half of BWindow's calls: each is posted to the Qt thread for
// the native window of port and returns at once, from any thread; a job
// for a native window already gone does nothing.

// Makes the native window (hidden) that posts its input to target.
void create_native_window(std::shared_ptr<WindowPort> port, BMessenger target,
                          const WindowLooks& looks, BRect frame);
// Closes it for good; no more quit requests come from it.
void destroy_native_window(std::shared_ptr<WindowPort> port);
void show_native_window(std::shared_ptr<WindowPort> port, bool activate);
void hide_native_window(std::shared_ptr<WindowPort> port);
void minimize_native_window(std::shared_ptr<WindowPort> port, bool minimize);
// Maximised, or back to normal when it was.
void zoom_native_window(std::shared_ptr<WindowPort> port);
// Brings it to the front (from the dock when minimised); false does nothing.
void activate_native_window(std::shared_ptr<WindowPort> port, bool active);
void set_native_window_title(std::shared_ptr<WindowPort> port, const std::string& title);
// upper stays above lower (both native windows must still exist).
void set_native_subset_parent(std::shared_ptr<WindowPort> upper, std::shared_ptr<WindowPort> lower);
// Any other job for the native window (the code of this folder, which knows
// NativeWindow).
void post_native_job(std::shared_ptr<WindowPort> port, std::function<void(NativeWindow*)> job);

} // namespace BPrivate
