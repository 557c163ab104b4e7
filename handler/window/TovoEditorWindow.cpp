/*
 * Builds the editor window, fits its size to the image and takes it down again. The constructor
 * starts the processing looper, then, with the window locked, replaces the archived views by
 * drawers in one host view and loads the first image. The tools are sorted once, and a tool's
 * index in that list is how commands name it afterwards. The destructor ends gestures first, then
 * the looper, then the auxiliary windows, because they may use the window or the document.
 */
#include "window/TovoEditorWindow.h"

#include <cmath>
#include <cstring>

#include <Bitmap.h>
#include <FilePanel.h>
#include <Font.h>
#include <MenuBar.h>
#include <Screen.h>
#include <Transformer.h>
#include <View.h>
#include <color/ColorConversions.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDBackground.h>
#include <widgets/QxDDButton.h>

#include "canvas/DDTovoBitmapView.h"
#include "document/TovoDocument.h"
#include "window/ProcessLooper.h"

namespace {

// The menu bar of the archived layout, when it has none.
const float kDefaultMenuBottom = 15;

const QxColor kPanelColor = {200, 180, 160, 255};

int32 tool_flags(const Transformer* tool)
{
    return tool->GetInfo()->GetInt32("Flags", 0);
}

const char* tool_name(const Transformer* tool)
{
    return tool->GetInfo()->GetString("Name", "");
}

// A 40 x 16 swatch of every hue, softly saturated: the picture of the
// background-colour button.
BBitmap* hue_swatch()
{
    BBitmap* swatch = new BBitmap(BRect(0, 0, 39, 15), B_RGBA32);
    uint32* row = static_cast<uint32*>(swatch->Bits());
    int32 stride = swatch->BytesPerRow() / 4;
    for (int32 y = 0; y < 16; y++, row += stride) {
        for (int32 x = 0; x < 40; x++) {
            uint8 red, green, blue;
            // Spreads columns 0 to 39 over hues 0 to 255: column 20 gives 20 * 255 / 39 = 130.
            HSVtoRGB(uint8(x * 255 / 39), 64, 255, &red, &green, &blue);
            row[x] = 0xFF000000u | uint32(red) << 16 | uint32(green) << 8 | blue;
        }
    }
    return swatch;
}

// Both states send the same message; the second has a white label, a darker panel colour and the
// factors 1.15 and 0.75 exchanged. The button acts on the press, and for the five menus
// MessageReceived sets it back to state 0 once the menu is done.
QxDDButton* menu_button(BRect frame, const char* name, const char* label, uint32 what,
                        const char* help, bool withSwatch)
{
    QxDDButton* button = new QxDDButton(frame, name);
    BMessage message(what);
    button->AddState(label, QXCOLOR_BLACK, be_bold_font, BPoint(0, 0), &message, kPanelColor, 1,
                     1.15f, 0.75f, withSwatch ? hue_swatch() : nullptr, BPoint(0, 0), true);
    button->AddState(label, QXCOLOR_WHITE, be_bold_font, BPoint(0, 0), &message,
                     QxColor{150, 130, 110, 255}, 1, 0.75f, 1.15f,
                     withSwatch ? hue_swatch() : nullptr, BPoint(0, 0), true);
    button->SetBehaviour(QX_BUTTON_ACT_ON_PRESS);
    button->SetHelpText(help);
    return button;
}

} // namespace

extern "C" int tranformersortroutine(const void* first, const void* second)
{
    // The list's items are themselves pointers, and the sort passes the addresses of two of them,
    // hence the double indirection.
    const Transformer* a = *static_cast<Transformer* const*>(first);
    const Transformer* b = *static_cast<Transformer* const*>(second);
    bool aRubber = tool_flags(a) == TRANSFORMER_RUBBER_TOOL;
    bool bRubber = tool_flags(b) == TRANSFORMER_RUBBER_TOOL;
    if (aRubber != bRubber)
        return aRubber ? -1 : 1;
    return strcmp(tool_name(a), tool_name(b));
}

