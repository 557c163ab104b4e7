#pragma once

#include <memory>

#include <Cursor.h>
#include <EntryRef.h>
#include <Looper.h>
#include <Messenger.h>

class BCursor;
class BWindow;

#define B_MIME_TYPE_LENGTH 256

// Launch flags of an application (app_info's flags).
enum
{
    // A later launch hands its files to the running instance (as
    // B_REFS_RECEIVED, or B_SILENT_RELAUNCH when it has none) and ends.
    B_SINGLE_LAUNCH = 0x0,
    // Every launch runs on its own: the default.
    B_MULTIPLE_LAUNCH = 0x1,
    B_LAUNCH_MASK = 0x3,
};

// The launch flags of the application this process makes; set before it is
// made (the executable's own choice). Any thread.
void set_application_launch_flags(uint32 flags);

struct app_info
{
    thread_id thread;
    team_id team;
    port_id port;
    uint32 flags;
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH];
};

// The application's looper. It runs on the process's main thread inside the
// Qt event loop: the constructor makes the QApplication (so it must be
// created on the main thread), and Run() runs the event loop and dispatches
// the application's messages there until the application quits.
//
// Before the first message Run() sends B_ARGV_RECEIVED (when there are
// arguments) and B_READY_TO_RUN. B_QUIT_REQUESTED asks QuitRequested(),
// which by default asks every window and quits them; then Run() returns,
// once the threads of the windows that have gone have ended. The object is
// deleted by its owner after Run() returns; the destructor quits the windows
// still open and waits for their threads, so that the process may end.
//
// A single-launch application (set_application_launch_flags) first looks for
// a running instance of its signature for the same user: when one takes the
// files named in the arguments, Run() returns at once without running.
// Otherwise it listens for later launches while it runs.
//
// Tests run an application on the test's main thread the same way: create
// it, start the test's own thread, call Run(), and post B_QUIT_REQUESTED
// from the test thread when done.
class BApplication : public BLooper
{
public:
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    virtual ~BApplication();

    virtual thread_id Run();
    virtual void Quit();
    virtual bool QuitRequested();
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);
    virtual void ReadyToRun();
    virtual void ArgvReceived(int32 argc, char** argv);
    virtual void RefsReceived(BMessage* message);
    virtual void AppActivated(bool active);
    virtual void AboutRequested();
    virtual void Pulse();

    status_t InitCheck() const { return m_init; }
    const char* Signature() const;
    // The running executable (through /proc/self/exe) and the signature.
    status_t GetAppInfo(app_info* info) const;
    bool IsLaunching() const;

    // The pointer shape over all the application's windows. cursorData is
    // a B_HAND_CURSOR-style array (68 bytes: size 16, depth 1, hot spot y
    // and x, 32 bytes of bits, 32 bytes of mask); it is copied.
    void SetCursor(const void* cursorData);
    void SetCursor(const BCursor* cursor, bool sync = true);
    void HideCursor();
    void ShowCursor();
    void ObscureCursor();
    bool IsCursorHidden() const;

    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;

    void SetPulseRate(bigtime_t rate);

protected:
    virtual void MessageQueued();
    virtual void StopRunning();

private:
    void init_application(const char* signature);

    struct Waker;
    std::shared_ptr<Waker> m_waker;
    // Set while a single-launch application listens for later launches.
    std::shared_ptr<void> m_single_launch;
    char* m_signature = nullptr;
    status_t m_init = B_OK;
    bool m_launching = true;
    bool m_cursor_hidden = false;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;
