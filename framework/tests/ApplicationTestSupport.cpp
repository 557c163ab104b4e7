/*
 * Prepares a throwaway program folder for tests that run a whole application, and turns what the
 * run leaves behind into strings that compare easily. SetUp lays out the folder, names the log
 * file in the environment and connects save panels to the queue in m_save_paths. A test then
 * installs handlers, writes documents and queues paths before it runs the application. TearDown
 * undoes the process-wide settings so that the next test starts without them.
 */
#include "ApplicationTestSupport.h"

#include <filesystem>

#include <AtomicWrite.h>
#include <Entry.h>
#include <Menu.h>
#include <MenuItem.h>
#include <OS.h>
#include <TestInput.h>
#include <Window.h>

#include "QxApplication.h"
#include "QxDocument.h"
#include "QxDocumentWindow.h"

void ApplicationTest::SetUp()
{
    FrameworkTest::SetUp();
    setenv("TOVO_TEST_ADD_ON_LOG", At("log").c_str(), 1);
    std::filesystem::create_directories(At("app"));
    WriteBytes(At("app/tovo"), "stands for the program\n");
    // Takes the front path for each save question. An open panel, or a save panel with the queue
    // empty, gets false and no path. m_lock covers the check and the removal together, so two
    // questions can't take the same path.
    BTestInput::AnswerFilePanels(
        [this](const BTestInput::FilePanelQuestion& question, std::vector<std::string>* paths) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!question.save || m_save_paths.empty())
                return false;
            paths->push_back(m_save_paths.front());
            m_save_paths.erase(m_save_paths.begin());
            return true;
        });
}

void ApplicationTest::TearDown()
{
    // The answering function holds this fixture's pointer, so it has to go before the fixture
    // does.
    BTestInput::AnswerFilePanels(nullptr);
    unsetenv("TOVO_TEST_ADD_ON_LOG");
    FrameworkTest::TearDown();
}

void ApplicationTest::InstallHandler(const std::string& name)
{
    std::filesystem::create_directories(At("app/Document Handlers"));
    // copy_file refuses to overwrite, so each name can be installed once per test.
    std::filesystem::copy_file(std::string(TEST_ADD_ONS_FOLDER) + "/TestDocumentHandler.so",
                               At("app/Document Handlers/" + name));
}

entry_ref ApplicationTest::WriteDocument(const std::string& relative, const std::string& text)
{
    BMessage document(QX_DOCUMENT_WHAT);
    BMessage preferences('Pref');
    document.AddMessage("Preferences", &preferences);
    document.AddString("text", text.c_str());
    std::string bytes = Flattened(document);
    std::filesystem::create_directories(std::filesystem::path(At(relative)).parent_path());
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(write_file_atomically(At(relative).c_str(), bytes.data(), bytes.size(),
                                    "application/x-vnd.tovo-test-document"),
              B_OK);
    entry_ref ref;
    EXPECT_EQ(get_ref_for_path(At(relative).c_str(), &ref), B_OK);
    return ref;
}

QxDocumentWindow* ApplicationTest::WaitForDocumentWindow(const char* title)
{
    QxDocumentWindow* found = nullptr;
    wait_until([&] {
        // Shown: its handler has finished building it.
        found = dynamic_cast<QxDocumentWindow*>(find_window(title));
        return found != nullptr && !found->IsHidden();
    });
    return found;
}

std::vector<std::string> ApplicationTest::Labels(BMenu* menu)
{
    std::vector<std::string> labels;
    for (int32 index = 0; BMenuItem* item = menu->ItemAt(index); index++) {
        std::string label = dynamic_cast<BSeparatorItem*>(item) ? "-" : item->Label();
        if (!item->IsEnabled() && label != "-")
            label += " (disabled)";
        labels.push_back(label);
    }
    return labels;
}

std::vector<std::string> ApplicationTest::LogLines()
{
    std::vector<std::string> lines;
    std::string log = ReadBytes(At("log"));
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        lines.push_back(log.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
