// The drawers of the editor window that other parts of the handler provide:
// the canvas with its sliders, the brush editor in its clay border, the
// illumination editor and the tool buttons.
#include "window/TovoEditorWindow.h"

#include <cstring>
#include <string>

#include <Bitmap.h>
#include <Matter.h>
#include <QxDocumentHandler.h>
#include <Transformer.h>
#include <host/QxBitmapView.h>
#include <host/QxDirectDrawer.h>

#include "TovoHandlerGlobals.h"
#include "brush/BrushIcons.h"
#include "brush/DDBrushPalette.h"
#include "buttons/DDRenderedButton.h"
#include "buttons/DDRenderedButtonList.h"
#include "buttons/DDThinSlider.h"
#include "buttons/ToolButtonStyles.h"
#include "canvas/DDTovoBitmapView.h"
#include "document/TovoDocument.h"
#include "light/LightAndMagicIlluminationProbe.h"
#include "light/LightAndMagicIlluminationSetter.h"
#include "light/LightEditorSetup.h"
#include "light/QxDDClayBorder.h"

namespace {

const char* const kBrushEditorHelp =
    "Brush Editor\n\nSelect one of the following modes:\n• Freehand (draw your own brush)\n"
    "• Linear slope\n• Sine slope\n• Exponential slope\n\nUse the arrow icons to store and\n"
    "recall your brush settings.\n";

// Where the tool buttons start, from the top of the window.
const float kToolButtonsTop = 283;
// Also the step from one button to the next: the button at index 3 runs from 343 to 363.
const float kToolButtonHeight = 20;
// The knob flags of a tool button.
const int32 kToolButtonFlags = 0x40;

// Gathers the handler's global icons into the one struct that the palette's constructor takes.
BrushIcons handler_brush_icons()
{
    BrushIcons icons;
    icons.freehand = freehandbitmap;
    icons.linear = linearbitmap;
    icons.sine = sinebitmap;
    icons.exponential = expbitmap;
    icons.freehand32 = freehandbitmap32;
    icons.linear32 = linearbitmap32;
    icons.sine32 = sinebitmap32;
    icons.exponential32 = expbitmap32;
    icons.smooth32 = smoothbitmap32;
    icons.load32 = loadbitmap32;
    icons.save32 = savebitmap32;
    return icons;
}

} // namespace

// Has to run before an image is shown or the canvas is asked for its frame, since those methods
// use m_canvas without a check.
void TovoEditorWindow::add_canvas(BRect frame)
{
    m_canvas = new DDTovoBitmapView(frame, "bitmapview", nullptr, m_tovo_document);
    m_canvas->SetShadow(8, 0.6f, 0);
    // The document owns the images the canvas shows.
    m_canvas->SetOwnership(false);
    m_host->AddDirectDrawer(m_canvas);
    m_tovo_document->SetView(m_canvas);
    // The sliders lie just outside the canvas: with its right edge at 500, the vertical one spans
    // 503 to 504.
    BRect c = m_canvas->Frame();
    DDThinSlider* vertical =
        new DDThinSlider(BRect(c.right + 3, c.top, c.right + 4, c.bottom), "vslider", false);
    DDThinSlider* horizontal =
        new DDThinSlider(BRect(c.left, c.bottom + 3, c.right, c.bottom + 4), "hslider", true);
    m_host->AddDirectDrawer(vertical);
    m_host->AddDirectDrawer(horizontal);
    m_canvas->SetThinSliders(horizontal, vertical);
}

// The bitmap shown before is not deleted here, as the canvas does not own it.
void TovoEditorWindow::SetCanvasBitmap(BBitmap* bitmap)
{
    m_canvas->SetBitmap(bitmap);
}

BBitmap* TovoEditorWindow::CanvasBitmap() const
{
    return m_canvas->Bitmap();
}

void TovoEditorWindow::InvalidateCanvas()
{
    m_canvas->Invalidate();
}

BRect TovoEditorWindow::CanvasFrame() const
{
    return m_canvas->Frame();
}

void TovoEditorWindow::add_brush_editor(BRect bounds, float menuBottom)
{
    BRect border(bounds.right - 163, menuBottom + 5, bounds.right - 5, menuBottom + 107);
    // The palette lies under its border, which is open in the middle.
    m_brush_palette = new DDBrushPalette(border.InsetByCopy(12, 12), "brushpalette",
                                         m_tovo_document->GetDecayFunction(), DocumentHandler(),
                                         handler_brush_icons());
    // The palette works on the document's own decay function, so it is given the document's lock
    // to go with it.
    m_brush_palette->SetFunctionLock(m_tovo_document->DocumentLock());
    m_brush_palette->SetHelpText(kBrushEditorHelp);
    m_host->AddDirectDrawer(m_brush_palette);
    BMessage style = tovo_clay_border_style();
    QxDDClayBorder* clayBorder = new QxDDClayBorder(border, "clayborder", 12, 0, &style);
    clayBorder->Enable(false);
    m_host->AddDirectDrawer(clayBorder);

    SetupLightEditor(
        m_host, BRect(bounds.right - 163, border.bottom + 10, border.right, border.bottom + 150));
}

// The leading :: calls the free function of the same name; without it the name would resolve to
// this method, whose parameters do not fit. The setter starts hidden until show_light_editor
// brings it up.
void TovoEditorWindow::SetupLightEditor(QxBitmapView* host, BRect frame)
{
    LightAndMagicIlluminationSetter* setter = ::SetupLightEditor(host, frame, m_tovo_document);
    if (setter != nullptr)
        setter->Hide();
}

