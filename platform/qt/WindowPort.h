#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include <Rect.h>
#include <SupportDefs.h>

class NativeWindow;

namespace BPrivate {

// What a window's looper and its native window share. The looper holds one
// reference, the Qt side another, so either may go first.
struct WindowPort
{
    // Guarded by mutex; written by the Qt side as the native window moves,
    // resizes and is (de)activated, and by the looper when it asks for a
    // change, so that Frame() and IsActive() answer at once on any thread.
    mutable std::mutex mutex;
    BRect frame;
    bool active = false;
    bool minimized = false;
    bool shown = false;

    BRect Frame() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return frame;
    }
    void SetFrame(BRect rect)
    {
        std::lock_guard<std::mutex> lock(mutex);
        frame = rect;
    }

    // Geometry asked for by the looper, counted. Until the Qt side has
    // applied the latest request, native reports of older sizes are stale:
    // they neither change the mirror nor resize the views.
    std::atomic<int32> requested{0};

    // Qt thread only.
    NativeWindow* native = nullptr;
    int32 applied = 0;
    bool Settled() const { return applied == requested.load(); }
};

} // namespace BPrivate
