#pragma once

#include <mutex>

#include <List.h>
#include <Messenger.h>
#include <OS.h>
#include <QxDocumentWindow.h>

#include "HandlerMessages.h"

class BBitmap;
class BFilePanel;
class BMenu;
class BPopUpMenu;
class DDBrushPalette;
class DDRenderedButtonList;
class DDTovoBitmapView;
class ProcessLooper;
class QxBitmapView;
class QxDDButton;
class TovoDocument;
class Transformer;

// The handler's setting (bool) whether the tools follow a pen's pressure.
#define TOVO_PEN_PRESSURE_KEY "PenPressure"

// The window of one deformation document. Built from the archived window
// "TovoDocumentWindow" (only its menu bar's frame is used; the archived views
// are thrown away), it draws its whole interface in one host view: the File,
// Edit, Help and background-colour buttons, the image canvas with its two thin
// sliders, the brush editor in a clay border, the illumination editor and one
// button per tool. It routes every command of that interface, opens the file
// panels and the auxiliary windows, selects the active tool and opens its
// editor, and hands slow work (reading an image, replacing the document's
// image, rendering it again) to its processing looper.
//
// The window owns its document (through QxDocumentWindow), the processing
// looper and the file panels. Its constructor shows it.
//
// Threads: MessageReceived and the layout run on the window's thread; the
// processing looper locks the window around what it changes there. Lock
// order: the document's lock before the window's.
class TovoEditorWindow : public QxDocumentWindow
{
public:
    // bitmap (may be null: the document's image file, else the default
    // image, is loaded) passes to the document.
    TovoEditorWindow(BMessage* archive, TovoDocument* document, BBitmap* bitmap);
    ~TovoEditorWindow() override;

    void MessageReceived(BMessage* message) override;
    // Takes the brush keys before the window routes them: '[' shrinks and
    // ']' grows the brush (its profile's reach), with no Ctrl, Alt or Super
    // held and no view holding the focus.
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    // Shrinks or grows the brush by factor in the brush editor; whether it
    // changed. With the document's lock held and the window's not.
    bool ResizeBrush(float factor);
    // The canvas's brush outline with the brush as it is now. Window locked.
    void RefreshBrushOutline();
    // The document's file's folder, else its picture's (not the default
    // picture's, which lies in the application folder).
    bool GetFileFolder(entry_ref* folder) override;

    // Builds the illumination editor into the host view, its left-top at
    // frame's.
    void SetupLightEditor(QxBitmapView* host, BRect frame);
    // Fits the window to the whole image, the tool panel and every tool
    // button, within the main screen. Window locked.
    void SetOptimalWindowSize();
    // After a new picture: the window fitted to it, and the view scaled down
    // to the room left when the picture is larger than the screen allows
    // (at actual size otherwise). Window locked.
    void FitLargePicture();

    TovoDocument* GetTovoDocument() const { return m_tovo_document; }
    DDTovoBitmapView* Canvas() const { return m_canvas; }
    QxBitmapView* HostView() const { return m_host; }
    BMessenger ProcessMessenger() const;
    int32 SelectedTool() const { return m_selected_tool; }
    BList* SortedTools() { return &m_sorted_tools; }
    // The translator type of the last export.
    uint32 ExportFormat() const { return m_export_format; }
    // The export panel, null before the first export.
    BFilePanel* ExportPanel() const { return m_export_panel; }
    // Any thread.
    BMessenger ToolEditor();
    bool IsToolEditorOpen() { return ToolEditor().IsValid(); }