// Looked up by name each time, so no pointer is kept; null when no drawer has that name or it is
// of another type.
static LightAndMagicIlluminationProbe* probe_of(QxBitmapView* host)
{
    return dynamic_cast<LightAndMagicIlluminationProbe*>(
        host->FindDirectDrawer("illumination probe"));
}

// A missing setter counts as hidden.
bool TovoEditorWindow::light_editor_hidden()
{
    QxDirectDrawer* setter = m_host->FindDirectDrawer("illumination setter");
    return setter == nullptr || setter->IsHidden();
}

// Show and Hide are called on a real change only, so repeated calls with the same value do
// nothing.
void TovoEditorWindow::show_light_editor(bool show)
{
    QxDirectDrawer* setter = m_host->FindDirectDrawer("illumination setter");
    if (setter == nullptr || setter->IsHidden() == !show)
        return;
    if (show)
        setter->Show();
    else
        setter->Hide();
}

// 0 is also the answer when there is no probe.
int32 TovoEditorWindow::probe_layer_state()
{
    LightAndMagicIlluminationProbe* probe = probe_of(m_host);
    return probe ? int32(probe->LayerState()) : 0;
}

void TovoEditorWindow::change_probe_layer_state(uint32 state)
{
    if (LightAndMagicIlluminationProbe* probe = probe_of(m_host))
        probe->ChangeLayerState(int32(state));
}

// Does nothing until both the probe and the document's matter exist.
void TovoEditorWindow::refresh_probe()
{
    LightAndMagicIlluminationProbe* probe = probe_of(m_host);
    Matter* matter = m_tovo_document->GetMatter();
    if (probe == nullptr || matter == nullptr)
        return;
    probe->RefreshFromMatter(matter);
}

// Makes one button for each sorted tool, in the same order, so a button's index is also the tool's
// index in m_sorted_tools and in the TOVO_SELECT_TOOL message. Each button goes both into the
// list, where button_at finds it, and to the host, which draws it.
void TovoEditorWindow::add_tool_buttons(BRect bounds)
{
    BRect listFrame(bounds.right - 163, kToolButtonsTop, bounds.right - 5, bounds.bottom - 5);
    m_tool_buttons = new DDRenderedButtonList(listFrame, "buttonlistview");
    BMessage selection(TOVO_SELECT_TOOL);
    m_tool_buttons->SetSelectionMessage(new BMessage(selection));
    m_tool_buttons->SetEditorSelectionMessage(new BMessage(TOVO_SELECT_EDITOR));
    m_host->AddDirectDrawer(m_tool_buttons);

    BMessage rubberStyle = tovo_tool_button_style(tovo_rubber_tool_color());
    BMessage clayStyle = tovo_tool_button_style(tovo_clay_tool_color());
    int32 selected = 0;
    const std::string stored = m_tovo_document->StoredToolName();
    bool storedFound = false;
    for (int32 index = 0; index < m_sorted_tools.CountItems(); index++) {
        Transformer* tool = sorted_tool(index);
        const char* name = tool->GetInfo()->GetString("Name", "");
        // An exact comparison, not a bit test: a tool with any further flag set gets the clay
        // style.
        bool rubber = tool->GetInfo()->GetInt32("Flags", 0) == TRANSFORMER_RUBBER_TOOL;
        float top = listFrame.top + kToolButtonHeight * index;
        DDRenderedButton* button = new DDRenderedButton(
            BRect(listFrame.left, top, listFrame.right, top + kToolButtonHeight), "rb", name,
            kToolButtonFlags, rubber ? &rubberStyle : &clayStyle,
            tool->GetInfo()->GetBool("HasEditor", false));
        m_tool_buttons->ButtonList()->AddItem(button);
        button->SetTargetSetable(m_tool_buttons);
        m_host->AddDirectDrawer(button);
        // Translate is the fallback, and index 0 when that is absent too. Once the stored tool is
        // found, Translate no longer replaces it: with the stored tool at 2 and Translate at 5, 2
        // stays selected.
        if (strcmp(name, "Translate") == 0 && !storedFound)
            selected = index;
        // A reopened document comes back with the tool it was saved with.
        if (!stored.empty() && stored == name) {
            selected = index;
            storedFound = true;
        }
    }
    // The selection is posted and handled later by the window's own loop, while the button is
    // switched on at once. With no tools there is nothing to select.
    if (m_sorted_tools.CountItems() > 0) {
        BMessage select(TOVO_SELECT_TOOL);
        select.AddInt32("index", selected);
        PostMessage(&select);
        enable_tool_button(selected, false);
    }
}

// Null when the list is not made yet, or when index is out of range, for which ItemAt returns
// null. The callers below rely on this instead of checking the index themselves.
static DDRenderedButton* button_at(DDRenderedButtonList* list, int32 index)
{
    if (list == nullptr)
        return nullptr;
    return static_cast<DDRenderedButton*>(list->ButtonList()->ItemAt(index));
}

// -1 means there is no such button, which keeps it apart from a knob state of 0.
int32 TovoEditorWindow::tool_button_knob_state(int32 index)
{
    DDRenderedButton* button = button_at(m_tool_buttons, index);
    return button ? int32(button->KnobState()) : -1;
}

// An index without a button is ignored. editor is passed on to the button; the first selection in
// add_tool_buttons passes false.
void TovoEditorWindow::enable_tool_button(int32 index, bool editor)
{
    if (DDRenderedButton* button = button_at(m_tool_buttons, index))
        button->Enable(true, editor);
}

// Does not select another tool in its place; that is left to the caller.
void TovoEditorWindow::disable_tool_button(int32 index)
{
    if (DDRenderedButton* button = button_at(m_tool_buttons, index))
        button->Disable(true);
}
