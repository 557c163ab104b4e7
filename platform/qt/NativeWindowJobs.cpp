/*
 * Turns calls made on a window's behalf into jobs queued through qt_post, so the widget is touched
 * only when the Qt thread runs them. Jobs run in queue order, so one posted after creation runs
 * after it. The shared port carries the link: its native pointer is read and cleared inside jobs,
 * and null there means the job does nothing.
 */
#include "NativeWindowJobs.h"

#include "NativeWindow.h"
#include "QtBridge.h"

namespace BPrivate {

void post_native_job(std::shared_ptr<WindowPort> port, std::function<void(NativeWindow*)> job)
{
    // The pointer is tested when the job runs, not when it is posted, since a destroy queued
    // earlier may have cleared it meanwhile. Capturing port by value keeps it alive until then.
    qt_post([port, job] {
        if (port->native != nullptr)
            job(port->native);
    });
}

void create_native_window(std::shared_ptr<WindowPort> port, BMessenger target,
                          const WindowLooks& looks, BRect frame)
{
    // Everything is captured by copy because the caller's looks may be gone before the job runs.
    qt_post([port, target, looks, frame] { new NativeWindow(port, target, looks, frame); });
}

void destroy_native_window(std::shared_ptr<WindowPort> port)
{
    qt_post([port] {
        if (port->native != nullptr) {
            port->native->Destroy();
            // Clearing the pointer makes jobs still queued behind this one skip the window.
            port->native = nullptr;
        }
    });
}

void show_native_window(std::shared_ptr<WindowPort> port, bool activate)
{
    post_native_job(port, [activate](NativeWindow* native) {
        native->show();
        if (activate)
            native->Activate();
    });
}

void hide_native_window(std::shared_ptr<WindowPort> port)
{
    post_native_job(port, [](NativeWindow* native) { native->hide(); });
}

void minimize_native_window(std::shared_ptr<WindowPort> port, bool minimize)
{
    post_native_job(port, [minimize](NativeWindow* native) {
        // The state is compared first because showNormal() would also undo maximising and show a
        // hidden window.
        if (minimize && !native->isMinimized())
            native->showMinimized();
        else if (!minimize && native->isMinimized())
            native->showNormal();
    });
}

void zoom_native_window(std::shared_ptr<WindowPort> port)
{
    post_native_job(port, [](NativeWindow* native) {
        if (native->isMaximized())
            native->showNormal();
        else
            native->showMaximized();
    });
}

void activate_native_window(std::shared_ptr<WindowPort> port, bool active)
{
    post_native_job(port, [active](NativeWindow* native) {
        if (active) {
            if (native->isMinimized())
                native->showNormal();
            native->Activate();
        }
    });
}

void set_native_window_title(std::shared_ptr<WindowPort> port, const std::string& title)
{
    // Converted before posting, so the job holds its own text; a title with an embedded zero byte
    // ends there.
    QString text = QString::fromUtf8(title.c_str());
    post_native_job(port, [text](NativeWindow* native) { native->setWindowTitle(text); });
}

void set_native_subset_parent(std::shared_ptr<WindowPort> upper, std::shared_ptr<WindowPort> lower)
{
    qt_post([upper, lower] {
        if (upper->native != nullptr && lower->native != nullptr)
            upper->native->SetSubsetParent(lower->native);
    });
}

} // namespace BPrivate
