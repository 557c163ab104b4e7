// The View menu of the editor window: the canvas's view zoom. Only the view
// changes; the document, its working image and its matter stay as they are.
#include "window/TovoEditorWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDButton.h>

#include "canvas/DDTovoBitmapView.h"

void TovoEditorWindow::add_view_shortcuts()
{
    // Ctrl and "+" is Shift and "=" on many keyboards, "+" alone on the
    // keypad; Ctrl and "=" zooms in too.
    AddShortcut('+', B_COMMAND_KEY, new BMessage(TOVO_ZOOM_IN));
    AddShortcut('+', B_COMMAND_KEY | B_SHIFT_KEY, new BMessage(TOVO_ZOOM_IN));
    AddShortcut('=', B_COMMAND_KEY, new BMessage(TOVO_ZOOM_IN));
    AddShortcut('-', B_COMMAND_KEY, new BMessage(TOVO_ZOOM_OUT));
    AddShortcut('0', B_COMMAND_KEY, new BMessage(TOVO_ZOOM_FIT));
    AddShortcut('1', B_COMMAND_KEY, new BMessage(TOVO_ZOOM_ACTUAL));
}

void TovoEditorWindow::pop_up_view_menu()
{
    BPopUpMenu* menu = new BPopUpMenu("view", false, false);
    // The scale shown now, as a heading.
    char scale[32];
    snprintf(scale, sizeof(scale), "View: %d %%",
             m_canvas != nullptr ? (int)std::lround(m_canvas->ViewScale() * 100) : 100);
    BMenuItem* heading = new BMenuItem(scale, nullptr);
    heading->SetEnabled(false);
    menu->AddItem(heading);
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem("Zoom In", new BMessage(TOVO_ZOOM_IN), '+', B_COMMAND_KEY));
    menu->AddItem(new BMenuItem("Zoom Out", new BMessage(TOVO_ZOOM_OUT), '-', B_COMMAND_KEY));
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem("Fit", new BMessage(TOVO_ZOOM_FIT), '0', B_COMMAND_KEY));
    menu->AddItem(
        new BMenuItem("Actual Size", new BMessage(TOVO_ZOOM_ACTUAL), '1', B_COMMAND_KEY));
    menu->AddSeparatorItem();
    auto add_switch = [&](const char* label, uint32 what, bool on) {
        BMenuItem* item = new BMenuItem(label, new BMessage(what));
        item->SetMarked(on);
        menu->AddItem(item);
    };
    const bool canvas = m_canvas != nullptr;
    add_switch("Show Freeze Mask", TOVO_SHOW_FREEZE, canvas && m_canvas->Overlay().FreezeShown());
    add_switch("Show Mesh", TOVO_SHOW_MESH, canvas && m_canvas->Overlay().MeshShown());
    add_switch("Show Original", TOVO_SHOW_ORIGINAL, canvas && m_canvas->OriginalShown());
    menu->SetTargetForItems(this);
    BPoint where = m_host->ConvertToScreen(m_view_button->Frame().LeftBottom());
    menu->Go(where, true, true);
    delete menu;
}

void TovoEditorWindow::zoom(uint32 what)
{
    if (m_canvas == nullptr)
        return;
    BPoint centre = m_canvas->FrameCentre();
    switch (what) {
    case TOVO_ZOOM_IN:
        m_canvas->ZoomIn(centre);
        break;
    case TOVO_ZOOM_OUT:
        m_canvas->ZoomOut(centre);
        break;
    case TOVO_ZOOM_FIT:
        // The whole picture in the room the window has, from its left-top.
        m_canvas->SetViewScale(m_canvas->FitScale(), m_canvas->Frame().LeftTop());
        break;
    case TOVO_ZOOM_ACTUAL:
        m_canvas->SetViewScale(1, centre);
        break;
    }
    UpdateIfNeeded();
}

void TovoEditorWindow::FitLargePicture()
{
    if (m_canvas == nullptr)
        return;
    // The window has grown as far as the screen lets it; what still does
    // not fit is shown smaller. Never larger than actual size.
    float fit = std::min(1.0f, m_canvas->FitScale());
    m_canvas->SetViewScale(fit, m_canvas->Frame().LeftTop());
    SetOptimalWindowSize();
}

void TovoEditorWindow::switch_canvas_view(BMessage* message)
{
    if (m_canvas == nullptr)
        return;
    CanvasOverlay& overlay = m_canvas->Overlay();
    switch (message->what) {
    case TOVO_SHOW_FREEZE:
        overlay.SetFreezeShown(message->GetBool("show", !overlay.FreezeShown()));
        break;
    case TOVO_SHOW_MESH:
        overlay.SetMeshShown(message->GetBool("show", !overlay.MeshShown()));
        break;
    case TOVO_SHOW_ORIGINAL:
        m_canvas->SetOriginalShown(message->GetBool("show", !m_canvas->OriginalShown()));
        break;
    }
    m_canvas->Invalidate();
}
