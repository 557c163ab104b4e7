// The commands of the editor window: its buttons, the File menu, the file
// panels, the auxiliary windows and the tools.
#include "window/TovoEditorWindow.h"

#include <cstring>

#include <Alert.h>
#include <Application.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Font.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Node.h>
#include <NodeInfo.h>
#include <PopUpMenu.h>
#include <QxAddOnHandler.h>
#include <QxAddOnInfo.h>
#include <Screen.h>
#include <TextView.h>
#include <Transformer.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDButton.h>

#include "HandlerAlerts.h"
#include "TovoDocumentHandler.h"
#include "TovoHandlerGlobals.h"
#include "auxiliary/ColorBackgroundWindow.h"
#include "auxiliary/NewImageBackgroundWindow.h"
#include "auxiliary/TovoAddOnEditorWindow.h"
#include "auxiliary/TovoHelpText.h"
#include "buttons/DDRenderedButtonList.h"
#include "canvas/DDTovoBitmapView.h"
#include "conversion/ExportNames.h"
#include "conversion/ImageConversion.h"
#include "document/TovoDocument.h"
#include "window/ProcessLooper.h"
#include "window/WindowPlacement.h"

namespace {

// Without a shortcut the modifier is 0 too; with one, the key works together with Command.
BMenuItem* item(const char* label, uint32 what, char shortcut = 0)
{
    return new BMenuItem(label, new BMessage(what), shortcut, shortcut ? uint32(B_COMMAND_KEY) : 0);
}

// Whether the activated window behind messenger was brought to the front.
bool activate(const BMessenger& messenger)
{
    // Locking fails once the window has gone, which tells the caller to make a new one. While the
    // lock is held the window cannot be deleted, so the pointer from Target stays good until
    // Unlock.
    if (!messenger.LockTarget())
        return false;
    BLooper* looper = nullptr;
    messenger.Target(&looper);
    if (BWindow* window = dynamic_cast<BWindow*>(looper))
        window->Activate();
    looper->Unlock();
    return true;
}

// Looks at the first ref alone and at the type stored with the file, not at its name. A file
// without a stored type is no document, so a drop of it is taken as a picture.
bool is_document_file(BMessage* message, const char* documentType)
{
    entry_ref ref;
    if (message->FindRef("refs", &ref) != B_OK)
        return false;
    BNode node(&ref);
    BNodeInfo info(&node);
    char type[B_MIME_TYPE_LENGTH];
    return node.InitCheck() == B_OK && info.GetType(type) == B_OK &&
           strcmp(type, documentType) == 0;
}

} // namespace

