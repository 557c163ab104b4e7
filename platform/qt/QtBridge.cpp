#include "QtBridge.h"

#include "../app/private/LooperLock.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace BPrivate {
namespace {

struct PendingCall
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool cancelled = false;
};

// One posted event per queued job: each event runs the oldest job, so the
// order holds even when a job opens a nested event loop.
class JobPump : public QObject
{
public:
    static QEvent::Type JobType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    bool event(QEvent* event) override;
};

std::mutex s_mutex;
std::deque<std::function<void()>> s_jobs;
std::set<std::shared_ptr<PendingCall>> s_calls;
JobPump* s_pump = nullptr;
std::atomic<bool> s_running{false};
bool s_shut_down = false; // guarded by s_mutex
std::thread::id s_qt_thread;
bool s_qt_thread_known = false;

bool JobPump::event(QEvent* event)
{
    std::function<void()> job;
    bool isJob;
    {
        // The event was made under this mutex by the posting thread; taking
        // it before looking at the event orders the hand-over in a way race
        // detectors see (Qt's own queue mutex is invisible to them).
        std::lock_guard<std::mutex> lock(s_mutex);
        isJob = event->type() == JobType();
        if (isJob && !s_jobs.empty()) {
            job = std::move(s_jobs.front());
            s_jobs.pop_front();
        }
    }
    if (!isJob)
        return QObject::event(event);
    if (job)
        job();
    return true;
}

// QApplication keeps references to argc and argv for its whole life.
int s_argc = 0;
std::vector<std::string> s_arguments;
std::vector<char*> s_argv;

void read_command_line()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string argument;
    char c;
    while (file.get(c)) {
        if (c == '\0') {
            s_arguments.push_back(argument);
            argument.clear();
        } else {
            argument += c;
        }
    }
    if (!argument.empty())
        s_arguments.push_back(argument);
    if (s_arguments.empty())
        s_arguments.push_back("tovo");
    // Without any display the offscreen platform serves for measuring text
    // and drawing into bitmaps.
    if (getenv("QT_QPA_PLATFORM") == nullptr && getenv("DISPLAY") == nullptr &&
        getenv("WAYLAND_DISPLAY") == nullptr) {
        s_arguments.insert(s_arguments.begin() + 1, "offscreen");
        s_arguments.insert(s_arguments.begin() + 1, "-platform");
    }
    for (std::string& each : s_arguments)
        s_argv.push_back(each.data());
    s_argv.push_back(nullptr);
    s_argc = int(s_arguments.size());
}

} // namespace

void qt_create_application()
{
    if (QCoreApplication::instance() == nullptr) {
        read_command_line();
        // The application lives until the process ends; Qt cannot be made
        // twice in one process reliably.
        new QApplication(s_argc, s_argv.data());
        QApplication::setQuitOnLastWindowClosed(false);
        // While this thread waits for a window's lock, the window may be
        // waiting for this thread to show an alert or a menu.
        BPrivate::set_lock_wait_service(find_thread(nullptr), [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    s_qt_thread = std::this_thread::get_id();
    s_qt_thread_known = true;
    if (s_pump == nullptr) {
        s_pump = new JobPump;
        for (size_t i = 0; i < s_jobs.size(); i++)
            QCoreApplication::postEvent(s_pump, new QEvent(JobPump::JobType()));
    }
}

bool qt_application_exists()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_pump != nullptr;
}

bool on_qt_thread()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_qt_thread_known && std::this_thread::get_id() == s_qt_thread;
}

void qt_post(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_jobs.push_back(std::move(job));
    if (s_pump != nullptr)
        QCoreApplication::postEvent(s_pump, new QEvent(JobPump::JobType()));
}

bool qt_call(const std::function<void()>& job)
{
    if (on_qt_thread()) {
        job();
        return true;
    }
    auto call = std::make_shared<PendingCall>();
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_shut_down)
            return false;
        s_calls.insert(call);
    }
    qt_post([call, job] {
        {
            std::lock_guard<std::mutex> lock(call->mutex);
            if (call->cancelled)
                return;
        }
        job();
        std::lock_guard<std::mutex> lock(call->mutex);
        call->done = true;
        call->finished.notify_all();
    });
    bool done;
    {
        std::unique_lock<std::mutex> lock(call->mutex);
        call->finished.wait(lock, [&] { return call->done || call->cancelled; });
        done = call->done;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    s_calls.erase(call);
    return done;
}

int qt_run_event_loop()
{
    qt_create_application();
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_shut_down = false;
    }
    s_running = true;
    int result = QApplication::exec();
    s_running = false;
    std::set<std::shared_ptr<PendingCall>> calls;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_shut_down = true;
        calls = s_calls;
    }
    for (const std::shared_ptr<PendingCall>& call : calls) {
        std::lock_guard<std::mutex> lock(call->mutex);
        if (!call->done) {
            call->cancelled = true;
            call->finished.notify_all();
        }
    }
    // Jobs still queued (closing native windows) run now, outside the loop.
    QCoreApplication::sendPostedEvents(s_pump);
    return result;
}

void qt_expect_event_loop()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_shut_down = false;
}

void qt_quit()
{
    qt_post([] { QApplication::exit(0); });
}

bool qt_event_loop_running()
{
    return s_running.load();
}

} // namespace BPrivate
