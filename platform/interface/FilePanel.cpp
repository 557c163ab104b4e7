/*
 * Runs a native file dialog on the Qt thread and reports its outcome to a messenger through a
 * window that belongs to the panel. Show() copies the settings into a ShowRequest and posts it;
 * show_dialog() opens the dialog, and finish() takes the answer, updates the shared state and
 * sends the result to the PanelWindow. That window handles its messages in order, so menu choices
 * made in the dialog take effect before the result goes to the target. FilePanelState is held by
 * shared pointer, because posted closures may run after the BFilePanel is gone.
 */
#include "FilePanel.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <Application.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <View.h>
#include <Window.h>

#include <Entry.h>
#include <Path.h>

#include "NativeFilePanel.h"
#include "QtBridge.h"
#include "TestHooks.h"

using namespace BPrivate;

namespace {

// Messages from the panel to its own window. The first two carry what the Qt thread learned over
// to the window's thread, where the menus and the selection are handled.
enum : uint32
{
    kMarkItem = '_FPM', // "field" (pointer), "index" (int32)
    kForward = '_FPR',  // "result" (message), "target" (messenger tokens)
    kWasHidden = '_FPH',
};

// The panel's window: it keeps the menu fields the dialog shows, and passes
// the results on in order after the choices made in those fields.
class PanelWindow : public BWindow
{
public:
    // Builds the view tree callers find through Window(): one background view as the first child,
    // with a "DirMenuField" in it. find_field() and BFilePanel::Show() look for menu fields among
    // that view's children, so a field added elsewhere is not seen.
    PanelWindow(BFilePanel* panel, const char* title)
        : BWindow(BRect(100, 100, 599, 159), title, B_TITLED_WINDOW, 0), m_panel(panel)
    {
        BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
        background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
        AddChild(background);
        BPopUpMenu* folders = new BPopUpMenu("folders");
        background->AddChild(new BMenuField(BRect(10, 18, 300, 40), "DirMenuField", "", folders));
    }

    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
        case kMarkItem: {
            void* pointer = nullptr;
            message->FindPointer("field", &pointer);
            // The pointer was taken when the dialog was made, so it is only compared with the
            // present children and not followed until it is found. A field removed since then
            // gives null and the choice is dropped.
            BMenuField* field = find_field(static_cast<BMenuField*>(pointer));
            BMenuItem* item =
                field ? field->Menu()->ItemAt(message->GetInt32("index", -1)) : nullptr;
            // What the user has typed so far, for a target that follows
            // the choice with the name (GetSaveText).
            const char* typed = nullptr;
            if (message->FindString("typed", &typed) == B_OK)
                m_panel->SetSaveText(typed);
            if (item != nullptr) {
                field->Menu()->ItemChosen(item);
                // ItemChosen() may have marked the item already; this makes sure it is marked
                // before its message goes out.
                if (!item->IsMarked())
                    item->SetMarked(true);
                item->Invoke();
            }
            break;
        }
        case kForward: {
            BMessage result;
            if (message->FindMessage("result", &result) != B_OK)
                break;
            // The target travels as two tokens; it is rebuilt here from the request's copy, so it
            // is the target that was set when Show() ran.
            BMessenger target = BMessenger::FromTokens(message->GetInt32("looper", -1),
                                                       message->GetInt32("handler", -1));
            // Going through the panel rather than straight to the target lets SendMessage() record
            // the refs for GetNextSelectedRef().
            m_panel->SendMessage(&target, &result);
            break;
        }
        case kWasHidden:
            m_panel->WasHidden();
            break;
        default:
            BWindow::MessageReceived(message);
            break;
        }
    }

    // The application quitting takes the panel's window along.
    bool QuitRequested() override { return true; }

    // Returns wanted only if it is still a direct child of the background view, else null. It does
    // not dereference wanted, so a stale pointer does no harm here.
    BMenuField* find_field(BMenuField* wanted)
    {
        BView* background = ChildAt(0);
        for (int32 i = 0; background && i < background->CountChildren(); i++) {
            if (background->ChildAt(i) == wanted)
                return wanted;
        }
        return nullptr;
    }

private:
    BFilePanel* m_panel;
};

} // namespace