// Runs on the window's thread with the window locked. As the document's lock comes before the
// window's, the commands for history, freezing, filling and replacing the image are passed to the
// processing looper, and those for making new documents to the document handler.
void TovoEditorWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case TOVO_FILE_MENU:
        // Returns only when the menu has closed, so the button keeps its pressed look until the
        // next line.
        pop_up_file_menu();
        m_file_button->SetState(0);
        break;
    case TOVO_EDIT_MENU:
        pop_up_edit_menu();
        m_edit_button->SetState(0);
        break;
    case TOVO_VIEW_MENU:
        pop_up_view_menu();
        m_view_button->SetState(0);
        break;
    case TOVO_ZOOM_IN:
    case TOVO_ZOOM_OUT:
    case TOVO_ZOOM_FIT:
    case TOVO_ZOOM_ACTUAL:
        zoom(message->what);
        break;
    case TOVO_CLOSE_IF_UNTOUCHED:
        close_if_untouched();
        break;
    case TOVO_UNDO:
    case TOVO_REDO:
    case TOVO_FREEZE_ALL:
    case TOVO_THAW_ALL:
    case TOVO_INVERT_FREEZE:
        // The history changes the matter under the document's lock, which
        // this thread, holding the window's, may not wait for.
        ProcessMessenger().SendMessage(message);
        break;
    case TOVO_SHOW_FREEZE:
    case TOVO_SHOW_MESH:
    case TOVO_SHOW_ORIGINAL:
        switch_canvas_view(message);
        break;
    case TOVO_PEN_PRESSURE:
        switch_pen_pressure();
        break;
    case TOVO_HELP:
        show_help();
        break;
    case TOVO_WINDOW_MENU:
        pop_up_window_menu();
        m_window_button->SetState(0);
        break;
    case TOVO_HELP_MENU:
        pop_up_help_menu();
        m_help_button->SetState(0);
        break;
    case QX_DOCUMENT_PREFERENCES:
        // Beside this window, as the other auxiliary windows.
        if (Document() != nullptr) {
            BRect owner = Frame();
            BRect screen = BScreen(this).Frame();
            // The two frames are captured by value, so the function needs neither this window nor
            // its lock when it is called.
            Document()->OpenPreferencesWindow([owner, screen](BRect frame) {
                return tovo_place_auxiliary(owner, screen, frame.Width(), frame.Height());
            });
        }
        break;
    case TOVO_SHOW_ADD_ONS:
        if (QxDocumentHandler* handler = DocumentHandler()) {
            BMessage show(TOVO_SHOW_ADD_ONS);
            show.AddRect("frame", Frame());
            handler->PostMessage(&show);
        }
        break;
    case TOVO_OPEN_COLOR_WINDOW:
        open_color_window();
        break;
    case TOVO_PLAIN_COLOR:
        open_new_image_window();
        break;
    case TOVO_DEFAULT_IMAGE:
        if (QxDocumentHandler* handler = DocumentHandler())
            handler->PostMessage(QX_HANDLER_NEW);
        break;
    case TOVO_NEW_IMAGE:
        // The panel's target is the processing looper, so the chosen file does not pass through
        // this window; the import panel below works the same way.
        open_panel(&m_new_image_panel, "New: Select Image File", TOVO_NEW_FROM_FILE, "Open",
                   ProcessMessenger())
            ->Show();
        break;
    case TOVO_IMPORT:
        open_panel(&m_import_panel, "Import Image", TOVO_IMPORT_FILE, "Import", ProcessMessenger())
            ->Show();
        break;
    case TOVO_EXPORT:
        show_export_panel();
        break;
    case TOVO_EXPORT_TO:
        export_image(message);
        break;
    case TOVO_EXPORT_FORMAT:
        export_format_chosen(message);
        break;
    case B_SIMPLE_DATA:
    case B_REFS_RECEIVED:
        // A dropped deformation document opens in a window of its own; any
        // other file is taken as the picture for this document.
        if (is_document_file(message, TOVO_SIGNATURE)) {
            QxDocumentWindow::MessageReceived(message);
        } else if (message->HasRef("refs")) {
            // The copy keeps the refs and changes only the command, so a dropped picture takes the
            // same path as one chosen in the import panel.
            BMessage import(*message);
            import.what = TOVO_IMPORT_FILE;
            ProcessMessenger().SendMessage(&import);
        }
        break;
    case TOVO_SET_BITMAP:
    case TOVO_SET_COLOR:
        ProcessMessenger().SendMessage(message);
        break;
    case TOVO_OPTIMAL_WINDOW_SIZE:
        SetOptimalWindowSize();
        break;
    case TOVO_NEW_PLAIN_COLOR:
        if (QxDocumentHandler* handler = DocumentHandler())
            handler->PostMessage(message);
        break;
    case TOVO_DOCUMENT_CHANGED:
        refresh_probe();
        break;
    case TOVO_SELECT_TOOL:
        select_tool(message);
        break;
    case TOVO_SELECT_EDITOR:
        select_editor(message);
        break;
    case TOVO_TOOL_ABOUT:
        tool_about(message);
        break;
    case TOVO_EDITOR_CLOSED:
        tool_editor_closed();
        break;
    default:
        // The framework's commands, such as QX_DOCUMENT_SAVE from the File menu and its shortcut,
        // have no case above and go on to the base class.
        QxDocumentWindow::MessageReceived(message);
        break;
    }
}

