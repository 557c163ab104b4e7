#include "ShapeEditorView.h"

#include <Message.h>
#include <Window.h>

#include <QxAddOnPreferenceSetMenuView.h>
#include <QxBitmapView.h>
#include <QxDDTriangle.h>
#include <QxDirectShader.h>

#include "ToolEditorParts.h"

namespace {

const rgb_color kPreviewColour = {230, 216, 152, 255};

} // namespace

ShapeEditorView::ShapeEditorView(BRect frame, const char* name, QxAddOn* tool, const char* title,
                                 QxDirectShader* form, QxDirectShader* writingMode)
    : QxAddOnEditorView(frame, name, tool), m_form(form), m_writing_mode(writingMode)
{
    SetViewColor(B_TRANSPARENT_COLOR);
    BRect bounds = Bounds();
    m_view = new QxBitmapView(bounds, "qxbitmapview", ResizingMode(), B_WILL_DRAW);
    add_tool_editor_title(m_view, title);

    m_form->SetColor(kPreviewColour);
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

    m_menu = add_tool_editor_menu(m_view, bounds.Width());
    m_reporter = add_tool_editor_reporter(m_view, BPoint(152, 150));
    AddChild(m_view);
}

ShapeEditorView::~ShapeEditorView() = default;

void ShapeEditorView::AttachedToWindow()
{
    QxAddOnEditorView::AttachedToWindow();
    m_menu->SetTarget(this);
}

void ShapeEditorView::MessageReceived(BMessage* message)
{
    if (message->what != TOOL_EDITOR_SETTINGS)
        return;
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
}
