#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <AlertAnswers.h>
#include <ApplicationRunner.h>
#include <BoundedWait.h>
#include <EntryRef.h>
#include <LooperQueries.h>
#include <Messenger.h>
#include <ScopedVariable.h>
#include <TemporaryFolder.h>

class BBitmap;
class BWindow;
class QxApplication;
class TovoDocument;
class TovoDocumentHandler;
class TovoEditorWindow;

// A temporary application folder laid out as the built one (a stand-in for
// the executable, "Document Handlers" with the built TovoHandler, "AddOns"
// with the built tools, "Transformations/Default Image"), run by a
// QxApplication on the test's main thread while the test's body runs on a
// thread of its own (the shared ApplicationRunner). The user's settings
// folder is a fresh one too.
//
// Alerts, pop-up menus and file panels are answered through the platform's
// test hooks: alerts with the queued answers (the first button when none
// is queued), menus with the queued labels (closed without a choice when
// none is queued), file panels with the queued paths (cancelled when none is
// queued). Everything asked is recorded.
class EditorApplicationTest : public ::testing::Test
{
public:
    using AlertSeen = AlertAnswers::Alert;
    struct PanelSeen
    {
        bool save;
        std::string title;
        std::string directory;
        std::string saveText;
    };

    // A data symbol of the loaded add-on (its globals), or null.
    static void* AddOnSymbol(const char* name);
    // Runs what inside a message of a looper of its own and waits for it:
    // windows are made inside messages (of the application or a handler),
    // and only then are their messages held until they are built.
    static void RunInLooper(const std::function<void()>& what);
    // A stamp of the document's Ellipsoid tool at (x, y), as one step.
    static void Stamp(TovoDocument* document, float x, float y);

protected:
    void SetUp() override;
    void TearDown() override;

    std::string At(const std::string& relative) const { return m_root + "/" + relative; }
    static void WriteBytes(const std::string& path, const std::string& bytes);
    static std::string ReadBytes(const std::string& path);
    // Writes a 32-bit picture as a PNG file (through the platform's
    // translators).
    static void WriteImage(const std::string& path, BBitmap* bitmap);

    // Runs the folder's application until it quits (ApplicationRunner::Run),
    // the render pool started first: its threads stay once started.
    bool RunApplication(const std::function<void(QxApplication*)>& body);
    // From body's thread: waits until the application has quit.
    bool WaitForQuit() { return m_runner.WaitForQuit(); }
    // The first shown editor window with that title (within the tests'
    // bound), or null.
    static TovoEditorWindow* WaitForEditorWindow(const char* title);
    // The handler the application loaded, or null.
    static TovoDocumentHandler* Handler(QxApplication* application);
    // Waits until the window's processing looper has done what was sent to
    // it before, and the window what that posted.
    static void SyncProcessing(TovoEditorWindow* window);
    // Makes the window work at half its picture's size, as the scale gesture
    // leaves it; the half-size working image, or null.
    static BBitmap* WorkAtHalfSize(TovoEditorWindow* window);

    std::vector<AlertSeen> Alerts() { return m_alert_answers.Alerts(); }
    std::vector<std::string> AlertTexts() { return m_alert_answers.Texts(); }
    bool WaitForAlert(const std::string& text) { return m_alert_answers.WaitFor(text); }
    void AnswerNextAlert(int32 answer) { m_alert_answers.AnswerNext(answer); }
    std::vector<std::vector<std::string>> Menus();
    void AnswerNextMenu(const std::string& label);
    std::vector<PanelSeen> Panels();
    bool WaitForPanels(size_t count);
    void AnswerNextPanel(const std::vector<std::string>& paths);

    TemporaryFolder m_folder{"tovo-editor"};
    const std::string m_root = m_folder.Path();
    ApplicationRunner m_runner{"application/x-vnd.PLEK-Tovo", At("app/tovo")};
    AlertAnswers m_alert_answers;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::vector<std::string>> m_menus;
    std::vector<std::string> m_menu_answers;
    std::vector<PanelSeen> m_panels;
    std::vector<std::vector<std::string>> m_panel_answers;
    // Put back when the test ends.
    ScopedVariable m_config_home{"XDG_CONFIG_HOME"};
    ScopedVariable m_state_home{"XDG_STATE_HOME"};
};