namespace BPrivate {

// A snapshot of the panel's settings for one showing of the dialog. It is copied to the Qt thread,
// so setters called while the dialog is open change the next Show() and not the result of this
// one. The entries of fields and dialog_choices match by index.
struct ShowRequest
{
    file_panel_mode mode;
    FileDialogRequest dialog;
    uint32 flavors;
    bool hide_when_done;
    // The code of the message to be sent on success; a cancel reports it as "old_what".
    uint32 what;
    BMessage message;
    BMessenger target;
    BMessenger window;
    std::vector<BMenuField*> fields; // in the order of dialog_choices
    std::vector<FileDialogChoice> dialog_choices;
};

// The panel's settings (used on the caller's thread) and its dialog (Qt
// thread only).
struct FilePanelState
{
    file_panel_mode mode;
    BMessenger target;
    // Owned by the panel: a private copy of the caller's message, freed in SetMessage() and in the
    // destructor. Null means that Show() makes a message with the default code.
    BMessage* message = nullptr;
    std::string directory;
    std::string save_text;
    std::string accept_label;
    std::string cancel_label;
    uint32 flavors = 0;
    bool multiple = true;
    bool modal = false;
    bool hide_when_done = true;
    PanelWindow* window = nullptr;
    std::vector<entry_ref> selected;
    // Index in selected of the ref that GetNextSelectedRef() gives next. SendMessage() and
    // Rewind() set it back to 0.
    size_t next_selected = 0;

    std::mutex mutex; // guards showing, directory and save_text
    bool showing = false;

    // Qt thread only: the dialog and what the last Show() asked.
    NativeFilePanel native;
    ShowRequest current;
};

} // namespace BPrivate

