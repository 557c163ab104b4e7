// The drawers of the editor window that other parts of the handler provide:
// the canvas with its sliders, the brush editor in its clay border, the
// illumination editor and the tool buttons.
#include "TovoEditorWindow.h"

#include <cstring>

#include <Bitmap.h>
#include <QxBitmapView.h>
#include <QxDirectDrawer.h>
#include <Transformer.h>

#include "TovoDocument.h"
#include "TovoDocumentHandler.h"
#include "TovoHandlerGlobals.h"

#if __has_include("DDTovoBitmapView.h")
#include "DDThinSlider.h"
#include "DDTovoBitmapView.h"
#define TOVO_HAVE_CANVAS 1
#endif

#if __has_include("DDBrushPalette.h")
#include "BrushIcons.h"
#include "DDBrushPalette.h"
#define TOVO_HAVE_BRUSH_PALETTE 1
#endif

namespace {

const char* const kBrushEditorHelp =
    "Brush Editor\n\nSelect one of the following modes:\n• Freehand (draw your own brush)\n"
    "• Linear slope\n• Sine slope\n• Exponential slope\n\nUse the arrow icons to store and\n"
    "recall your brush settings.\n";

} // namespace

void TovoEditorWindow::add_canvas(BRect frame)
{
#ifdef TOVO_HAVE_CANVAS
    m_canvas = new DDTovoBitmapView(frame, "bitmapview", nullptr, m_tovo_document);
    m_canvas->SetShadow(8, 0.6f, 0);
    m_canvas->SetOwnership(false);
    m_host->AddDirectDrawer(m_canvas);
    m_tovo_document->SetView(m_canvas);
    BRect c = m_canvas->Frame();
    DDThinSlider* vertical =
        new DDThinSlider(BRect(c.right + 3, c.top, c.right + 4, c.bottom), "vslider", false);
    DDThinSlider* horizontal =
        new DDThinSlider(BRect(c.left, c.bottom + 3, c.right, c.bottom + 4), "hslider", true);
    m_host->AddDirectDrawer(vertical);
    m_host->AddDirectDrawer(horizontal);
    m_canvas->SetThinSliders(horizontal, vertical);
#else
    // FIXME: the canvas drawer is not built yet.
    (void)frame;
#endif
}

void TovoEditorWindow::SetCanvasBitmap(BBitmap* bitmap)
{
#ifdef TOVO_HAVE_CANVAS
    m_canvas->SetBitmap(bitmap);
#else
    (void)bitmap;
#endif
}

BBitmap* TovoEditorWindow::CanvasBitmap() const
{
#ifdef TOVO_HAVE_CANVAS
    return m_canvas->Bitmap();
#else
    return m_tovo_document->GetWorkingBitmap();
#endif
}

void TovoEditorWindow::InvalidateCanvas()
{
#ifdef TOVO_HAVE_CANVAS
    m_canvas->Invalidate();
#endif
}

BRect TovoEditorWindow::CanvasFrame() const
{
#ifdef TOVO_HAVE_CANVAS
    return m_canvas->Frame();
#else
    return BRect(5, 20, 5, 20);
#endif
}

void TovoEditorWindow::add_brush_editor(BRect bounds, float menuBottom)
{
    BRect border(bounds.right - 163, menuBottom + 5, bounds.right - 5, menuBottom + 107);
    // FIXME: the clay border around the brush editor is not built yet.
#ifdef TOVO_HAVE_BRUSH_PALETTE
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
    m_brush_palette =
        new DDBrushPalette(border.InsetByCopy(12, 12), "brushpalette",
                           m_tovo_document->GetDecayFunction(), DocumentHandler(), icons);
    m_brush_palette->SetFunctionLock(m_tovo_document->DocumentLock());
    m_brush_palette->SetHelpText(kBrushEditorHelp);
    m_host->AddDirectDrawer(m_brush_palette);
#else
    (void)kBrushEditorHelp;
#endif
    SetupLightEditor(
        m_host, BRect(bounds.right - 163, border.bottom + 10, border.right, border.bottom + 150));
}

void TovoEditorWindow::SetupLightEditor(QxBitmapView* host, BRect frame)
{
    // FIXME: the illumination editor is not built yet.
    (void)host;
    (void)frame;
}

bool TovoEditorWindow::light_editor_hidden()
{
    QxDirectDrawer* setter = m_host->FindDirectDrawer("illumination setter");
    // A missing setter counts as hidden, so callers need no separate test for it.
    return setter == nullptr || setter->IsHidden();
}

void TovoEditorWindow::show_light_editor(bool show)
{
    QxDirectDrawer* setter = m_host->FindDirectDrawer("illumination setter");
    // Returns early when the setter is already in the wanted state: for show true and a visible
    // setter, both sides are false. Show and Hide are thus called only on a real change.
    if (setter == nullptr || setter->IsHidden() == !show)
        return;
    if (show)
        setter->Show();
    else
        setter->Hide();
}

int32 TovoEditorWindow::probe_layer_state()
{
    // FIXME: read from the illumination probe once it is built.
    return 6;
}

void TovoEditorWindow::change_probe_layer_state(uint32 state)
{
    (void)state;
}

void TovoEditorWindow::refresh_probe()
{
    // FIXME: the illumination probe is not built yet.
}

void TovoEditorWindow::add_tool_buttons(BRect bounds)
{
    // FIXME: the tool buttons are not built yet; the default tool is still
    // selected: the one named "Translate", else the first.
    (void)bounds;
    int32 selected = 0;
    for (int32 index = 0; index < m_sorted_tools.CountItems(); index++) {
        Transformer* tool = sorted_tool(index);
        if (strcmp(tool->GetInfo()->GetString("Name", ""), "Translate") == 0) {
            selected = index;
            break;
        }
    }
    if (m_sorted_tools.CountItems() > 0) {
        BMessage select(TOVO_SELECT_TOOL);
        select.AddInt32("index", selected);
        PostMessage(&select);
    }
}

int32 TovoEditorWindow::tool_button_knob_state(int32 index)
{
    (void)index;
    return -1;
}

void TovoEditorWindow::enable_tool_button(int32 index, bool editor)
{
    (void)index;
    (void)editor;
}

void TovoEditorWindow::disable_tool_button(int32 index)
{
    (void)index;
}
