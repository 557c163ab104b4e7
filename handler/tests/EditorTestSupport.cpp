/*
 * Runs the editor application inside a test, on a private copy of the application folder and fresh
 * user folders. SetUp lays these out and installs hooks that record each menu and file panel and
 * answer it from a queue the test fills beforehand. The records and queues are shared under
 * m_lock, with m_changed waking whoever waits for a panel. Tests then act on windows through
 * messages and call SyncProcessing before they look at the result.
 */
#include "EditorTestSupport.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <Bitmap.h>
#include <Entry.h>
#include <Locker.h>
#include <Looper.h>
#include <Messenger.h>
#include <OS.h>
#include <TestInput.h>
#include <Transformer.h>
#include <TranslatorFormats.h>
#include <Window.h>

#include <QxApplication.h>
#include <RenderWorkers.h>

#include "TovoDocumentHandler.h"
#include "canvas/DDTovoBitmapView.h"
#include "conversion/ImageConversion.h"
#include "conversion/ScaleBitmap.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace fs = std::filesystem;

void EditorApplicationTest::SetUp()
{
    // The user's settings and state (recovery files) folders are fresh ones.
    fs::create_directories(At("config"));
    setenv("XDG_CONFIG_HOME", At("config").c_str(), 1);
    setenv("XDG_STATE_HOME", At("state").c_str(), 1);
    // The user's pictures folder, where panels start without a better place.
    fs::create_directories(At("Pictures"));
    // The pictures folder is looked up in this file under XDG_CONFIG_HOME, so it has to name the
    // temporary one.
    WriteBytes(At("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"" + At("Pictures") + "\"\n");
    BTestInput::ForgetFilePanelChoices();

    WriteBytes(At("app/tovo"), "stands for the program\n");
    fs::create_directories(At("app/Document Handlers"));
    // AddOnSymbol searches the process's mappings for the end of this path, so the two must change
    // together.
    fs::copy_file(TOVO_HANDLER_FILE, At("app/Document Handlers/TovoHandler"));
    fs::create_directories(At("app/AddOns"));
    for (const char* tool : {"UnTovo", "Scalene", "Ellipsoid"})
        fs::copy_file(std::string(TOVO_ADDONS_FOLDER) + "/" + tool, At("app/AddOns/") + tool);
    fs::create_directories(At("app/Transformations"));
    fs::copy_file(TEST_DEFAULT_IMAGE, At("app/Transformations/Default Image"));

    BTestInput::AnswerMenus([this](const std::vector<std::string>& items) {
        std::lock_guard<std::mutex> guard(m_lock);
        // Recorded before any answer is chosen, so a menu that is merely closed shows up in
        // Menus() too.
        m_menus.push_back(items);
        m_changed.notify_all();
        if (m_menu_answers.empty())
            return int32(-1);
        std::string wanted = m_menu_answers.front();
        // The answer is used up even when no item matches: a wrong label closes this menu and does
        // not wait for a later one. With "Redo" queued and the items {"Undo", "Redo"}, the hook
        // returns 1.
        m_menu_answers.erase(m_menu_answers.begin());
        for (size_t index = 0; index < items.size(); index++) {
            if (items[index] == wanted)
                return int32(index);
        }
        return int32(-1);
    });
    BTestInput::AnswerFilePanels([this](const BTestInput::FilePanelQuestion& question,
                                        std::vector<std::string>* paths) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_panels.push_back({question.save, question.title, question.directory, question.saveText});
        m_changed.notify_all();
        // Without a queued answer the panel counts as cancelled, but it has already been recorded.
        // A queued empty list is still an answer and returns true.
        if (m_panel_answers.empty())
            return false;
        *paths = m_panel_answers.front();
        m_panel_answers.erase(m_panel_answers.begin());
        return true;
    });
}

void EditorApplicationTest::TearDown()
{
    // Both hooks hold this fixture's address, so they must be gone before it is destroyed.
    BTestInput::AnswerMenus(nullptr);
    BTestInput::AnswerFilePanels(nullptr);
}

void EditorApplicationTest::WriteBytes(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
    // failure itself.
    ASSERT_TRUE(out.good());
}

std::string EditorApplicationTest::ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EditorApplicationTest::WriteImage(const std::string& path, BBitmap* bitmap)
{
    fs::path file(path);
    fs::create_directories(file.parent_path());
    entry_ref folder;
    ASSERT_EQ(get_ref_for_path(file.parent_path().c_str(), &folder), B_OK);
    ASSERT_EQ(ConvertBBitmapToFile(bitmap, &folder, file.filename().c_str(), B_PNG_FORMAT), 0);
}

bool EditorApplicationTest::RunApplication(const std::function<void(QxApplication*)>& body)
{
    // The render pool's threads start with the first render and stay: start
    // them before the runner counts the threads.
    RenderWorkers::Run(
        1, [](int32, void*) {}, nullptr);
    return m_runner.Run(body);
}

