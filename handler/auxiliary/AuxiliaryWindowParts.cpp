/*
 * Builds the shared frame of an auxiliary window: a host view with a grey background, the caller's
 * own parts, and a Cancel and an OK button in the lower right corner. tovo_fill_auxiliary_window
 * drives the rest under the window's lock and attaches the host only once it is filled. Both
 * buttons come from tovo_push_button and differ in place, label and message code.
 */
#include "auxiliary/AuxiliaryWindowParts.h"

#include <Font.h>
#include <Message.h>
#include <QxCloseOnEscape.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDBackground.h>
#include <widgets/QxDDButton.h>

#include "auxiliary/NewImageBackgroundWindow.h"

extern "C" {
QxColor global_color_selection = {230, 216, 152, 255};
}

int32 tovo_color_word(QxColor color)
{
    // Each channel is widened to unsigned first, since a red of 128 or more would shift into the
    // sign bit of an int. {230, 216, 152} gives 0xE6D898FF, a negative int32.
    return int32(uint32(color.red) << 24 | uint32(color.green) << 16 | uint32(color.blue) << 8 |
                 0xFFu);
}

QxDDButton* tovo_push_button(BRect frame, const char* name, const char* label, uint32 what)
{
    QxDDButton* button = new QxDDButton(frame, name);
    BMessage message(what);
    button->AddState(label, QXCOLOR_BLACK, be_plain_font, BPoint(0, 0), &message, QXCOLOR_LIGHTGREY,
                     2, 1.15f, 0.7f, nullptr, BPoint(0, 0), false);
    // The second state keeps label and message but swaps 1.15 and 0.7.
    button->AddState(label, QXCOLOR_WHITE, be_bold_font, BPoint(0, 0), &message,
                     QxColor{150, 150, 150, 255}, 2, 0.7f, 1.15f, nullptr, BPoint(0, 0), false);
    button->SetBehaviour(QX_BUTTON_ACT_ON_PRESS);
    return button;
}

QxBitmapView* tovo_auxiliary_host(BRect bounds)
{
    QxBitmapView* host = new QxBitmapView(bounds, "background", B_FOLLOW_ALL, B_WILL_DRAW);
    host->SetHelpMode(QX_HELP_IN_WINDOW, QX_STANDARD_HELP_DELAY, nullptr);
    host->AddDirectDrawer(new QxDDBackground(bounds, "bg", QxColor{220, 220, 220, 255}, true));
    return host;
}

QxDDButton* tovo_overwrite_button(float width, float height)
{
    QxDDButton* ok = tovo_push_button(BRect(width - 80, height - 30, width - 10, height - 10),
                                      "OK-button", "OK", TOVO_AUXILIARY_OK);
    ok->SetHelpText("Pressing OK will overwrite the image!");
    return ok;
}

QxDDButton* tovo_cancel_button(float width, float height)
{
    // Ends 10 units left of OK: at width 300, Cancel spans 140 to 210 and OK 220 to 290.
    return tovo_push_button(BRect(width - 160, height - 30, width - 90, height - 10),
                            "Cancel-button", "Cancel", TOVO_AUXILIARY_CANCEL);
}

void tovo_fill_auxiliary_window(
    BWindow* window,
    const std::function<void(QxBitmapView* host, float width, float height)>& addParts)
{
    // If the lock fails, addParts is not called and the window stays unfilled.
    if (!window->Lock())
        return;
    BRect bounds = window->Bounds();
    float width = bounds.Width(), height = bounds.Height();
    QxBitmapView* host = tovo_auxiliary_host(bounds);
    addParts(host, width, height);
    host->AddDirectDrawer(tovo_cancel_button(width, height));
    host->AddDirectDrawer(tovo_overwrite_button(width, height));
    window->AddChild(host);
    QxCloseOnEscape(window);
    window->Unlock();
}
