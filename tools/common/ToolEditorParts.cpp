/*
 * Creates the common parts of the tool editors' panels and adds them to a host view. The menu and
 * the reporter are returned so that the panel can set a target or text later, while the view keeps
 * them as its drawers.
 */
#include "ToolEditorParts.h"

#include <algorithm>
#include <cmath>

#include <Message.h>

#include <host/QxBitmapView.h>
#include <widgets/QxDDBackground.h>
#include <widgets/QxDDString.h>
#include <widgets/QxDDTriangle.h>

BFont tool_editor_font(float size)
{
    BFont font(be_bold_font);
    // Starting from be_bold_font leaves a bold face in place when the family is not installed.
    font.SetFamilyAndStyle("Swis721 BT", "Bold");
    font.SetSize(size);
    return font;
}

void add_tool_editor_title(QxBitmapView* view, const char* title)
{
    view->AddDirectDrawer(
        new QxDDBackground(view->Bounds(), "bg", QxColor{206, 188, 170, 255}, true));
    BFont font = tool_editor_font(20);
    // The title is built before the plate because its frame decides the plate's width, yet added
    // after it so that it lies on top.
    QxDDString* titleString = new QxDDString(BPoint(6, 0), "str", title, nullptr, &font,
                                             QxColor{226, 208, 190, 255}, B_ALIGN_LEFT);
    titleString->SetShadow(2, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);
    // The plate fits Swis721 BT; a wider fallback font widens it so that the
    // title stays on it.
    float plateRight = std::max(93.0f, std::ceil(titleString->Frame().right) + 2);
    // A title ending at 80 keeps the plate at 93; one ending at 100.3 widens it to 101 + 2 = 103.
    QxDDBackground* plate = new QxDDBackground(BRect(0, 0, plateRight, 25), "strbg",
                                               QxColor{126, 135, 135, 255}, false);
    plate->SetShadow(2, 0.3f, 0);
    view->AddDirectDrawer(plate);
    view->AddDirectDrawer(titleString);
}

QxDDTriangle* add_tool_editor_menu(QxBitmapView* view, float width)
{
    // A view 244 wide puts the triangle from 214 to 238.
    QxDDTriangle* menu = new QxDDTriangle(BRect(width - 30, 10, width - 6, 20), "menu",
                                          new BMessage(TOOL_EDITOR_SETTINGS), nullptr,
                                          QxColor{128, 128, 128, 255}, 4);
    menu->SetHelpText("Settings Menu\n"
                      "Store the settings under a name, make them the\n"
                      "default, or recall stored ones.");
    view->AddDirectDrawer(menu);
    return menu;
}

QxDDString* add_tool_editor_reporter(QxBitmapView* view, BPoint position)
{
    BFont font = tool_editor_font(12);
    // The previews' drag code finds this drawer by the name "reporter", so renaming it would
    // silence the drag values.
    QxDDString* reporter =
        new QxDDString(position, "reporter", "", nullptr, &font, QXCOLOR_BLACK, B_ALIGN_LEFT);
    reporter->SetShadow(1, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);
    view->AddDirectDrawer(reporter);
    // Help texts of several lines open in a window beside the pointer; the
    // reporter shows the value a drag changes.
    view->SetHelpMode(QX_HELP_IN_WINDOW, QX_STANDARD_HELP_DELAY, nullptr);
    return reporter;
}
