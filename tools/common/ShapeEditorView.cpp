/*
 * Builds the panel of a shape tool's editor and connects its controls to the tool. The constructor
 * fills one host view with drawers, AttachedToWindow directs the menu's and the slider's messages
 * here, and MessageReceived turns them into a new stamp spacing or an open settings menu.
 * InvalidateAll goes the other way and brings the tool's spacing back to the slider. The slider
 * counts in percent and the tool in fractions, so both directions convert by 100.
 */
#include "ShapeEditorView.h"

#include <Message.h>
#include <Window.h>

#include <QxAddOnPreferenceSetMenuView.h>
#include <host/QxBitmapView.h>
#include <host/QxDirectShader.h>
#include <widgets/QxDDString.h>
#include <widgets/QxDDTriangle.h>
#include <widgets/QxDDValueSlider.h>

#include "ClayTool.h"
#include "ToolEditorParts.h"

namespace {

const rgb_color kPreviewColour = {230, 216, 152, 255};
const uint32 kSpacingChanged = 'Spac';

} // namespace

ShapeEditorView::ShapeEditorView(BRect frame, const char* name, QxAddOn* tool, const char* title,
                                 QxDirectShader* form, QxDirectShader* writingMode)
    : QxAddOnEditorView(frame, name, tool), m_form(form), m_writing_mode(writingMode)
{
    // A transparent view colour keeps the system from erasing the editor before a redraw; the host
    // view covers its whole bounds.
    SetViewColor(B_TRANSPARENT_COLOR);
    BRect bounds = Bounds();
    m_view = new QxBitmapView(bounds, "qxbitmapview", ResizingMode(), B_WILL_DRAW);
    add_tool_editor_title(m_view, title);

    m_form->SetColor(kPreviewColour);
    // A form preview that brings its own help text keeps it; otherwise its name serves.
    if (m_form->HelpText() == nullptr)
        m_form->SetHelpText(m_form->Name());
    m_form->SetShadow(8, 1.0f, 0);
    m_view->AddDirectDrawer(m_form);
    m_writing_mode->SetColor(kPreviewColour);
    m_writing_mode->SetHelpText("Writing Mode\n"
                                "How overlapping stamps combine; click to switch:\n"
                                "added up, or the higher one kept (envelope).");
    m_writing_mode->SetShadow(8, 1.0f, 0);
    m_view->AddDirectDrawer(m_writing_mode);

    BFont font = tool_editor_font(10);
    m_view->AddDirectDrawer(new QxDDString(BPoint(142, 88), "spacing label", "Spacing (%)",
                                           nullptr, &font, QXCOLOR_BLACK, B_ALIGN_LEFT));
    // The right edge follows the editor's width: an editor 244 wide gives a slider from 140 to
    // 238.
    m_spacing = new QxDDValueSlider(BRect(140, 104, bounds.right - 6, 120), "stamp spacing",
                                    new BMessage(kSpacingChanged), QxColor{206, 188, 170, 255},
                                    QxColor{160, 150, 140, 255}, QxColor{240, 220, 150, 255},
                                    QxColor{90, 80, 70, 255}, QXCOLOR_BLACK);
    m_spacing->SetLimits(ClayTool::kSmallestStampSpacing * 100,
                         ClayTool::kLargestStampSpacing * 100);
    m_spacing->SetHelpText("Stamp spacing\n"
                           "How far apart a drag presses the shape, in percent\n"
                           "of its size: small values draw a smooth ridge.");
    m_view->AddDirectDrawer(m_spacing);

    m_menu = add_tool_editor_menu(m_view, bounds.Width());
    m_reporter = add_tool_editor_reporter(m_view, BPoint(152, 150));
    AddChild(m_view);
}

ShapeEditorView::~ShapeEditorView() = default;

void ShapeEditorView::AttachedToWindow()
{
    QxAddOnEditorView::AttachedToWindow();
    // A view gets a looper to receive messages only when it joins a window, so the targets are set
    // here and not in the constructor.
    m_menu->SetTarget(this);
    m_spacing->SetTarget(this);
}

void ShapeEditorView::MessageReceived(BMessage* message)
{
    if (message->what == kSpacingChanged) {
        // 25 on the slider becomes 0.25. A message without "value" sets the spacing the tool
        // already has, and an add-on that is not a ClayTool is left alone.
        if (auto* tool = dynamic_cast<ClayTool*>(AddOn()))
            tool->SetStampSpacing(message->GetFloat("value", tool->StampSpacing() * 100) / 100);
        return;
    }
    if (message->what != TOOL_EDITOR_SETTINGS)
        return;
    // The triangle's frame is in the host view's coordinates, so the host view has to convert it,
    // not the editor.
    BPoint where = m_view->ConvertToScreen(m_menu->Frame().LeftTop());
    QxAddOnPreferenceSetMenuView::ShowPreferenceSetsMenu(where, AddOn(), Window());
}

void ShapeEditorView::ApplyChanges() {}

void ShapeEditorView::InvalidateAll()
{
    Invalidate();
    m_view->DirectInvalidate();
    m_form->Invalidate();
    m_writing_mode->Invalidate();
    if (auto* tool = dynamic_cast<ClayTool*>(AddOn()))
        m_spacing->SetFloatValue(tool->StampSpacing() * 100);
}