TovoEditorWindow::TovoEditorWindow(BMessage* archive, TovoDocument* document, BBitmap* bitmap)
    : QxDocumentWindow(archive, document), m_tovo_document(document)
{
    m_process_looper = new ProcessLooper(this);
    if (!Lock()) {
        Show();
        return;
    }
    float menuBottom = kDefaultMenuBottom;
    // Read before the archived views are deleted below; the canvas starts 5 under this value, so
    // at 20 when there is no menu bar.
    if (BView* bar = FindView("menubar"))
        menuBottom = bar->Frame().bottom;
    // The archived views (the menu bar inside "background") give way to the
    // drawn interface.
    while (BView* view = ChildAt(0)) {
        // Each removal moves the next view to index 0. A removed view belongs to the caller, so it
        // is deleted here.
        RemoveChild(view);
        delete view;
    }
    // The File menu's shortcuts, which the archived menu bar no longer
    // serves.
    AddShortcut('O', B_COMMAND_KEY, new BMessage(QX_DOCUMENT_OPEN));
    AddShortcut('S', B_COMMAND_KEY, new BMessage(QX_DOCUMENT_SAVE));
    AddShortcut('S', B_COMMAND_KEY | B_SHIFT_KEY, new BMessage(QX_DOCUMENT_SAVE_AS));
    AddShortcut('Q', B_COMMAND_KEY, new BMessage(QX_DOCUMENT_QUIT));
    AddShortcut('Z', B_COMMAND_KEY, new BMessage(TOVO_UNDO));
    AddShortcut('Z', B_COMMAND_KEY | B_SHIFT_KEY, new BMessage(TOVO_REDO));
    AddShortcut('Y', B_COMMAND_KEY, new BMessage(TOVO_REDO));
    add_view_shortcuts();
    build_interface(Bounds(), menuBottom);
    load_first_image(bitmap);
    SetSizeLimits(211, 32000, 164, 32000);
    Unlock();
    Show();
}

TovoEditorWindow::~TovoEditorWindow()
{
    // A gesture still running (the window closed during a drag) holds the
    // document's lock and waits for the window: it ends before the
    // document goes.
    if (m_host != nullptr)
        m_host->StopMouseDownThreads();
    // The looper may be waiting for this window or the document: it gives
    // up, and is gone before either is.
    m_process_looper->Stop();
    // Stop has deleted the looper, so the pointer must not be used for a messenger again.
    m_process_looper = nullptr;
    delete m_import_panel;
    delete m_export_panel;
    delete m_new_image_panel;
    // The auxiliary windows run code of this add-on, and the tool editor
    // shows one of the document's tools: all are gone before the document.
    quit_and_wait(m_new_image_window);
    quit_and_wait(m_color_window);
    quit_and_wait(ToolEditor());
    // The editor may have been closing by itself just then.
    if (m_tool_editor_thread >= 0) {
        // An editor closing by itself may no longer answer to its messenger while its thread still
        // runs. Waiting for the thread covers that; if it has already ended, the call returns an
        // error at once, which does not matter here.
        status_t ignored;
        wait_for_thread(m_tool_editor_thread, &ignored);
    }
}

// A window that has gone cannot be locked, which ends the call early. Otherwise the lock keeps the
// looper's pointer valid until Quit, which needs the looper locked. Must not be called from the
// window's own thread, as Quit would not return there.
void TovoEditorWindow::quit_and_wait(const BMessenger& window)
{
    if (!window.LockTarget())
        return;
    BLooper* looper = nullptr;
    window.Target(&looper);
    // From another thread Quit waits for the window's thread, then deletes
    // the window.
    looper->Quit();
}

BMessenger TovoEditorWindow::ProcessMessenger() const
{
    return BMessenger(m_process_looper);
}

BMessenger TovoEditorWindow::ToolEditor()
{
    // The processing looper may ask while open_tool_editor stores a new editor, so a copy is taken
    // under the mutex.
    std::lock_guard<std::mutex> guard(m_tool_editor_lock);
    return m_tool_editor;
}