void TovoEditorWindow::pop_up_file_menu()
{
    BPopUpMenu* menu = new BPopUpMenu("file", false, false);
    BMenu* newMenu = new BMenu("New");
    newMenu->AddItem(item("Default Image", TOVO_DEFAULT_IMAGE));
    newMenu->AddItem(item("Plain Color…", TOVO_PLAIN_COLOR));
    newMenu->AddItem(item("Image…", TOVO_NEW_IMAGE));
    // Setting the target reaches a menu's own items but not those of its submenus, so this one
    // needs its own call besides the one for the whole menu below.
    newMenu->SetTargetForItems(this);
    menu->AddItem(newMenu);
    menu->AddItem(item("Open…", QX_DOCUMENT_OPEN, 'O'));
    menu->AddSeparatorItem();
    // The document saves itself through the framework, so both are offered.
    menu->AddItem(item("Save", QX_DOCUMENT_SAVE, 'S'));
    menu->AddItem(new BMenuItem("Save As…", new BMessage(QX_DOCUMENT_SAVE_AS), 'S',
                                B_COMMAND_KEY | B_SHIFT_KEY));
    menu->AddSeparatorItem();
    menu->AddItem(item("Import Image…", TOVO_IMPORT));
    menu->AddItem(item("Export Image…", TOVO_EXPORT));
    menu->AddSeparatorItem();
    menu->AddItem(item("About", B_ABOUT_REQUESTED));
    menu->AddSeparatorItem();
    menu->AddItem(item("Quit", QX_DOCUMENT_QUIT, 'Q'));
    menu->SetTargetForItems(this);
    BPoint where = m_host->ConvertToScreen(m_file_button->Frame().LeftBottom());
    // Delivers the chosen item's message itself and, not being asynchronous, returns after the
    // menu has closed. Only then may the menu be deleted, and its items and submenu go with it.
    menu->Go(where, true, true);
    delete menu;
}

