#pragma once

#include <functional>

// The bridge between the layer's threads and the Qt thread. The Qt thread is
// the process's main thread: BApplication makes the QApplication there and
// runs its event loop there. Every QWidget, QMenu and dialog lives on it.
//
// Other threads never touch Qt objects; they hand jobs to the Qt thread
// through one thread-safe FIFO queue. The Qt side never takes a looper's
// lock: it only posts messages (without waiting) and updates small states
// guarded by their own short-held mutexes. That is what makes it safe for any
// thread, even one holding a window lock, to wait for a job to finish.

namespace BPrivate {

// Creates the QApplication when there is none. Main thread only.
void qt_create_application();
bool qt_application_exists();
bool on_qt_thread();

// Queues job for the Qt thread; jobs run one at a time in the order queued,
// also while the Qt thread sits in a nested event loop (an open menu or
// dialog). Jobs queued before the event loop runs wait for it.
void qt_post(std::function<void()> job);

// Runs job on the Qt thread and waits until it has run; on the Qt thread it
// runs at once. Answers false, without running the job, when the Qt side has
// shut down (the application quit) before the job could run.
bool qt_call(const std::function<void()>& job);

// Runs the Qt event loop until qt_quit(); then cancels the jobs that wait.
// Main thread only.
int qt_run_event_loop();
// A new application is made and will run the loop: calls made before it runs
// wait for it again instead of failing as after the last loop ended.
void qt_expect_event_loop();
void qt_quit();
bool qt_event_loop_running();

} // namespace BPrivate