namespace {

std::string home_folder()
{
    const char* home = getenv("HOME");
    return home ? home : "/";
}

// The folder of the last choice made in any panel; empty before the first.
std::mutex s_last_directory_lock;
std::string s_last_directory;

// The folder of path: the root for a path without a slash or directly in
// the root.
std::string folder_of(const std::string& path)
{
    // "/home/docs/a.txt" gives "/home/docs"; "/a.txt" has its only slash at 0 and gives "/", where
    // a plain substr would give an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The folder a choice was made in: a save's folder, the folder of the first
// file opened, or the first folder itself when the panel chooses folders.
std::string chosen_folder(const ShowRequest& request, const std::vector<std::string>& paths)
{
    // An empty result tells finish() to leave the remembered folders as they are.
    if (paths.empty())
        return std::string();
    // This holds only when folders are the sole flavor. With folders and files mixed, the parent
    // of the first path is used, even if that path is a folder.
    if (request.mode == B_OPEN_PANEL && request.flavors == B_DIRECTORY_NODE)
        return paths.front();
    return folder_of(paths.front());
}

// Builds the result and hands it to the panel's window (Qt thread).
void deliver(const ShowRequest& request, const std::vector<std::string>& paths)
{
    BMessage result(request.message);
    if (request.mode == B_OPEN_PANEL) {
        for (const std::string& path : paths) {
            entry_ref ref;
            // A path that gives no ref is left out, and the message is still sent with the others.
            if (get_ref_for_path(path.c_str(), &ref) == B_OK)
                result.AddRef("refs", &ref);
        }
    } else {
        if (paths.empty())
            return;
        const std::string& path = paths.front();
        size_t slash = path.rfind('/');
        // The file to save need not exist yet, so its folder goes as a ref and its name as text:
        // "/tmp/a.txt" becomes the folder "/tmp" and the name "a.txt".
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        entry_ref directory;
        // Without a folder ref or with an empty name, as for a path that ends in a slash, no
        // result is sent at all.
        if (get_ref_for_path(folder_of(path).c_str(), &directory) != B_OK || name.empty())
            return;
        result.AddRef("directory", &directory);
        result.AddString("name", name.c_str());
    }
    BMessage forward(kForward);
    forward.AddMessage("result", &result);
    forward.AddInt32("looper", request.target.LooperToken());
    forward.AddInt32("handler", request.target.HandlerToken());
    request.window.SendMessage(&forward, (BHandler*)nullptr, 0);
}

// Sends B_CANCEL by the same route as a result, so it too arrives after the menu choices made
// earlier in the dialog.
void cancelled(const ShowRequest& request)
{
    BMessage cancel(B_CANCEL);
    cancel.AddInt32("old_what", int32(request.what));
    BMessage forward(kForward);
    forward.AddMessage("result", &cancel);
    forward.AddInt32("looper", request.target.LooperToken());
    forward.AddInt32("handler", request.target.HandlerToken());
    request.window.SendMessage(&forward, (BHandler*)nullptr, 0);
}

// Ends one answer of the dialog, on the Qt thread. The shared state is updated before any message
// leaves, so a target that reacts to the result already finds the new folder and the right
// IsShowing(). The result is sent before kWasHidden, so WasHidden() runs after the target's
// message has been passed on.
void finish(const std::shared_ptr<FilePanelState>& state, bool accepted,
            const std::vector<std::string>& paths)
{
    const ShowRequest& request = state->current;
    // A cancel hides the panel in any case; an accepted choice leaves it open when hide_when_done
    // is false.
    bool hide = !accepted || request.hide_when_done;
    // The panel opens again where the user went, and the next new panel
    // may start there too.
    std::string folder = accepted ? chosen_folder(request, paths) : std::string();
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (hide)
            state->showing = false;
        if (!folder.empty())
            state->directory = folder;
    }
    if (!folder.empty()) {
        // Taken after the state's mutex is released, so the two locks are not held together here
        // and cannot deadlock on their order.
        std::lock_guard<std::mutex> lock(s_last_directory_lock);
        s_last_directory = folder;
    }
    if (accepted)
        deliver(request, paths);
    else
        cancelled(request);
    // Also called with true, to keep the dialog up for a further choice when the panel stays open.
    state->native.SetVisible(!hide);
    if (hide) {
        BMessage hidden(kWasHidden);
        request.window.SendMessage(&hidden, (BHandler*)nullptr, 0);
    }
}

// The dialog's choices mark the item picked in the matching menu field of
// the panel's window.
NativeFilePanel::ChoiceMade choice_marker(const ShowRequest& request)
{
    // Copied out of the request because the closure lives on with the dialog, longer than the
    // request passed in.
    BMessenger window = request.window;
    std::vector<BMenuField*> fields = request.fields;
    return [window, fields](size_t choice, int32 index, const char* typed) {
        BMessage mark(kMarkItem);
        // The choice number indexes fields, which works because Show() adds a field and its dialog
        // choice together.
        mark.AddPointer("field", fields[choice]);
        mark.AddInt32("index", index);
        if (typed != nullptr)
            mark.AddString("typed", typed);
        window.SendMessage(&mark, (BHandler*)nullptr, 0);
    };
}

// Runs on the Qt thread. The dialog is created at the first Show() and kept, so its menu choices
// are those of the first request, while the rest of the request is applied by each Show().
void show_dialog(std::shared_ptr<FilePanelState> state, const ShowRequest& request)
{
    state->current = request;
    if (!state->native.Exists()) {
        state->native.Create(
            request.dialog_choices, request.dialog.save,
            [state](bool accepted, const std::vector<std::string>& paths) {
                finish(state, accepted, paths);
            },
            choice_marker(request));
    }
    // With an answerer set by a test, the question is put to it and its answer goes through the
    // same finish() as a user's, before this function returns.
    BTestInput::FilePanelAnswerer answerer = test_file_panel_answerer();
    state->native.Show(request.dialog);
    if (answerer) {
        const FileDialogRequest& dialog = request.dialog;
        BTestInput::FilePanelQuestion question{dialog.save,      dialog.title,
                                               dialog.directory, dialog.save_text,
                                               dialog.multiple,  request.flavors};
        std::vector<std::string> chosen;
        bool accepted = answerer(question, &chosen);
        finish(state, accepted, chosen);
    }
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, void*,
                       bool modal, bool hideWhenDone)
    : m_state(std::make_shared<FilePanelState>())
{
    m_state->mode = mode;
    // Without a target the results go to the application.
    m_state->target = target ? *target : be_app_messenger;
    m_state->message = message ? new BMessage(*message) : nullptr;
    m_state->flavors = nodeFlavors ? nodeFlavors : uint32(B_FILE_NODE);
    // A save panel takes one name, whatever the caller asked for.
    m_state->multiple = mode == B_OPEN_PANEL && allowMultipleSelection;
    m_state->modal = modal;
    m_state->hide_when_done = hideWhenDone;
    // Set first, so that a directory that cannot be turned into a path leaves the home folder in
    // place.
    m_state->directory = home_folder();
    if (directory != nullptr)
        SetPanelDirectory(directory);
    m_state->window = new PanelWindow(this, mode == B_OPEN_PANEL ? "Open" : "Save");
    // The window is not shown here, so its message loop has to be started by hand; without it the
    // forwarded results would never be handled.
    m_state->window->Run();
}

BFilePanel::~BFilePanel()
{
    // The closure keeps the state, and with it the native dialog, alive until Destroy() has run on
    // the Qt thread.
    std::shared_ptr<FilePanelState> state = m_state;
    qt_post([state] { state->native.Destroy(); });
    // Quit() must be called with the window locked. The window holds a plain pointer to this
    // panel, so it has to go before the panel does.
    if (state->window->Lock())
        state->window->Quit();
    delete state->message;
}

// Gathers the settings on the caller's thread and returns without waiting for the dialog.
// IsShowing() is true from here on, even before the Qt thread has opened anything.
void BFilePanel::Show()
{
    ShowRequest request;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->showing = true;
        request.dialog.directory = m_state->directory;
    }
    request.mode = m_state->mode;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        request.dialog.save_text = m_state->save_text;
    }
    request.dialog.save = m_state->mode == B_SAVE_PANEL;
    request.dialog.accept_label = m_state->accept_label;
    request.dialog.cancel_label = m_state->cancel_label;
    request.flavors = m_state->flavors;
    request.dialog.directories = m_state->flavors == B_DIRECTORY_NODE;
    request.dialog.multiple = m_state->multiple;
    request.dialog.modal = m_state->modal;
    request.hide_when_done = m_state->hide_when_done;
    // The default code for the result. If the caller gave a message, its own code replaces this
    // one below, so "old_what" in a cancel matches what a success would have sent.
    request.what = m_state->mode == B_OPEN_PANEL ? B_REFS_RECEIVED : B_SAVE_REQUESTED;
    if (m_state->message != nullptr)
        request.message = *m_state->message;
    else
        request.message = BMessage(request.what);
    request.what = request.message.what;
    request.target = m_state->target;
    request.window = BMessenger(m_state->window);
    // The panel's window: its title and the menu fields in it.
    PanelWindow* window = m_state->window;
    // The title, fields and menus belong to the window's thread, so they are read under its lock.
    // If the lock fails, the dialog goes up without title or choices.
    if (window->Lock()) {
        request.dialog.title = window->Title();
        BView* background = window->ChildAt(0);
        for (int32 i = 0; background && i < background->CountChildren(); i++) {
            BMenuField* field = dynamic_cast<BMenuField*>(background->ChildAt(i));
            // Skips views that are not menu fields and the panel's own folder menu; what is left
            // are the fields callers added.
            if (field == nullptr || (field->Name() && strcmp(field->Name(), "DirMenuField") == 0))
                continue;
            FileDialogChoice choice{field->Label() ? field->Label() : "", {}, -1};
            // ItemAt() gives null past the last item, which ends the loop. An item without a label
            // is kept as an empty string, so the dialog's indices still match the menu's.
            for (int32 j = 0; BMenuItem* item = field->Menu()->ItemAt(j); j++)
                choice.items.push_back(item->Label() ? item->Label() : "");
            choice.marked = field->Menu()->FindMarkedIndex();
            request.fields.push_back(field);
            request.dialog_choices.push_back(choice);
        }
        window->Unlock();
    }
    std::shared_ptr<FilePanelState> state = m_state;
    // Captures the state and not the panel, which may be deleted before this runs.
    qt_post([state, request] { show_dialog(state, request); });
}

