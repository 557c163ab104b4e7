#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <AlertAnswers.h>
#include <ApplicationRunner.h>
#include <BoundedWait.h>
#include <EntryRef.h>
#include <LooperQueries.h>

#include "FrameworkTest.h"

class BWindow;
class QxApplication;
class QxDocumentWindow;

// A temporary application folder with document handlers in it, run by a
// QxApplication on the test's main thread while the test's body runs on a
// thread of its own (the shared ApplicationRunner). Alerts and file panels
// are answered through the interface kit's test hooks.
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

    // Runs the folder's application until it quits (ApplicationRunner::Run).
    bool RunApplication(const std::function<void(QxApplication*)>& body,
                        const std::function<void(QxApplication*)>& beforeRun = {})
    {
        return m_runner.Run(body, beforeRun);
    }
    // From body's thread: waits until the application has quit.
    bool WaitForQuit() { return m_runner.WaitForQuit(); }

    // The first shown document window with that title (within the tests'
    // bound), or null.
    static QxDocumentWindow* WaitForDocumentWindow(const char* title);
    // Every alert asked so far, and the answers to give (the first button
    // when none is queued).
    using AlertSeen = AlertAnswers::Alert;
    std::vector<AlertSeen> Alerts() { return m_alert_answers.Alerts(); }
    void AnswerNextAlert(int32 answer) { m_alert_answers.AnswerNext(answer); }
    std::vector<std::string> LogLines();

    AlertAnswers m_alert_answers;
    std::mutex m_lock;
    // Paths the save panel answers with, one per question.
    std::vector<std::string> m_save_paths;
    ApplicationRunner m_runner{"application/x-vnd.tovo-framework-test", At("app/tovo")};
};