void EditorApplicationTest::Stamp(TovoDocument* document, float x, float y)
{
    // Held from opening the undo step to closing it, so no other holder of the document lock sees
    // half a stamp. A document without the Ellipsoid tool is left unchanged, with no step added.
    BAutolock lock(document->DocumentLock());
    for (int32 i = 0; i < document->CountTransformers(); i++) {
        Transformer* tool = document->TransformerAt(i);
        if (std::strcmp(tool->GetInfo()->GetString("Name", ""), "Ellipsoid") != 0)
            continue;
        document->UndoAction("Ellipsoid Stamp");
        tool->Operation(x, y, nullptr);
        document->EndUndoAction();
    }
}

BBitmap* EditorApplicationTest::WorkAtHalfSize(TovoEditorWindow* window)
{
    TovoDocument* document = window->GetTovoDocument();
    BBitmap* half = ScaleBitmap(document->GetOriginalBitmap(), 50.0f, 1);
    if (half == nullptr || !window->Lock())
        return nullptr;
    window->SetCanvasBitmap(half);
    window->Unlock();
    BMessage scaled(TOVO_SET_BITMAP);
    // Only the pointer travels in the message, which is why the last line can tell by address
    // whether the document took over this very bitmap.
    scaled.AddPointer("bitmap", half);
    window->PostMessage(&scaled);
    // The window passes it on to the processing looper first.
    sync_looper(BMessenger(window));
    SyncProcessing(window);
    BAutolock lock(document->DocumentLock());
    return document->GetWorkingBitmap() == half ? half : nullptr;
}

void EditorApplicationTest::SyncProcessing(TovoEditorWindow* window)
{
    // The window first: it passes some commands on to the processing looper.
    sync_looper(BMessenger(window));
    sync_looper(window->ProcessMessenger());
    // A second pass over the window handles what the processing looper posted back to it. One call
    // covers one such round trip, so a longer exchange needs another call.
    sync_looper(BMessenger(window));
    BTestInput::WaitForWindow(window);
}

namespace {

class CallingLooper : public BLooper
{
public:
    explicit CallingLooper(const std::function<void()>& what)
        : BLooper("test caller"), m_what(what)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'call') {
            BLooper::MessageReceived(message);
            return;
        }
        m_what();
        // The reply goes out only after the function has returned; this is what keeps the sender
        // in RunInLooper waiting until then.
        message->SendReply(B_REPLY);
    }

private:
    std::function<void()> m_what;
};

} // namespace

// Runs the function in a looper's thread of its own and returns when it is done. The caller must
// not hold a lock the function takes, or both wait for each other.
void EditorApplicationTest::RunInLooper(const std::function<void()>& what)
{
    CallingLooper* looper = new CallingLooper(what);
    looper->Run();
    BMessage reply;
    BMessenger(looper).SendMessage('call', &reply);
    // Quit wants the lock and deletes the looper, so there is no delete here.
    if (looper->Lock())
        looper->Quit();
}

TovoEditorWindow* EditorApplicationTest::WaitForEditorWindow(const char* title)
{
    TovoEditorWindow* found = nullptr;
    wait_until([&] {
        // The cast gives null for a window of another class with this title, and the wait goes on.
        found = dynamic_cast<TovoEditorWindow*>(find_window(title));
        return found != nullptr && !found->IsHidden();
    });
    if (found != nullptr)
        SyncProcessing(found);
    return found;
}

TovoDocumentHandler* EditorApplicationTest::Handler(QxApplication* application)
{
    if (application->CountDocumentHandlers() < 1)
        return nullptr;
    // Only the first handler is looked at; the result is null when it is of another class.
    return dynamic_cast<TovoDocumentHandler*>(application->DocumentHandlerAt(0));
}

void* EditorApplicationTest::AddOnSymbol(const char* name)
{
    // The handler is loaded already: its file is among the process's
    // mappings, and dlopen only finds it.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t at = line.find("/Document Handlers/TovoHandler");
        if (at == std::string::npos)
            continue;
        // The path is the last field of a mapping line and the first to contain a slash, so
        // everything from there on is the file name, including the space in "Document Handlers".
        size_t start = line.find('/');
        void* handle = dlopen(line.substr(start).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            continue;
        void* symbol = dlsym(handle, name);
        // This gives back only the reference dlopen just added. The application's own load keeps
        // the file mapped, and the symbol is good for as long as that lasts.
        dlclose(handle);
        return symbol;
    }
    return nullptr;
}

std::vector<std::vector<std::string>> EditorApplicationTest::Menus()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_menus;
}

void EditorApplicationTest::AnswerNextMenu(const std::string& label)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Answers are used in the order queued and must be here before the menu opens; a menu that
    // finds the queue empty is closed.
    m_menu_answers.push_back(label);
}

std::vector<EditorApplicationTest::PanelSeen> EditorApplicationTest::Panels()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_panels;
}

bool EditorApplicationTest::WaitForPanels(size_t count)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The count is compared with the whole record, not with panels opened since the call, so
    // panels already seen must be included in it.
    return wait_on(m_changed, guard, [&] { return m_panels.size() >= count; });
}

void EditorApplicationTest::AnswerNextPanel(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_panel_answers.push_back(paths);
}