    // The canvas's side, so that callers need not know the canvas: each with
    // the window locked. Without a canvas they do nothing (and the bitmap is
    // deleted, the frame empty).
    void SetCanvasBitmap(BBitmap* bitmap);
    BBitmap* CanvasBitmap() const;
    void InvalidateCanvas();
    BRect CanvasFrame() const;

private:
    void build_interface(BRect bounds, float menuBottom);
    void add_menu_buttons();
    // The drawers of the canvas, the brush editor, the illumination editor
    // and the tool buttons (each from its own part of the handler).
    void add_canvas(BRect frame);
    void add_brush_editor(BRect bounds, float menuBottom);
    void add_tool_buttons(BRect bounds);
    // The illumination editor: shown or hidden, its probe's layer state,
    // and the probe refreshed from the matter.
    bool light_editor_hidden();
    void show_light_editor(bool show);
    int32 probe_layer_state();
    void change_probe_layer_state(uint32 state);
    // The tool button at index: its knob state (-1 without one), Enable and
    // Disable.
    int32 tool_button_knob_state(int32 index);
    void enable_tool_button(int32 index, bool editor);
    void disable_tool_button(int32 index);
    void load_first_image(BBitmap* bitmap);
    void choose_first_image(BBitmap* bitmap);
    void show_stored_image(BBitmap* image);
    bool load_default_image();
    void show_plain_image();
    void show_image(BBitmap* source, BBitmap* shown);

    void pop_up_file_menu();
    // The View menu and its commands (TovoEditorWindowView.cpp).
    void pop_up_view_menu();
    void add_view_shortcuts();
    void zoom(uint32 what);
    void pop_up_edit_menu();
    void close_if_untouched();
    void show_help();
    void place_beside(BWindow* window);
    void pop_up_window_menu();
    void pop_up_help_menu();
    void open_color_window();
    void open_new_image_window();
    void show_export_panel();
    void export_image(BMessage* message);
    // The export panel's formats menu (panel window locked), the type of its
    // marked item (0 when none is) and marking the item of a type.
    BMenu* export_formats_menu();
    uint32 marked_export_format();
    void mark_export_format(uint32 type);
    // Renames the export panel's file for the format chosen.
    void export_format_chosen(BMessage* message);
    // The export panel's "Size:" choice; whether "Working size" is marked.
    void add_export_size_menu(BWindow* panelWindow);
    bool export_working_size();
    void fill_with_color(BMessage* message);
    void refresh_probe();
    void select_tool(BMessage* message);
    void select_editor(BMessage* message);
    void open_tool_editor(int32 index, BPoint clickPoint);
    void close_tool_editor();
    // Quits the window and returns once it is gone (nothing when it is).
    static void quit_and_wait(const BMessenger& window);
    void tool_editor_closed();
    void tool_about(BMessage* message);
    Transformer* sorted_tool(int32 index);
    bool brush_key(BMessage* message);
    // Backslash held shows the source picture, released the result.
    bool original_key(BMessage* message);
    void switch_canvas_view(BMessage* message);
    void switch_pen_pressure();

    TovoDocument* m_tovo_document;
    BFilePanel* m_import_panel = nullptr;
    BFilePanel* m_export_panel = nullptr;
    BFilePanel* m_new_image_panel = nullptr;
    uint32 m_export_format = 0;
    DDTovoBitmapView* m_canvas = nullptr;
    DDBrushPalette* m_brush_palette = nullptr;
    DDRenderedButtonList* m_tool_buttons = nullptr;
    QxBitmapView* m_host = nullptr;
    QxDDButton* m_file_button = nullptr;
    QxDDButton* m_edit_button = nullptr;
    QxDDButton* m_view_button = nullptr;
    QxDDButton* m_help_button = nullptr;
    QxDDButton* m_window_button = nullptr;
    ProcessLooper* m_process_looper = nullptr;
    std::mutex m_tool_editor_lock;
    BMessenger m_tool_editor;
    thread_id m_tool_editor_thread = -1;
    int32 m_selected_tool = -1;
    BMessenger m_new_image_window;
    BMessenger m_color_window;
    BList m_sorted_tools{32};
};

// The order of the tool buttons: rubber tools (Info "Flags" 1) before all
// others, then by Info "Name". Takes pointers to Transformer* (qsort style).
extern "C" int tranformersortroutine(const void* first, const void* second);