void TovoEditorWindow::build_interface(BRect bounds, float menuBottom)
{
    m_host = new QxBitmapView(bounds, "background", B_FOLLOW_ALL, B_WILL_DRAW);
    m_host->SetHelpMode(QX_HELP_IN_WINDOW, QX_STANDARD_HELP_DELAY, nullptr);
    BMessage tiled;
    tiled.AddInt32("color", int32(qx_color_to_pixel(kPanelColor)));
    tiled.AddBool("followall", true);
    m_host->AddDirectDrawer(new QxDDBackground(m_host->Bounds(), "tiled", &tiled));
    AddChild(m_host);

    add_menu_buttons();
    // Bounds of 600 by 400 and a menu bottom of 15 give (5, 20, 418, 391); the 182 at the right
    // stay free for the editors and tool buttons.
    add_canvas(BRect(5, menuBottom + 5, bounds.right - 182, bounds.bottom - 9));
    add_brush_editor(bounds, menuBottom);

    for (int32 index = 0; index < m_tovo_document->CountTransformers(); index++)
        m_sorted_tools.AddItem(m_tovo_document->TransformerAt(index));
    // Sorted before the buttons are made, since a button's index is looked up in this list.
    m_sorted_tools.SortItems(tranformersortroutine);
    add_tool_buttons(bounds);
}

void TovoEditorWindow::add_menu_buttons()
{
    m_file_button = menu_button(BRect(0, 0, 40, 16), "File-menu", "File", TOVO_FILE_MENU,
                                "You can open and save your work in this menu", false);
    m_edit_button = menu_button(BRect(40, 0, 80, 16), "Edit-menu", "Edit", TOVO_EDIT_MENU,
                                "You can undo and redo your strokes, stamps and light changes "
                                "in this menu",
                                false);
    m_view_button = menu_button(BRect(80, 0, 120, 16), "View-menu", "View", TOVO_VIEW_MENU,
                                "You can zoom the view in and out in this menu", false);
    m_window_button = menu_button(BRect(120, 0, 176, 16), "Window-menu", "Window",
                                  TOVO_WINDOW_MENU,
                                  "Preferences and the Add-ons window are opened here", false);
    m_help_button = menu_button(BRect(176, 0, 216, 16), "Help-menu", "Help", TOVO_HELP_MENU,
                                "Usage is explained here: mouse buttons, keys...", false);
    m_host->AddDirectDrawer(m_file_button);
    m_host->AddDirectDrawer(m_edit_button);
    m_host->AddDirectDrawer(m_view_button);
    m_host->AddDirectDrawer(m_window_button);
    m_host->AddDirectDrawer(m_help_button);
    m_host->AddDirectDrawer(
        menu_button(BRect(226, 0, 266, 16), "Background Setter", "", TOVO_OPEN_COLOR_WINDOW,
                    "You can set the image pixels to a certain color...", true));
}

// An index outside the list, such as -1 for no tool, gives null.
Transformer* TovoEditorWindow::sorted_tool(int32 index)
{
    return static_cast<Transformer*>(m_sorted_tools.ItemAt(index));
}

void TovoEditorWindow::SetOptimalWindowSize()
{
    BRect canvas = CanvasFrame();
    BBitmap* image = CanvasBitmap();
    if (image == nullptr)
        return;
    // The image as large as the canvas shows it.
    BRect imageBounds = image->Bounds();
    float scale = m_canvas != nullptr ? m_canvas->ViewScale() : 1;
    // Bounds are inclusive, so 1 is added to count pixels and taken off again: 400 pixels at scale
    // 0.5 span 199, and with the canvas at 5 the width is 199 + 5 + 182 = 386. The 163 + 5 + 14
    // must equal the 182 that build_interface leaves beside the canvas.
    float width = std::ceil((imageBounds.Width() + 1) * scale) - 1 + canvas.left + 163 + 5 + 14;
    float height = std::ceil((imageBounds.Height() + 1) * scale) - 1 + canvas.top + 9;
    // Twelve tools need 12 * 20 + 283 + 5 = 528, which wins over a lower picture.
    float buttons = m_sorted_tools.CountItems() * 20 + 283 + 5;
    if (buttons > height)
        height = buttons;
    BRect frame = Frame();
    BRect screen = BScreen(this).Frame();
    // The size gives way, not the position: at left 100 on a screen of width 1919, at most 1819 is
    // left.
    if (frame.left + width > screen.Width())
        width = screen.Width() - frame.left;
    if (frame.top + height > screen.Height())
        height = screen.Height() - frame.top;
    ResizeTo(width, height);
    m_host->FrameResized(width, height);
}
