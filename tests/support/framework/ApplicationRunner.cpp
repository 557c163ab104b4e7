/*
 * Drives one application run from the calling thread while a second thread executes the test's
 * body, then waits for the process's thread count to fall back to its starting level. The two
 * threads share m_quit, guarded by m_lock: Run clears it before the body starts and sets it once
 * the event loop is over, and WaitForQuit and HasQuit read it. Threads are counted from
 * /proc/self/task.
 */
#include "ApplicationRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <BoundedWait.h>
#include <Entry.h>
#include <Messenger.h>
#include <QxApplication.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Qt's global pool keeps its idle threads for half a minute after their
// last job; they touch nothing of the test's and are not waited for.
bool is_pool_thread(const fs::path& task)
{
    std::string name;
    std::ifstream comm(task / "comm");
    std::getline(comm, name);
    // Linux cuts a thread's name to 15 characters, exactly the length of this prefix. A thread
    // that ends before its name is read gives an empty name and counts as not pooled.
    return name.rfind("Thread (pooled)", 0) == 0;
}

size_t count_threads()
{
    size_t count = 0;
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ignored)) {
        if (!is_pool_thread(task.path()))
            count++;
    }
    return count;
}

void print_threads()
{
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ignored)) {
        std::string name;
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, name);
        fprintf(stderr, "left: %s\n", name.c_str());
    }
}

} // namespace

ApplicationRunner::ApplicationRunner(const std::string& signature, const std::string& program)
    : m_signature(signature), m_program(program)
{
}

bool ApplicationRunner::Run(const std::function<void(QxApplication*)>& body,
                            const std::function<void(QxApplication*)>& beforeRun)
{
    // Taken before the application exists, so threads started by its construction are waited for
    // too.
    size_t threadsBefore = count_threads();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Without this reset a second Run would still show the quit of the first.
        m_quit = false;
    }
    entry_ref program;
    EXPECT_EQ(get_ref_for_path(m_program.c_str(), &program), B_OK);
    QxApplication* application = new QxApplication(m_signature.c_str(), &program);
    if (beforeRun && application->Error() == 0)
        beforeRun(application);
    bool quitByItself = false;
    std::thread thread([&] {
        body(application);
        // Read before the quit request below, so a quit caused by that request does not count as
        // the application's own.
        quitByItself = HasQuit();
        if (!quitByItself)
            be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    });
    // An application that failed to initialise skips its loop, yet m_quit is still set below, so a
    // body blocked in WaitForQuit wakes.
    if (application->Error() == 0)
        application->Run();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_quit_signal.notify_all();
    // The body uses application and writes quitByItself by reference, so it must end before either
    // is touched.
    thread.join();
    delete application;
    // With 3 threads before and 5 during the run, this ends at 3 or fewer; running out of time
    // only prints names and leaves the result unchanged.
    if (!wait_until([&] { return count_threads() <= threadsBefore; }))
        print_threads();
    return quitByItself;
}

bool ApplicationRunner::WaitForQuit()
{
    std::unique_lock<std::mutex> guard(m_lock);
    return wait_on(m_quit_signal, guard, [this] { return m_quit; });
}

bool ApplicationRunner::HasQuit()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_quit;
}
