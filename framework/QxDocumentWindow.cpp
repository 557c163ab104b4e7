/*
 * Runs the window around one document: it finds a free place on the screen, turns commands and
 * panel answers into saves or messages, and asks before closing over unsaved changes. Both
 * constructors call init_document_window, which links document and window, places the window and
 * adds it to a list that document windows share under a lock. The destructor leaves that list,
 * then deletes the panels and the document. The save panel answers with a message that reaches the
 * document's Save through save_to_place, while files chosen or dropped are passed on to the
 * application.
 */
#include "QxDocumentWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <Application.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <Screen.h>

#include "QxAlert.h"
#include "QxApplication.h"
#include "QxDocument.h"
#include "QxDocumentHandler.h"

static const char* const kFrameKey = "DocumentWindow";

QxDocumentWindow::QxDocumentWindow(BMessage* archive, QxDocument* document)
    : QxWindow(archive, document, kFrameKey), m_document(document),
      m_handler(document ? document->DocumentHandler() : nullptr)
{
    init_document_window();
    // The archive constructor of the base is given no title, so the document's name is set here;
    // the other constructor passes it to the base.
    if (m_document && Lock()) {
        SetTitle(m_document->Name());
        Unlock();
    }
}

QxDocumentWindow::QxDocumentWindow(BRect frame, window_type type, uint32 flags,
                                   QxDocument* document)
    : QxWindow(frame, document ? document->Name() : "", type, flags, document, kFrameKey),
      m_document(document), m_handler(document ? document->DocumentHandler() : nullptr)
{
    init_document_window();
}

namespace {

// The document windows alive, for the placing of new ones. A window is in
// the list from the end of its base construction to the start of its
// framework destructor, while its frame can be read from any thread.
std::mutex s_document_windows_lock;
std::vector<QxDocumentWindow*> s_document_windows;

// How far each new window steps from one already in its place, and how near
// counts as in its place.
const float kCascadeStep = 24;
const float kSamePlace = 8;

} // namespace

void QxDocumentWindow::init_document_window()
{
    if (m_document)
        m_document->SetDocumentWindow(this);
    place_on_screen();
    // Added only after placing, so the window does not find itself among the taken places and step
    // away from its own position.
    std::lock_guard<std::mutex> lock(s_document_windows_lock);
    s_document_windows.push_back(this);
}

// Windows all open where the settings say; a new one steps down and right
// from every document window already there, and each stays on the screen
// (back to the screen's left-top corner, stepped, when it would leave it).
void QxDocumentWindow::place_on_screen()
{
    BRect frame = Frame();
    const BRect screen = BScreen(this).Frame();
    // Without a valid screen frame there is nothing to fit into, so the window keeps the place and
    // size it has.
    if (!screen.IsValid())
        return;
    // A window larger than the screen is cut down to it first, so the position tests below work
    // with a size that can fit.
    const float width = std::min(frame.Width(), screen.Width());
    const float height = std::min(frame.Height(), screen.Height());
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    // The others' places, read under the list's lock; the window is moved
    // without it.
    std::vector<BPoint> taken;
    {
        // Holding the lock also keeps the listed windows from going away: a destructor has to take
        // it to leave the list before it can continue.
        std::lock_guard<std::mutex> lock(s_document_windows_lock);
        for (QxDocumentWindow* other : s_document_windows)
            taken.push_back(other->Frame().LeftTop());
    }
    // Both distances must be under 8: a window 5 to the right and 3 down counts as in place, one
    // that is 24 away does not.
    auto in_place = [&](BPoint leftTop) {
        for (BPoint there : taken) {
            if (std::fabs(there.x - leftTop.x) < kSamePlace &&
                std::fabs(there.y - leftTop.y) < kSamePlace)
                return true;
        }
        return false;
    };
    BPoint leftTop = frame.LeftTop();
    // With windows at (100, 100) and (124, 124) and a start at (100, 100), two steps lead to (148,
    // 148), which is free. One try more than there are taken places bounds the loop; if it runs
    // out, the last position is used even if it is occupied.
    for (size_t tries = 0; tries <= taken.size(); tries++) {
        // Each axis is put back on its own. The offset grows with the tries, so windows sent back
        // to the corner do not pile up: the third try starts 48 in, and after 168 it begins at 0
        // again.
        if (leftTop.x + width > screen.right || leftTop.x < screen.left)
            leftTop.x = screen.left + kCascadeStep * (float)(tries % 8);
        if (leftTop.y + height > screen.bottom || leftTop.y < screen.top)
            leftTop.y = screen.top + kCascadeStep * (float)(tries % 8);
        if (!in_place(leftTop))
            break;
        leftTop += BPoint(kCascadeStep, kCascadeStep);
    }
    if (leftTop != Frame().LeftTop())
        MoveTo(leftTop);
    if (width != Frame().Width() || height != Frame().Height())
        ResizeTo(width, height);
}

