#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <EntryRef.h>
#include <Messenger.h>

#include "FrameworkTestSupport.h"

class BWindow;
class QxApplication;
class QxDocumentWindow;

// A temporary application folder with document handlers in it, run by a
// QxApplication on the test's main thread while the test's body runs on a
// thread of its own. Alerts and file panels are answered through the
// interface kit's test hooks.
class ApplicationTest : public FrameworkTest
{
public:
    // Labels of a menu, "-" for a separator, "(disabled)" appended to
    // disabled items.
    static std::vector<std::string> Labels(class BMenu* menu);

protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the test document handler into "Document Handlers" as name.
    void InstallHandler(const std::string& name);
    // A document file of the test handler's type holding text.
    entry_ref WriteDocument(const std::string& relative, const std::string& text);

    // Runs the application until it quits. When body returns with the
    // application still running, it is asked to quit. Returns whether it
    // quit by itself first.
    // beforeRun, when given, is called with the application made and not yet
    // running, on the thread that then runs it.
    bool RunApplication(const std::function<void(QxApplication*)>& body,
                        const std::function<void(QxApplication*)>& beforeRun = {});

    // Waits (with a generous bound) until the application's own thread has
    // finished Run(); false when it did not.
    bool WaitForQuit();

    // Waits until condition holds; false after 30 s.
    static bool WaitUntil(const std::function<bool()>& condition);
    // Waits until the looper has handled everything sent to it before.
    static void Sync(const BMessenger& looper);
    // The first shown document window with that title, or null.
    static QxDocumentWindow* WaitForDocumentWindow(const char* title);
    static BWindow* FindWindow(const char* title);
    // Whether the window has that title, read under the window's lock.
    static bool HasTitle(BWindow* window, const char* title);
    // Every alert asked so far, and the answers to give (the default one
    // when none is queued).
    struct AlertSeen
    {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
    };
    std::vector<AlertSeen> Alerts();
    void AnswerNextAlert(int32 answer);
    std::vector<std::string> LogLines();

    std::mutex m_lock;
    std::vector<AlertSeen> m_alerts;
    std::vector<int32> m_answers;
    // Paths the save panel answers with, one per question.
    std::vector<std::string> m_save_paths;
    bool m_quit = false;
    std::condition_variable m_quit_signal;
};