void BFilePanel::Hide()
{
    std::shared_ptr<FilePanelState> state = m_state;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Nothing to do if the dialog is already down. This keeps WasHidden() from being called a
        // second time after finish() has hidden the panel.
        if (!state->showing)
            return;
        state->showing = false;
    }
    qt_post([state] { state->native.SetVisible(false); });
    BMessage hidden(kWasHidden);
    m_state->window->PostMessage(&hidden);
}

bool BFilePanel::IsShowing() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->showing;
}

void BFilePanel::WasHidden() {}
void BFilePanel::SelectionChanged() {}

// Replaces the remembered selection with the refs of this message before sending it, so a target
// that calls GetNextSelectedRef() sees the new files. A cancel or a save has no "refs" and leaves
// the selection empty.
void BFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
    if (target == nullptr || message == nullptr)
        return;
    m_state->selected.clear();
    m_state->next_selected = 0;
    entry_ref ref;
    for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
        m_state->selected.push_back(ref);
    target->SendMessage(message);
}

BWindow* BFilePanel::Window() const
{
    return m_state->window;
}

BMessenger BFilePanel::Messenger() const
{
    return m_state->target;
}

file_panel_mode BFilePanel::PanelMode() const
{
    return m_state->mode;
}

void BFilePanel::SetTarget(BMessenger target)
{
    m_state->target = target;
}

