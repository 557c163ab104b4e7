#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class QxApplication;

// Runs a whole QxApplication in a test: the application on the thread that
// calls Run (the test's main thread, where Qt wants it) while the test's body
// runs on a thread of its own and drives it through messages and the
// platform's test hooks.
class ApplicationRunner
{
public:
    // program: the file that stands for the executable; the application
    // takes its folder for the application's folder.
    ApplicationRunner(const std::string& signature, const std::string& program);
    ApplicationRunner(const ApplicationRunner&) = delete;
    ApplicationRunner& operator=(const ApplicationRunner&) = delete;

    // Makes the application and runs it until it quits; asks it to quit when
    // body returns first. beforeRun, when given, is called with the
    // application made and not yet running, on the calling thread. Returns
    // whether the application quit by itself. Then waits (within the tests'
    // bound) until the threads the run started are gone: the process must not
    // exit under threads still unwinding their thread-local data (Qt's among
    // it). A test may run an application more than once, one at a time.
    bool Run(const std::function<void(QxApplication*)>& body,
             const std::function<void(QxApplication*)>& beforeRun = {});

    // From body's thread: waits until the application has finished Run();
    // false when it has not within the tests' bound.
    bool WaitForQuit();
    // Whether the application has finished Run(); any thread.
    bool HasQuit();

private:
    const std::string m_signature;
    const std::string m_program;
    std::mutex m_lock;
    std::condition_variable m_quit_signal;
    bool m_quit = false;
};
