#include "Application.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Cursor.h>
#include <Message.h>
#include <Window.h>

#include "../kernel/ThreadEnd.h"
#include "NativeApplication.h"
#include "QtBridge.h"
#include "WindowRegistry.h"
#include "private/SingleLaunch.h"
#include <Entry.h>

using namespace BPrivate;

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

static std::atomic<uint32> s_launch_flags{B_MULTIPLE_LAUNCH};

void set_application_launch_flags(uint32 flags)
{
    s_launch_flags = flags;
}

// The arguments that name existing regular files, as absolute paths: what a
// later launch hands to the running instance.
static std::vector<std::string> files_to_hand_over(const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    char folder[PATH_MAX];
    const bool haveFolder = getcwd(folder, sizeof(folder)) != nullptr;
    for (size_t i = 1; i < arguments.size(); i++) {
        std::string path = arguments[i];
        if (path.empty())
            continue;
        if (path[0] != '/') {
            if (!haveFolder)
                continue;
            path = std::string(folder) + "/" + path;
        }
        BEntry entry(path.c_str(), false);
        if (entry.Exists() && entry.IsFile())
            files.push_back(path);
    }
    return files;
}

// Wakes the Qt event loop to dispatch the application's messages. Shared
// with the queued jobs, so a job that runs after the application is gone
// finds no application rather than a dangling one.
struct BApplication::Waker
{
    BApplication* application = nullptr;
    std::atomic<bool> scheduled{false};

    void Dispatch()
    {
        // Cleared before dispatching, so that a message queued during the dispatch posts a new
        // job. Clearing it afterwards could lose the wakeup of a message that arrives just after
        // the queue was found empty.
        scheduled = false;
        if (application != nullptr)
            application->DispatchWaitingMessages();
    }
};

BApplication::BApplication(const char* signature) : BLooper(signature)
{
    init_application(signature);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
    init_application(signature);
    if (error != nullptr)
        *error = m_init;
}

void BApplication::init_application(const char* signature)
{
    m_signature = strdup(signature ? signature : "");
    if (signature == nullptr || strchr(signature, '/') == nullptr)
        m_init = B_BAD_VALUE;
    m_waker = std::make_shared<Waker>();
    m_waker->application = this;
    be_app = this;
    be_app_messenger = BMessenger(this);
    qt_create_application();
    qt_expect_event_loop();
    track_screen();
}

// The windows' threads hold Qt's per-thread data, which they destroy as they
// end; the process must not leave main (and destroy Qt's globals) before
// they have. With quitOpen the windows still open are quit first.
static void end_window_threads(bool quitOpen)
{
    if (quitOpen) {
        for (BWindow* window : running_windows()) {
            // A window that is already going fails to lock.
            if (window->Lock())
                window->Quit();
        }
    }
    // Collected after the loop above, so that the threads of windows quit there can be waited for
    // too.
    for (thread_id thread : take_ended_window_threads())
        wait_for_thread(thread, nullptr);
    // And the other threads that have ended meanwhile (nobody may wait for
    // them) are gone too.
    wait_for_ended_threads();
}

BApplication::~BApplication()
{
    m_single_launch.reset();
    end_window_threads(true);
    m_waker->application = nullptr;
    if (be_app == this) {
        be_app = nullptr;
        be_app_messenger = BMessenger();
    }
    free(m_signature);
}

thread_id BApplication::Run()
{
    // The arguments and the start message come first, as on the system.
    std::vector<std::string> arguments;
    {
        FILE* file = fopen("/proc/self/cmdline", "rb");
        if (file != nullptr) {
            std::string argument;
            int c;
            while ((c = fgetc(file)) != EOF) {
                if (c == 0) {
                    arguments.push_back(argument);
                    argument.clear();
                } else {
                    argument += char(c);
                }
            }
            fclose(file);
        }
    }
    if ((s_launch_flags & B_LAUNCH_MASK) == B_SINGLE_LAUNCH && m_single_launch == nullptr) {
        // How long a running instance may take to answer; one that does not
        // is taken for hung, and this launch runs on its own.
        const int kAnswerMilliseconds = 5000;
        std::string socket = single_launch_socket_path(m_signature);
        if (!socket.empty() && hand_over_to_running_instance(socket, files_to_hand_over(arguments),
                                                             kAnswerMilliseconds))
            return Thread();
        BMessenger application(this);
        m_single_launch = SingleLaunchListener::Start(
            socket, [application](const std::vector<std::string>& paths) {
                BMessage message(paths.empty() ? B_SILENT_RELAUNCH : B_REFS_RECEIVED);
                for (const std::string& path : paths) {
                    entry_ref ref;
                    if (get_ref_for_path(path.c_str(), &ref) == B_OK)
                        message.AddRef("refs", &ref);
                }
                application.SendMessage(&message);
            });
    }
    if (arguments.size() > 1) {
        BMessage argv(B_ARGV_RECEIVED);
        argv.AddInt32("argc", int32(arguments.size()));
        for (const std::string& argument : arguments)
            argv.AddString("argv", argument.c_str());
        PostMessage(&argv);
    }
    PostMessage(B_READY_TO_RUN);
    status_t result = RunOnCurrentThread();
    if (result != B_OK)
        return result;
    qt_run_event_loop();
    // A launch from now on starts an instance of its own.
    m_single_launch.reset();
    end_window_threads(false);
    return Thread();
}

