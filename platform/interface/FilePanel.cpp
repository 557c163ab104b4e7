#include "FilePanel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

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

#include "QtBridge.h"
#include "TestHooks.h"
#include <Entry.h>
#include <Path.h>

using namespace BPrivate;

namespace {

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
            BMessenger target = BMessenger::FromTokens(message->GetInt32("looper", -1),
                                                       message->GetInt32("handler", -1));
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

struct FieldChoice
{
    BMenuField* field;
    std::string label;
    std::vector<std::string> items;
    int32 marked;
};

struct ShowRequest
{
    file_panel_mode mode;
    std::string title;
    std::string directory;
    std::string save_text;
    std::string accept_label;
    std::string cancel_label;
    uint32 flavors;
    bool multiple;
    bool modal;
    bool hide_when_done;
    uint32 what;
    BMessage message;
    BMessenger target;
    BMessenger window;
    std::vector<FieldChoice> fields;
};

// The panel's settings (used on the caller's thread) and its dialog (Qt
// thread only).
struct FilePanelState
{
    file_panel_mode mode;
    BMessenger target;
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
    size_t next_selected = 0;

    std::mutex mutex; // guards showing, directory and save_text
    bool showing = false;

    // Qt thread only: the dialog and what the last Show() asked.
    QPointer<QFileDialog> dialog;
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

// The folder a choice was made in: a save's folder, the folder of the first
// file opened, or the first folder itself when the panel chooses folders.
QString chosen_folder(const ShowRequest& request, const QStringList& paths)
{
    if (paths.isEmpty())
        return QString();
    QString path = paths.first();
    if (request.mode == B_OPEN_PANEL && request.flavors == B_DIRECTORY_NODE)
        return path;
    int slash = path.lastIndexOf('/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Builds the result and hands it to the panel's window (Qt thread).
void deliver(const ShowRequest& request, const QStringList& paths)
{
    BMessage result(request.message);
    if (request.mode == B_OPEN_PANEL) {
        for (const QString& path : paths) {
            entry_ref ref;
            QByteArray bytes = path.toUtf8();
            if (get_ref_for_path(bytes.constData(), &ref) == B_OK)
                result.AddRef("refs", &ref);
        }
    } else {
        if (paths.isEmpty())
            return;
        QString path = paths.first();
        int slash = path.lastIndexOf('/');
        QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
        QString name = path.mid(slash + 1);
        entry_ref directory;
        QByteArray folderBytes = folder.toUtf8();
        if (get_ref_for_path(folderBytes.constData(), &directory) != B_OK || name.isEmpty())
            return;
        result.AddRef("directory", &directory);
        result.AddString("name", name.toUtf8().constData());
    }
    BMessage forward(kForward);
    forward.AddMessage("result", &result);
    forward.AddInt32("looper", request.target.LooperToken());
    forward.AddInt32("handler", request.target.HandlerToken());
    request.window.SendMessage(&forward, (BHandler*)nullptr, 0);
}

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

void finish(const std::shared_ptr<FilePanelState>& state, bool accepted, const QStringList& paths)
{
    const ShowRequest& request = state->current;
    bool hide = !accepted || request.hide_when_done;
    // The panel opens again where the user went, and the next new panel
    // may start there too.
    std::string folder = accepted ? chosen_folder(request, paths).toStdString() : std::string();
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (hide)
            state->showing = false;
        if (!folder.empty())
            state->directory = folder;
    }
    if (!folder.empty()) {
        std::lock_guard<std::mutex> lock(s_last_directory_lock);
        s_last_directory = folder;
    }
    if (accepted)
        deliver(request, paths);
    else
        cancelled(request);
    if (state->dialog != nullptr) {
        if (hide)
            state->dialog->hide();
        else
            state->dialog->show();
    }
    if (hide) {
        BMessage hidden(kWasHidden);
        request.window.SendMessage(&hidden, (BHandler*)nullptr, 0);
    }
}

void add_field_choices(QFileDialog* dialog, const ShowRequest& request)
{
    QGridLayout* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (grid == nullptr)
        return;
    for (const FieldChoice& choice : request.fields) {
        int row = grid->rowCount();
        QComboBox* combo = new QComboBox(dialog);
        for (const std::string& item : choice.items)
            combo->addItem(QString::fromUtf8(item.c_str()));
        if (choice.marked >= 0)
            combo->setCurrentIndex(choice.marked);
        grid->addWidget(new QLabel(QString::fromUtf8(choice.label.c_str()), dialog), row, 0);
        grid->addWidget(combo, row, 1);
        BMessenger window = request.window;
        BMenuField* field = choice.field;
        QPointer<QFileDialog> guard(dialog);
        bool save = request.mode == B_SAVE_PANEL;
        QObject::connect(combo, &QComboBox::currentIndexChanged, dialog,
                         [window, field, guard, save](int index) {
                             BMessage mark(kMarkItem);
                             mark.AddPointer("field", field);
                             mark.AddInt32("index", index);
                             QLineEdit* name = save && guard
                                                   ? guard->findChild<QLineEdit*>("fileNameEdit")
                                                   : nullptr;
                             if (name != nullptr)
                                 mark.AddString("typed", name->text().toUtf8().constData());
                             window.SendMessage(&mark, (BHandler*)nullptr, 0);
                         });
    }
}

void show_dialog(std::shared_ptr<FilePanelState> state, const ShowRequest& request)
{
    state->current = request;
    bool created = state->dialog == nullptr;
    if (created) {
        QFileDialog* dialog = new QFileDialog(nullptr);
        state->dialog = dialog;
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        add_field_choices(dialog, request);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [state](int result) {
            finish(state, result == QDialog::Accepted, state->dialog->selectedFiles());
        });
    }
    QFileDialog* dialog = state->dialog;
    dialog->setWindowTitle(QString::fromUtf8(request.title.c_str()));
    dialog->setDirectory(QString::fromUtf8(request.directory.c_str()));
    bool directories = request.flavors == B_DIRECTORY_NODE;
    if (request.mode == B_SAVE_PANEL) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(QString::fromUtf8(request.save_text.c_str()));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(directories        ? QFileDialog::Directory
                            : request.multiple ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
    }
    if (!request.accept_label.empty())
        dialog->setLabelText(QFileDialog::Accept, QString::fromUtf8(request.accept_label.c_str()));
    if (!request.cancel_label.empty())
        dialog->setLabelText(QFileDialog::Reject, QString::fromUtf8(request.cancel_label.c_str()));
    dialog->setWindowModality(request.modal ? Qt::ApplicationModal : Qt::NonModal);

    BTestInput::FilePanelAnswerer answerer = test_file_panel_answerer();
    dialog->show();
    dialog->raise();
    if (answerer) {
        BTestInput::FilePanelQuestion question{request.mode == B_SAVE_PANEL,
                                               request.title,
                                               request.directory,
                                               request.save_text,
                                               request.multiple,
                                               request.flavors};
        std::vector<std::string> chosen;
        bool accepted = answerer(question, &chosen);
        QStringList paths;
        for (const std::string& path : chosen)
            paths.append(QString::fromStdString(path));
        finish(state, accepted, paths);
    }
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, void*,
                       bool modal, bool hideWhenDone)
    : m_state(std::make_shared<FilePanelState>())
{
    m_state->mode = mode;
    m_state->target = target ? *target : be_app_messenger;
    m_state->message = message ? new BMessage(*message) : nullptr;
    m_state->flavors = nodeFlavors ? nodeFlavors : uint32(B_FILE_NODE);
    m_state->multiple = mode == B_OPEN_PANEL && allowMultipleSelection;
    m_state->modal = modal;
    m_state->hide_when_done = hideWhenDone;
    m_state->directory = home_folder();
    if (directory != nullptr)
        SetPanelDirectory(directory);
    m_state->window = new PanelWindow(this, mode == B_OPEN_PANEL ? "Open" : "Save");
    m_state->window->Run();
}

BFilePanel::~BFilePanel()
{
    std::shared_ptr<FilePanelState> state = m_state;
    qt_post([state] {
        if (state->dialog != nullptr)
            state->dialog->deleteLater();
    });
    if (state->window->Lock())
        state->window->Quit();
    delete state->message;
}

void BFilePanel::Show()
{
    ShowRequest request;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->showing = true;
        request.directory = m_state->directory;
    }
    request.mode = m_state->mode;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        request.save_text = m_state->save_text;
    }
    request.accept_label = m_state->accept_label;
    request.cancel_label = m_state->cancel_label;
    request.flavors = m_state->flavors;
    request.multiple = m_state->multiple;
    request.modal = m_state->modal;
    request.hide_when_done = m_state->hide_when_done;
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
    if (window->Lock()) {
        request.title = window->Title();
        BView* background = window->ChildAt(0);
        for (int32 i = 0; background && i < background->CountChildren(); i++) {
            BMenuField* field = dynamic_cast<BMenuField*>(background->ChildAt(i));
            if (field == nullptr || (field->Name() && strcmp(field->Name(), "DirMenuField") == 0))
                continue;
            FieldChoice choice{field, field->Label() ? field->Label() : "", {}, -1};
            for (int32 j = 0; BMenuItem* item = field->Menu()->ItemAt(j); j++)
                choice.items.push_back(item->Label() ? item->Label() : "");
            choice.marked = field->Menu()->FindMarkedIndex();
            request.fields.push_back(choice);
        }
        window->Unlock();
    }
    std::shared_ptr<FilePanelState> state = m_state;
    qt_post([state, request] { show_dialog(state, request); });
}

