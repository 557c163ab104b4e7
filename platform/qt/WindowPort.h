#pragma once

#include <mutex>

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

    // Geometry requests are numbered. Until the Qt side has applied the
    // latest one, native reports are of older geometry: they neither change
    // the mirror nor move or resize the views. Asking and reporting take the
    // mutex for the whole step, so a report cannot slip in between the
    // looper's new frame and its number.
    //
    // Looper side: the mirror shows frame at once; answers the request's
    // number, which goes with the frame to the Qt side.
    int32 RequestFrame(BRect rect)
    {
        std::lock_guard<std::mutex> lock(mutex);
        frame = rect;
        return ++m_requested;
    }
    int32 Requested() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return m_requested;
    }
    // Qt side, before applying a request's frame.
    void Apply(int32 generation)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (generation > m_applied)
            m_applied = generation;
    }
    // Qt side: the native geometry changed to rect. Taken into the mirror
    // when no request is outstanding; answers the number of the latest
    // request applied, which the reports to the looper carry.
    int32 Report(BRect rect)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (m_applied == m_requested)
            frame = rect;
        return m_applied;
    }

    // Qt thread only.
    NativeWindow* native = nullptr;

private:
    int32 m_requested = 0;
    int32 m_applied = 0;
};

} // namespace BPrivate