void BApplication::MessageQueued()
{
    std::shared_ptr<Waker> waker = m_waker;
    // exchange() returns the previous value, so only the first message of a burst posts a job:
    // three messages queued before the job runs cost one wakeup. The job holds its own shared
    // pointer, which keeps the Waker alive even if the application is destroyed first.
    if (!waker->scheduled.exchange(true))
        qt_post([waker] { waker->Dispatch(); });
}

void BApplication::StopRunning()
{
    // Ends the event loop, which lets qt_run_event_loop() return inside Run().
    qt_quit();
}

void BApplication::Quit()
{
    BLooper::Quit();
}

bool BApplication::QuitRequested()
{
    // Works on a copy of the window list, since windows quit while it is being walked. Each window
    // is asked and quit before the next one is asked: if the second of three refuses, the first is
    // already gone and the third was never asked.
    std::vector<BWindow*> windows = all_windows();
    for (BWindow* window : windows) {
        // On the Qt thread the lock wait keeps serving the window's alerts.
        if (!window->Lock())
            continue;
        if (!window->QuitRequested()) {
            window->Unlock();
            return false;
        }
        // Called with the window's lock held; no Unlock() follows, unlike on the refusal path.
        window->Quit();
    }
    return true;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Only messages aimed at the application itself reach the hooks below; other handlers, and
    // codes not listed here, take the BLooper route.
    if (handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
    case B_ARGV_RECEIVED: {
        std::vector<char*> argv;
        const char* argument;
        for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK; i++)
            argv.push_back(const_cast<char*>(argument));
        // The list ends in a null pointer as in main(), and the count leaves it out: for "demo"
        // and "-x" the vector holds three entries and argc is 2. The strings belong to the
        // message, so ArgvReceived() must copy what it wants to keep.
        argv.push_back(nullptr);
        ArgvReceived(int32(argv.size() - 1), argv.data());
        break;
    }
    case B_READY_TO_RUN:
        ReadyToRun();
        // Cleared only after the hook returns, so IsLaunching() is still true within ReadyToRun().
        m_launching = false;
        break;
    case B_REFS_RECEIVED:
        RefsReceived(message);
        break;
    case B_ABOUT_REQUESTED:
        AboutRequested();
        break;
    case B_PULSE:
        Pulse();
        break;
    case B_APP_ACTIVATED:
        AppActivated(message->GetBool("active", true));
        break;
    default:
        BLooper::DispatchMessage(message, handler);
        break;
    }
}

void BApplication::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

void BApplication::ReadyToRun() {}
void BApplication::ArgvReceived(int32, char**) {}
void BApplication::RefsReceived(BMessage*) {}
void BApplication::AppActivated(bool) {}
void BApplication::AboutRequested() {}
void BApplication::Pulse() {}

const char* BApplication::Signature() const
{
    return m_signature;
}

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return B_ENTRY_NOT_FOUND;
    path[length] = '\0';
    status_t result = get_ref_for_path(path, &info->ref);
    if (result != B_OK)
        return result;
    info->thread = Thread();
    info->team = team_id(getpid());
    info->port = -1;
    info->flags = s_launch_flags;
    strncpy(info->signature, m_signature, B_MIME_TYPE_LENGTH - 1);
    info->signature[B_MIME_TYPE_LENGTH - 1] = '\0';
    return B_OK;
}

bool BApplication::IsLaunching() const
{
    return m_launching;
}

void BApplication::SetCursor(const void* cursorData)
{
    BCursor cursor(cursorData);
    if (cursor.InitCheck() == B_OK)
        SetCursor(&cursor, false);
}

void BApplication::SetCursor(const BCursor* cursor, bool sync)
{
    if (cursor == nullptr || cursor->InitCheck() != B_OK)
        return;
    set_native_cursor(*cursor, m_cursor_hidden, sync);
}

void BApplication::HideCursor()
{
    m_cursor_hidden = true;
    hide_native_cursor();
}

void BApplication::ShowCursor()
{
    m_cursor_hidden = false;
    show_native_cursor();
}

void BApplication::ObscureCursor() {}

bool BApplication::IsCursorHidden() const
{
    return m_cursor_hidden;
}

int32 BApplication::CountWindows() const
{
    return int32(all_windows().size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
    // Takes a fresh list on each call, as CountWindows() does, so a count can be stale by the time
    // an index is used. Callers must be ready for nullptr even below the count they read.
    std::vector<BWindow*> windows = all_windows();
    if (index < 0 || index >= int32(windows.size()))
        return nullptr;
    return windows[size_t(index)];
}

void BApplication::SetPulseRate(bigtime_t)
{
    // FIXME: the application sends no pulses; nothing of the system uses them.
}