void BFilePanel::Hide()
{
    std::shared_ptr<FilePanelState> state = m_state;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (!state->showing)
            return;
        state->showing = false;
    }
    qt_post([state] {
        if (state->dialog != nullptr)
            state->dialog->hide();
    });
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

void BFilePanel::SetMessage(BMessage* message)
{
    delete m_state->message;
    m_state->message = message ? new BMessage(*message) : nullptr;
}

void BFilePanel::SetSaveText(const char* text)
{
    QString name = QString::fromUtf8(text ? text : "");
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->save_text = text ? text : "";
    }
    std::shared_ptr<FilePanelState> state = m_state;
    qt_post([state, name] {
        if (state->dialog != nullptr)
            state->dialog->selectFile(name);
    });
}

status_t BFilePanel::GetSaveText(char* buffer, size_t length) const
{
    if (buffer == nullptr || length == 0)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->save_text.size() >= length)
        return B_NAME_TOO_LONG;
    memcpy(buffer, m_state->save_text.c_str(), m_state->save_text.size() + 1);
    return B_OK;
}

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
    QString folder = QString::fromUtf8(path);
    qt_post([state, folder] {
        if (state->dialog != nullptr)
            state->dialog->setDirectory(folder);
    });
}

void BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
    if (directory == nullptr)
        return;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        path = m_state->directory;
    }
    get_ref_for_path(path.c_str(), directory);
}

void BPrivate::forget_last_panel_directory()
{
    std::lock_guard<std::mutex> lock(s_last_directory_lock);
    s_last_directory.clear();
}

void BFilePanel::SetLastChosenDirectory(const char* path)
{
    std::lock_guard<std::mutex> lock(s_last_directory_lock);
    s_last_directory = path != nullptr ? path : "";
}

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

status_t BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (m_state->next_selected >= m_state->selected.size())
        return B_ENTRY_NOT_FOUND;
    *ref = m_state->selected[m_state->next_selected++];
    return B_OK;
}