void TovoEditorWindow::show_help()
{
    BAlert* alert = new BAlert("help", "", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    BTextView* text = alert->TextView();
    // Without this the whole text would share one font and colour, and the runs inserted below
    // would lose theirs.
    text->SetStylable(true);
    text->SetText("");
    for (const tovo_help_run& run : tovo_help_runs()) {
        // The structure has room for a single run, so each piece is inserted with an array of its
        // own; offset 0 means the start of that piece, not of the whole text.
        text_run_array runs;
        runs.count = 1;
        runs.runs[0].offset = 0;
        runs.runs[0].font = run.font;
        runs.runs[0].color = run.color;
        text->Insert(run.text, &runs);
    }
    // With an invoker argument, even a null one, Go returns at once and the alert deletes itself
    // when closed, so the window's thread is not held up.
    alert->Go(nullptr);
}

// Beside this window where the screen has room, its top 44 pixels below
// ours; never over the tool panel.
void TovoEditorWindow::place_beside(BWindow* window)
{
    BRect frame = window->Frame();
    BRect owner = Frame();
    window->MoveTo(tovo_place_auxiliary(owner, BScreen(this).Frame(), frame.Width(),
                                        frame.Height()));
}

void TovoEditorWindow::open_color_window()
{
    // One window at a time: if the last one is still there it comes to the front, and a new one is
    // made only when its messenger no longer reaches anything.
    if (activate(m_color_window))
        return;
    BMessenger self(this);
    ColorBackgroundWindow* window = new ColorBackgroundWindow(nullptr, &self);
    place_beside(window);
    // Kept for the next call's activate and for the destructor, which quits the window through it.
    m_color_window = BMessenger(window);
    window->Show();
}

void TovoEditorWindow::open_new_image_window()
{
    if (activate(m_new_image_window))
        return;
    BMessenger self(this);
    NewImageBackgroundWindow* window = new NewImageBackgroundWindow(nullptr, &self);
    // Moved before it is shown, so that it does not appear elsewhere first and jump.
    place_beside(window);
    m_new_image_window = BMessenger(window);
    window->Show();
}

// The panel is built on the first call and kept, so the format and size marked in it last until
// the next export. Title, suggested name, message and button label are set at each showing.
void TovoEditorWindow::show_export_panel()
{
    if (m_export_panel == nullptr) {
        entry_ref folder;
        get_panel_folder(&folder);
        BMessenger self(this);
        // Neither modal nor quit when done: the panel only hides itself, which lets a later call
        // show the same one again.
        m_export_panel = new BFilePanel(B_SAVE_PANEL, &self, &folder, B_FILE_NODE, false, nullptr,
                                        nullptr, false, true);
        BWindow* panelWindow = m_export_panel->Window();
        // The panel's window has a thread of its own, so its views may be changed only while it is
        // locked.
        if (panelWindow->Lock()) {
            BMenuField* formats = GetOutputImageFormatsMenu(m_export_format);
            formats->SetName("FormatsMenu");
            // A format chosen in the panel renames the file to match.
            formats->Menu()->SetTargetForItems(BMessenger(this));
            formats->MoveTo(BPoint(160, 18));
            if (BView* first = panelWindow->ChildAt(0)) {
                first->AddChild(formats);
                // Ends the folder menu at 155, just short of the formats menu at 160: with its
                // left at 15 it becomes 140 wide.
                if (BView* directories = panelWindow->FindView("DirMenuField"))
                    directories->ResizeTo(155 - directories->Frame().left,
                                          directories->Frame().Height());
            } else {
                // Nothing has taken the field over in this case, so it is deleted here;
                // marked_export_format then finds no menu and answers 0.
                delete formats;
            }
            add_export_size_menu(panelWindow);
            panelWindow->Unlock();
        }
    }
    if (m_export_panel->Window()->Lock()) {
        m_export_panel->Window()->SetTitle("Export Image");
        m_export_panel->Window()->Unlock();
    }
    // The document's name and the marked format may have changed since the panel was last shown,
    // so the suggestion is made afresh.
    m_export_panel->SetSaveText(
        tovo_export_suggestion(m_tovo_document->Name(), marked_export_format()).c_str());
    BMessage message(TOVO_EXPORT_TO);
    m_export_panel->SetMessage(&message);
    m_export_panel->SetButtonLabel(B_DEFAULT_BUTTON, "Export");
    m_export_panel->Show();
}

void TovoEditorWindow::export_image(BMessage* message)
{
    entry_ref directory;
    const char* name = nullptr;
    // The save panel delivers the folder and the typed name separately; without either there is
    // nowhere to write, and the command is dropped.
    if (message->FindRef("directory", &directory) != B_OK ||
        message->FindString("name", &name) != B_OK)
        return;
    uint32 type = marked_export_format();
    if (type == 0) {
        tovo_alert("", "Select an image format before save!", "OK", B_INFO_ALERT);
        return;
    }
    // A typed extension names the format ("photo.jpg" is written as JPEG
    // whatever the menu says), and the menu follows it for next time.
    uint32 typed = tovo_format_for_file_name(name);
    if (typed != 0 && typed != type) {
        type = typed;
        mark_export_format(type);
    }
    m_export_format = type;
    std::string fileName = tovo_export_file_name(name, m_export_format);
    if (!export_working_size() && m_tovo_document->GetOriginalBitmap() != nullptr) {
        // Rendered at the picture's own size on the processing looper, so
        // the window stays live however large the picture.
        BMessage job(TOVO_EXPORT_FULL_SIZE);
        job.AddRef("directory", &directory);
        job.AddString("name", fileName.c_str());
        job.AddInt32("type", int32(m_export_format));
        ProcessMessenger().SendMessage(&job);
        return;
    }
    // Reached for the working size, or when the document has no original picture to render from.
    // The canvas's bitmap is written here on the window's thread, and any result but 0 counts as a
    // failure.
    if (ConvertBBitmapToFile(CanvasBitmap(), &directory, fileName.c_str(), m_export_format) != 0)
        tovo_alert("", "Error during translating the bitmap to image file!", "OK", B_INFO_ALERT);
}

BMenu* TovoEditorWindow::export_formats_menu()
{
    // Found by the name that show_export_panel gave the field. The caller holds the panel window's
    // lock for as long as it uses the menu.
    BMenuField* field =
        m_export_panel != nullptr
            ? dynamic_cast<BMenuField*>(m_export_panel->Window()->FindView("FormatsMenu"))
            : nullptr;
    return field != nullptr ? field->Menu() : nullptr;
}

// Answers 0 for no format: without a panel, when its window cannot be locked, when nothing is
// marked, or when the marked item carries no type. The type is copied out before the lock is given
// up.
uint32 TovoEditorWindow::marked_export_format()
{
    uint32 type = 0;
    if (m_export_panel == nullptr || !m_export_panel->Window()->Lock())
        return type;
    BMenu* formats = export_formats_menu();
    BMenuItem* marked = formats != nullptr ? formats->FindMarked() : nullptr;
    if (marked != nullptr && marked->Message() != nullptr)
        type = uint32(marked->Message()->GetInt32("type", 0));
    m_export_panel->Window()->Unlock();
    return type;
}

void TovoEditorWindow::mark_export_format(uint32 type)
{
    if (m_export_panel == nullptr || !m_export_panel->Window()->Lock())
        return;
    BMenu* formats = export_formats_menu();
    // ItemAt gives null past the last item, which ends the loop. A type that no item carries
    // leaves the marks as they were.
    for (int32 i = 0; formats != nullptr && formats->ItemAt(i) != nullptr; i++) {
        BMenuItem* item = formats->ItemAt(i);
        if (item->Message() != nullptr && uint32(item->Message()->GetInt32("type", 0)) == type)
            item->SetMarked(true);
    }
    m_export_panel->Window()->Unlock();
}

// Renames the file in the panel and nothing else; the format itself is read from the marked item
// when the export is made. An empty name is left empty.
void TovoEditorWindow::export_format_chosen(BMessage* message)
{
    char typed[B_FILE_NAME_LENGTH];
    uint32 type = uint32(message->GetInt32("type", 0));
    if (m_export_panel == nullptr || type == 0 ||
        m_export_panel->GetSaveText(typed, sizeof(typed)) != B_OK || typed[0] == '\0')
        return;
    // The extension follows the format, when the name has none or one of
    // another format; a name of the user's own ("notes.v2") is left alone.
    const char* dot = strrchr(typed, '.');
    const bool formatExtension = tovo_format_for_file_name(typed) != 0;
    // A dot at the very start does not count as one before an extension, so ".photo" goes on as a
    // whole name, whereas "notes.v2" stops here.
    if (dot != nullptr && dot != typed && !formatExtension)
        return;
    // If "png" is known as a format, "photo.png" is cut at its last dot, at offset 5, to "photo";
    // a name without such an extension is kept whole.
    std::string stem(typed, formatExtension ? size_t(dot - typed) : strlen(typed));
    // The dot added here asks for the extension of the type; if the result still ends in a dot,
    // the type has none and the name stays.
    std::string renamed = tovo_export_file_name((stem + ".").c_str(), type);
    // A format without a usual extension leaves the name as it was.
    if (renamed.back() != '.' && renamed != typed)
        m_export_panel->SetSaveText(renamed.c_str());
}

// The choice is kept only as the marked item: export_working_size finds the field by the name
// "SizeMenu" and reads the item's "working" value, so both names must agree there. Called with the
// panel window locked.
void TovoEditorWindow::add_export_size_menu(BWindow* panelWindow)
{
    BView* first = panelWindow->ChildAt(0);
    if (first == nullptr)
        return;
    BPopUpMenu* sizes = new BPopUpMenu("sizes");
    sizes->SetRadioMode(true);
    BMessage* full = new BMessage(TOVO_EXPORT_SIZE);
    full->AddBool("working", false);
    BMessage* working = new BMessage(TOVO_EXPORT_SIZE);
    working->AddBool("working", true);
    sizes->AddItem(new BMenuItem("Full size", full));
    sizes->AddItem(new BMenuItem("Working size", working));
    // Matches the answer export_working_size gives when it finds no menu or no mark.
    sizes->ItemAt(0)->SetMarked(true);
    BMenuField* field = new BMenuField(BRect(0, 0, 300, 25), "SizeMenu", "Size:", sizes);
    // In line with the formats menu at (160, 18) and 26 below it.
    field->MoveTo(BPoint(160, 44));
    first->AddChild(field);
}

bool TovoEditorWindow::export_working_size()
{
    // False stands for full size, and is also the answer without a panel, a lock or a size menu.
    bool working = false;
    if (m_export_panel == nullptr || !m_export_panel->Window()->Lock())
        return working;
    if (BMenuField* field =
            dynamic_cast<BMenuField*>(m_export_panel->Window()->FindView("SizeMenu"))) {
        BMenuItem* marked = field->Menu()->FindMarked();
        working = marked != nullptr && marked->Message() != nullptr &&
                  marked->Message()->GetBool("working", false);
    }
    m_export_panel->Window()->Unlock();
    return working;
}

// Makes the tool at index the selected one; a negative index means none. The illumination editor
// is shown or hidden first, then the document gets the tool, then the tool's own editor is opened
// or closed, and last the brush outline is refreshed.
void TovoEditorWindow::select_tool(BMessage* message)
{
    int32 index = message->GetInt32("index", -1);
    m_selected_tool = index;
    UpdateIfNeeded();
    Transformer* tool = sorted_tool(index);
    if (index >= 0 && tool != nullptr) {
        if (tool->GetInfo()->GetInt32("Flags", 0) & TRANSFORMER_CLAY_TOOL) {
            // Acts only when both bits of 6 are clear: states 2, 4 and 6 stay as they are, while 0
            // or 1 becomes 6.
            if ((probe_layer_state() & 6) == 0)
                change_probe_layer_state(6);
            // Comes before the editor is shown, so that it appears with a probe already brought up
            // to date.
            refresh_probe();
            if (light_editor_hidden()) {
                show_light_editor(true);
                UpdateIfNeeded();
            }
        } else if (!(light_editor_hidden() && !IsHidden())) {
            // Left out only when the editor is already hidden in a window that is on show. While
            // the window itself is hidden, the call is made whatever light_editor_hidden answers.
            show_light_editor(false);
        }
        m_tovo_document->SetActiveTransformer(tool);
    }
    bool state = false;
    // A message with "state" opens the tool's editor when true and closes it when false. One
    // without it means a plain change of tool, which closes an editor left open for the last one.
    // select_editor reads the index and state from the same message again.
    if (message->FindBool("state", &state) == B_OK) {
        if (index >= 0 && state)
            select_editor(message);
        else if (!state)
            close_tool_editor();
    } else if (IsToolEditorOpen()) {
        close_tool_editor();
    }
    if (index < 0)
        m_tovo_document->SetActiveTransformer(nullptr);
    if (m_canvas != nullptr)
        m_canvas->RefreshBrushOutline();
}

void TovoEditorWindow::select_editor(BMessage* message)
{
    int32 index = message->GetInt32("index", -1);
    m_selected_tool = index;
    if (index < 0)
        return;
    bool state = message->GetBool("state", false);
    if (state) {
        BPoint clickPoint = Frame().LeftTop();
        message->FindPoint("clickpoint", &clickPoint);
        open_tool_editor(index, clickPoint);
    } else {
        close_tool_editor();
    }
}

void TovoEditorWindow::open_tool_editor(int32 index, BPoint clickPoint)
{
    // One editor at a time. This only asks the old one to quit, so it may still be closing while
    // the new one opens.
    close_tool_editor();
    thread_id thread = -1;
    BMessenger editor = TovoAddOnEditorWindow::Open(sorted_tool(index), this, clickPoint, &thread);
    {
        // Taken only after Open has returned, so that other threads asking for the editor do not
        // wait while the window is made.
        std::lock_guard<std::mutex> guard(m_tool_editor_lock);
        m_tool_editor = editor;
        // If no editor came up, the previous thread stays recorded, so the destructor can still
        // wait for an editor that is closing.
        if (editor.IsValid())
            m_tool_editor_thread = thread;
    }
    // The looper that watches the editor sees it open at once, so that even
    // an editor closed again before its next look is noticed.
    if (editor.IsValid())
        ProcessMessenger().SendMessage(TOVO_PULSE);
}

// Sends the request and returns; the editor quits in its own thread, and IsToolEditorOpen may stay
// true until then. The messenger is a copy, so the mutex is not held while sending.
void TovoEditorWindow::close_tool_editor()
{
    BMessenger editor = ToolEditor();
    if (editor.IsValid())
        editor.SendMessage(B_QUIT_REQUESTED);
}

void TovoEditorWindow::tool_editor_closed()
{
    // The notice may come late: if another editor has been opened meanwhile, or no tool is
    // selected any more, the buttons are left alone.
    if (m_selected_tool < 0 || IsToolEditorOpen())
        return;
    int32 knob = tool_button_knob_state(m_selected_tool);
    // Goes on only with bit 0x80 set, and then looks at the lower seven bits: 0x81 leaves 1 and
    // enables the button without its editor, 0x80 leaves 0 and disables it. A button without a
    // knob answers -1 and stops here.
    if (knob < 0 || !(knob & 0x80))
        return;
    if ((knob & 0x7F) == 1)
        enable_tool_button(m_selected_tool, false);
    else
        disable_tool_button(m_selected_tool);
}

void TovoEditorWindow::tool_about(BMessage* message)
{
    int32 index = message->GetInt32("index", -1);
    Transformer* tool = sorted_tool(index);
    // The cast gives null both when there is no handler and when it does not offer these services,
    // so one check covers the two.
    TovoHandlerServices* services = dynamic_cast<TovoHandlerServices*>(DocumentHandler());
    if (tool == nullptr || services == nullptr || services->GetTransformerHandler() == nullptr)
        return;
    QxAddOnHandler* tools = services->GetTransformerHandler();
    // The add-on is looked up by the same Info "Name" that orders the buttons; if none is found,
    // nothing is shown.
    if (QxAddOnInfo* record = tools->FindAddOn(tool->GetInfo()->GetString("Name", "")))
        tools->AboutRequested(record);
}