QxDocumentWindow::~QxDocumentWindow()
{
    {
        // Done first, so that another window being placed cannot read the frame of one that is
        // already partly destroyed.
        std::lock_guard<std::mutex> lock(s_document_windows_lock);
        s_document_windows.erase(
            std::remove(s_document_windows.begin(), s_document_windows.end(), this),
            s_document_windows.end());
    }
    // The cast gives null when there is no application object or it is of another class, and the
    // step is then skipped.
    if (QxApplication* application = dynamic_cast<QxApplication*>(be_app))
        application->ForgetWindow(this);
    delete m_open_panel;
    delete m_save_panel;
    // Cleared before the delete, so the document's destructors no longer find a window that is
    // itself being destroyed.
    if (m_document)
        m_document->SetDocumentWindow(nullptr);
    delete m_document;
}

static bool is_folder(const entry_ref& ref)
{
    // Links are followed, so a link to a folder counts as a folder.
    BEntry entry(&ref, true);
    return entry.InitCheck() == B_OK && entry.IsDirectory();
}

bool QxDocumentWindow::GetFileFolder(entry_ref* folder)
{
    if (m_document == nullptr || !m_document->IsRefValid())
        return false;
    BEntry file(m_document->Ref());
    BEntry parent;
    // The folder may be filled in even when the answer is false, so callers must go by the result.
    return file.GetParent(&parent) == B_OK && parent.GetRef(folder) == B_OK && is_folder(*folder);
}

void QxDocumentWindow::get_panel_folder(entry_ref* folder)
{
    // Never the application's own folder: once installed it is not the
    // user's to write in.
    if (GetFileFolder(folder))
        return;
    // The remembered folder may have been removed since, hence the check that it still is one.
    if (BFilePanel::GetLastChosenDirectory(folder) == B_OK && is_folder(*folder))
        return;
    BPath path;
    if (find_directory(B_USER_PICTURES_DIRECTORY, &path) == B_OK &&
        get_ref_for_path(path.Path(), folder) == B_OK)
        return;
    // The root is the last resort, so the panel still has a folder to start in.
    if (find_directory(B_USER_DIRECTORY, &path) != B_OK)
        path.SetTo("/");
    get_ref_for_path(path.Path(), folder);
}

// The name the save panel suggests: a document named after its picture
// ("photo.jpg") is not to be saved over that picture, so another extension
// gives way to ".tovo".
static std::string suggested_save_name(const char* name)
{
    std::string file = name ? name : "";
    size_t dot = file.rfind('.');
    // Only the last extension is replaced: "trip.old.jpg" becomes "trip.old.tovo". "Untitled-1",
    // "plan.tovo" and a name whose only dot comes first, such as ".plan", stay as they are.
    if (dot == std::string::npos || dot == 0 || file.compare(dot, std::string::npos, ".tovo") == 0)
        return file;
    return file.substr(0, dot) + ".tovo";
}

static std::string panel_title(const char* format, QxDocumentHandler* handler)
{
    const char* name = handler ? handler->Info()->GetString("Name", "") : "";
    return std::string(format) + " " + name;
}

