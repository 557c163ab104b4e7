#include "ShapeEditorView.h"

#include <algorithm>
#include <cmath>

#include <Font.h>
#include <Message.h>
#include <Window.h>

#include <QxAddOnPreferenceSetMenuView.h>
#include <QxBitmapView.h>
#include <QxDDBackground.h>
#include <QxDDString.h>
#include <QxDDTriangle.h>
#include <QxDirectShader.h>

namespace {

// The editors' titles are set in Swis721 BT Bold; the platform falls back
// to an installed bold sans when that family is missing.
BFont title_font(float size)
{
    BFont font(be_bold_font);
    font.SetFamilyAndStyle("Swis721 BT", "Bold");
    font.SetSize(size);
    return font;
}

const rgb_color kPreviewColour = {230, 216, 152, 255};

} // namespace

ShapeEditorView::ShapeEditorView(BRect frame, const char* name, QxAddOn* tool, const char* title,
                                 QxDirectShader* form, QxDirectShader* writingMode)
    : QxAddOnEditorView(frame, name, tool), m_form(form), m_writing_mode(writingMode)
{
    SetViewColor(B_TRANSPARENT_COLOR);
    BRect bounds = Bounds();
    m_view = new QxBitmapView(bounds, "qxbitmapview", ResizingMode(), B_WILL_DRAW);

    m_view->AddDirectDrawer(new QxDDBackground(bounds, "bg", QxColor{206, 188, 170, 255}, true));
    BFont font = title_font(20);
    QxDDString* titleString = new QxDDString(BPoint(6, 0), "str", title, nullptr, &font,
                                             QxColor{226, 208, 190, 255}, B_ALIGN_LEFT);
    titleString->SetShadow(2, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);
    // The plate fits Swis721 BT; a wider fallback font widens it so that the
    // title stays on it.
    float plateRight = std::max(93.0f, std::ceil(titleString->Frame().right) + 2);
    QxDDBackground* plate = new QxDDBackground(BRect(0, 0, plateRight, 25), "strbg",
                                               QxColor{126, 135, 135, 255}, false);
    plate->SetShadow(2, 0.3f, 0);
    m_view->AddDirectDrawer(plate);
    m_view->AddDirectDrawer(titleString);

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

    float width = bounds.Width();
    m_menu = new QxDDTriangle(BRect(width - 30, 10, width - 6, 20), "menu",
                              new BMessage(SHAPE_EDITOR_SETTINGS), nullptr,
                              QxColor{128, 128, 128, 255}, 4);
    m_menu->SetHelpText("Settings Menu\n"
                        "Store the settings under a name, make them the\n"
                        "default, or recall stored ones.");
    m_view->AddDirectDrawer(m_menu);

    font = title_font(12);
    m_reporter = new QxDDString(BPoint(152, 150), "reporter", "", nullptr, &font, QXCOLOR_BLACK,
                                B_ALIGN_LEFT);
    m_reporter->SetShadow(1, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);
    m_view->AddDirectDrawer(m_reporter);

    // Help texts of several lines open in a window beside the pointer; the
    // reporter shows the value a drag changes.
    m_view->SetHelpMode(QX_HELP_IN_WINDOW, QX_STANDARD_HELP_DELAY, nullptr);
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
    if (message->what != SHAPE_EDITOR_SETTINGS)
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