// Copies the message, so the caller keeps its own. A null message brings back the default code at
// the next Show().
void BFilePanel::SetMessage(BMessage* message)
{
    delete m_state->message;
    m_state->message = message ? new BMessage(*message) : nullptr;
}

// Stores the name for the next Show() and also passes it to a dialog that may be open. The window
// calls this too, with the text typed so far, before a menu choice is carried out.
void BFilePanel::SetSaveText(const char* text)
{
    std::string name = text ? text : "";
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->save_text = text ? text : "";
    }
    std::shared_ptr<FilePanelState> state = m_state;
    qt_post([state, name] { state->native.SelectFile(name); });
}

status_t BFilePanel::GetSaveText(char* buffer, size_t length) const
{
    if (buffer == nullptr || length == 0)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // The length must leave room for the closing zero byte: "a.txt" needs 6, and a buffer of 5
    // gives B_NAME_TOO_LONG and stays untouched.
    if (m_state->save_text.size() >= length)
        return B_NAME_TOO_LONG;
    memcpy(buffer, m_state->save_text.c_str(), m_state->save_text.size() + 1);
    return B_OK;
}

// Any button other than B_DEFAULT_BUTTON sets the cancel label. The label is read at the next
// Show().
void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
    (button == B_DEFAULT_BUTTON ? m_state->accept_label : m_state->cancel_label) =
        label ? label : "";
}

void BFilePanel::SetNodeFlavors(uint32 flavors)
{
    m_state->flavors = flavors ? flavors : uint32(B_FILE_NODE);
}

void BFilePanel::SetPanelDirectory(const entry_ref* directory)
{
    if (directory == nullptr)
        return;
    BPath path(directory);
    // A ref that gives no path leaves the present folder unchanged.
    if (path.InitCheck() == B_OK)
        SetPanelDirectory(path.Path());
}

void BFilePanel::SetPanelDirectory(const char* path)
{
    if (path == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->directory = path;
    }
    std::shared_ptr<FilePanelState> state = m_state;
    std::string folder = path;
    qt_post([state, folder] { state->native.SetDirectory(folder); });
}

void BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
    if (directory == nullptr)
        return;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Copied under the lock, so that the file system lookup below runs without holding it.
        path = m_state->directory;
    }
    get_ref_for_path(path.c_str(), directory);
}

void BPrivate::forget_last_panel_directory()
{
    std::lock_guard<std::mutex> lock(s_last_directory_lock);
    s_last_directory.clear();
}

// The folder is shared by all panels of the program; null clears it, as if no choice had been made
// yet.
void BFilePanel::SetLastChosenDirectory(const char* path)
{
    std::lock_guard<std::mutex> lock(s_last_directory_lock);
    s_last_directory = path != nullptr ? path : "";
}

// Gives B_ENTRY_NOT_FOUND before the first choice. New panels start in the home folder by
// themselves, so a caller who wants this one passes the ref to the constructor.
status_t BFilePanel::GetLastChosenDirectory(entry_ref* directory)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(s_last_directory_lock);
        path = s_last_directory;
    }
    if (directory == nullptr || path.empty())
        return B_ENTRY_NOT_FOUND;
    return get_ref_for_path(path.c_str(), directory);
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
    m_state->hide_when_done = hideWhenDone;
}

bool BFilePanel::HidesWhenDone() const
{
    return m_state->hide_when_done;
}

void BFilePanel::Refresh() {}

void BFilePanel::Rewind()
{
    m_state->next_selected = 0;
}

// Steps through the refs of the last message sent, one for each call, and gives B_ENTRY_NOT_FOUND
// after the last. Rewind() starts again at the first.
status_t BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (m_state->next_selected >= m_state->selected.size())
        return B_ENTRY_NOT_FOUND;
    *ref = m_state->selected[m_state->next_selected++];
    return B_OK;
}