BFilePanel* QxDocumentWindow::open_panel(BFilePanel** panel, const char* title, uint32 what,
                                         const char* button, const BMessenger& target)
{
    // The title, command, button and target count only on the call that makes the panel; later
    // calls return the same panel and ignore them.
    if (*panel == nullptr) {
        entry_ref folder;
        get_panel_folder(&folder);
        BMessenger panelTarget(target);
        BMessage message(what);
        *panel = new BFilePanel(B_OPEN_PANEL, &panelTarget, &folder, B_FILE_NODE, true, &message,
                                nullptr, false, true);
        (*panel)->SetButtonLabel(B_DEFAULT_BUTTON, button);
        // The panel's window runs in a thread of its own, so it must be locked before its title is
        // changed.
        if ((*panel)->Window()->Lock()) {
            (*panel)->Window()->SetTitle(title);
            (*panel)->Window()->Unlock();
        }
    }
    return *panel;
}

void QxDocumentWindow::show_open_panel()
{
    open_panel(&m_open_panel, panel_title("Load", m_handler).c_str(), QX_DOCUMENT_OPEN_PANEL_REFS,
               "Open", BMessenger(this))
        ->Show();
}

void QxDocumentWindow::show_save_panel()
{
    if (!m_save_panel) {
        entry_ref folder;
        get_panel_folder(&folder);
        BMessenger target(this);
        BMessage message(QX_DOCUMENT_SAVE_PANEL_PLACE);
        m_save_panel = new BFilePanel(B_SAVE_PANEL, &target, &folder, B_FILE_NODE, false, &message,
                                      nullptr, false, true);
        if (m_save_panel->Window()->Lock()) {
            m_save_panel->Window()->SetTitle(panel_title("Save", m_handler).c_str());
            m_save_panel->Window()->Unlock();
        }
    }
    // The suggestion is set at each showing, not just when the panel is made, because the
    // document's name may have changed in between.
    if (m_document)
        m_save_panel->SetSaveText(suggested_save_name(m_document->Name()).c_str());
    m_save_panel->Show();
}

// Documents get the ".tovo" extension when the user gives none.
static std::string document_file_name(const char* name)
{
    std::string file = name;
    const char* dot = strrchr(name, '.');
    // A leading dot does not count as the start of an extension: "plan" becomes "plan.tovo" and
    // ".plan" becomes ".plan.tovo", while "notes.txt" is kept.
    if (!dot || dot == name || dot[1] == '\0')
        file += ".tovo";
    return file;
}

void QxDocumentWindow::save_to_place(BMessage* message)
{
    entry_ref folderRef;
    const char* name = nullptr;
    if (!m_document || message->FindRef("directory", &folderRef) != B_OK ||
        message->FindString("name", &name) != B_OK || !*name)
        return;
    std::string fileName = document_file_name(name);
    BDirectory folder(&folderRef);
    BEntry entry;
    entry_ref ref;
    bool made = false;
    if (folder.InitCheck() == B_OK) {
        // An existing file is left as it is: the save replaces it whole, so
        // a failed save keeps the old contents.
        if (folder.FindEntry(fileName.c_str(), &entry, true) != B_OK)
            folder.CreateFile(fileName.c_str(), nullptr, true);
        // Looked up again after the creation, so that success means a regular file is there,
        // whether old or new. Its reference, with links followed, is what Save needs, since Save
        // refuses a missing file.
        made = folder.FindEntry(fileName.c_str(), &entry, true) == B_OK && entry.IsFile() &&
               entry.GetRef(&ref) == B_OK;
    }
    if (!made) {
        qx_alert("", "File creation error.\nFile was not saved.\n", "OK");
        return;
    }
    // The result is not needed here: Save shows its own alert when it fails.
    m_document->Save(&ref);
}

void QxDocumentWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case QX_DOCUMENT_NEW:
        // Posted rather than called, so the handler makes the document in its own thread.
        if (m_handler)
            m_handler->PostMessage(QX_HANDLER_NEW);
        break;
    case QX_DOCUMENT_OPEN:
        show_open_panel();
        break;
    case QX_DOCUMENT_PREFERENCES:
        if (m_document)
            m_document->OpenPreferencesWindow();
        break;
    case QX_DOCUMENT_QUIT:
        be_app_messenger.SendMessage(B_QUIT_REQUESTED);
        break;
    case QX_DOCUMENT_SAVE:
        // A document without a valid file goes to the panel. That includes one whose last save
        // failed, because Save then marks the reference invalid.
        if (m_document && m_document->IsRefValid())
            m_document->Save(nullptr);
        else
            show_save_panel();
        break;
    case QX_DOCUMENT_SAVE_AS:
        show_save_panel();
        break;
    case QX_DOCUMENT_SAVE_PANEL_PLACE:
        save_to_place(message);
        break;
    case QX_DOCUMENT_OPEN_PANEL_REFS:
    case B_SIMPLE_DATA:
    case B_REFS_RECEIVED:
        if (message->HasRef("refs")) {
            // The copy keeps the other fields of the message and changes only the command, so the
            // application receives them along with the refs.
            BMessage open(*message);
            open.what = QX_OPEN_DOCUMENTS;
            be_app_messenger.SendMessage(&open);
        } else {
            QxWindow::MessageReceived(message);
        }
        break;
    case B_ABOUT_REQUESTED:
        if (m_handler)
            m_handler->PostMessage(B_ABOUT_REQUESTED);
        break;
    default:
        QxWindow::MessageReceived(message);
        break;
    }
}

bool QxDocumentWindow::QuitRequested()
{
    if (!m_document || !m_document->IsDirty())
        return true;
    const char* shortName =
        m_handler ? m_handler->Info()->GetString("ShortName", nullptr) : nullptr;
    char* text = nullptr;
    // When asprintf fails, the pointer's value is undefined; setting it to null keeps both the
    // fallback text and the later free valid.
    if (asprintf(&text, "%s has changed. Save changes to \"%s\"?\n",
                 shortName ? shortName : "Document", m_document->Name()) < 0)
        text = nullptr;
    int32 answer = qx_alert("Really Quit?", text ? text : "", "Discard", "Cancel", "Save",
                            QX_WARNING_ALERT, 1);
    free(text);
    // The answer is the button's index: 0 discards the changes, 2 saves, and the rest, Cancel
    // included, keeps the window open.
    switch (answer) {
    case 0:
        return true;
    case 2:
        // The window closes only after a save that worked. Otherwise the close is refused and a
        // save command is posted; with no valid reference, also after a failed attempt here, that
        // command brings up the save panel.
        if (m_document->IsRefValid() && m_document->Save(nullptr) == 0)
            return true;
        PostMessage(QX_DOCUMENT_SAVE);
        return false;
    default:
        return false;
    }
}

void QxDocumentWindow::MenusBeginning()
{
    QxWindow::MenusBeginning();
    // Refreshed each time the menus open, so the list shows the windows the application has at
    // that moment.
    UpdateWindowMenu();
}

void QxDocumentWindow::UpdateWindowMenu()
{
    QxApplication* application = dynamic_cast<QxApplication*>(be_app);
    BMenuBar* bar = KeyMenuBar();
    if (!(m_options & QX_DOCUMENT_WINDOW_MENU) || !bar || !application)
        return;
    // The new menu belongs to this method until it is either added to the bar or emptied and
    // deleted.
    BMenu* fresh = application->GetWindowMenu();
    int32 count = bar->CountItems();
    BMenuItem* last = count > 0 ? bar->ItemAt(count - 1) : nullptr;
    if (last && last->Label() && strcmp(last->Label(), "Window") == 0) {
        // The bar may be opening this very menu (its opening is what asks
        // for the update), so the menu stays and only its items change.
        if (BMenu* menu = last->Submenu()) {
            menu->RemoveItems(0, menu->CountItems(), true);
            // An item can be in only one menu, so each is taken out of the new one before it is
            // added. Taking from the front keeps the order.
            while (BMenuItem* item = fresh->RemoveItem(int32(0)))
                menu->AddItem(item);
            delete fresh;
            return;
        }
        // Reached when the last item is labelled "Window" but has no submenu: the item is removed
        // and deleted, and the new menu takes its place.
        delete bar->RemoveItem(count - 1);
    }
    bar->AddItem(fresh);
}
