#pragma once

#include <atomic>

#include <Looper.h>
#include <Messenger.h>
#include <OS.h>

#include "HandlerMessages.h"

class BLocker;
class TovoEditorWindow;

// The second looper of an editor window ("processlooper"), for slow work
// that must not hold up the window's thread: reading an image into the
// document, replacing the document's image after scaling, filling it with a
// colour, rendering it again. It also watches the window's tool editor and
// tells the window (TOVO_EDITOR_CLOSED) when the editor has gone.
//
// Locks: the document's lock first, then the window's, as everywhere. The
// document's SetBitmap runs without the window's lock; the canvas and the
// window are changed only with the window locked.
//
// Lifetime: the window makes it and, in its destructor, stops it and waits
// for it (Stop()), so the window and its document outlive everything the
// looper does. Stop() makes the looper give up every lock it is still
// waiting for and skip the rest of its work, so the window never waits on a
// looper that waits on the window.
class ProcessLooper : public BLooper
{
public:
    // Starts the looper and posts itself TOVO_PULSE.
    explicit ProcessLooper(TovoEditorWindow* window);
    ~ProcessLooper() override;

    void MessageReceived(BMessage* message) override;

    // Quits the looper and waits until it has gone; the looper is deleted.
    // Any thread but the looper's own.
    void Stop();

private:
    void import_file(BMessage* message);
    void set_shown_bitmap(BMessage* message);
    void fill_with_color(BMessage* message);
    // Undoes (redoes) one step of the document's history and shows it.
    void step_history(bool redo);
    // Renders the document at its picture's size and writes it, with the
    // busy cursor shown; failures are told in alerts.
    void export_full_size(BMessage* message);
    // Resizes the brush under the document's lock and shows its outline.
    void resize_brush(BMessage* message);
    void change_freeze_mask(uint32 what);
    // Renders the whole image again by the layers in use, with the
    // document's and the window's locks; false when stopped meanwhile.
    bool render_again();
    void watch_editor();
    // Waits for the lock in short steps; false once the looper is stopping.
    bool lock(BLocker* locker);
    bool lock_window();
    static status_t pulse_entry(void* data);
    void stop_pulse();

    BMessenger m_window_messenger;
    TovoEditorWindow* m_window;
    bool m_editor_seen_open = false;
    std::atomic<bool> m_stopping{false};
    // The pulse thread posts TOVO_PULSE each time its wait on the semaphore
    // times out, and ends when the semaphore is deleted.
    sem_id m_pulse_sem = -1;
    thread_id m_pulse_thread = -1;
};
