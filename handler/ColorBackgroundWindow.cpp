/*
 * Lets the user pick a colour in a small fixed-size window and sends it to a target messenger,
 * which is left to do the filling. The constructor builds the controls, and the OK button's
 * message brings control to MessageReceived. The two share the colour control and
 * global_color_selection, which gives the control its first colour and takes the confirmed one.
 */
#include "ColorBackgroundWindow.h"

#include <QxBitmapView.h>
#include <QxDDBackground.h>
#include <QxDDButton.h>
#include <QxDDColorControl.h>
#include <QxDDString.h>

#include "AuxiliaryWindowParts.h"
#include "NewImageBackgroundWindow.h"

ColorBackgroundWindow::ColorBackgroundWindow(BMessage* /*archive*/, BMessenger* target)
    : QxWindow(BRect(100, 100, 370, 270), "Set Background Color", B_TITLED_WINDOW,
               B_NOT_ZOOMABLE | B_NOT_RESIZABLE, nullptr, nullptr)
{
    // Without a target, m_target stays as it was constructed.
    if (target)
        m_target = *target;
    if (!Lock())
        return;
    BRect bounds = Bounds();
    float width = bounds.Width(), height = bounds.Height();
    QxBitmapView* host = new QxBitmapView(bounds, "background", B_FOLLOW_ALL, B_WILL_DRAW);
    host->SetHelpMode(QX_HELP_IN_WINDOW, 1000000, nullptr);
    host->AddDirectDrawer(new QxDDBackground(bounds, "bg", QxColor{220, 220, 220, 255}, true));
    // Kept in a member because MessageReceived reads the chosen colour from it.
    m_color = new QxDDColorControl(BRect(20, 20, width - 10, 100), "color",
                                   "Background Color:", QX_COLOR_SPACE_RGB, 7, false,
                                   global_color_selection, 1, 0);
    host->AddDirectDrawer(m_color);
    QxDDString* warning =
        new QxDDString(BPoint(20, 114), "str", "Warning!  Pressing 'OK' will overwrite the image!",
                       nullptr, nullptr, QXCOLOR_BLACK);
    warning->SetShadow(1, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_BLACK);
    host->AddDirectDrawer(warning);
    // Placed from the bottom right corner: bounds of 270 by 170 give x 190 to 260 and y 140 to
    // 160.
    QxDDButton* ok = tovo_push_button(BRect(width - 80, height - 30, width - 10, height - 10),
                                      "OK-button", "OK", TOVO_AUXILIARY_OK);
    ok->SetHelpText("Pressing OK will overwrite the image!");
    host->AddDirectDrawer(ok);
    AddChild(host);
    Unlock();
}

void ColorBackgroundWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case TOVO_AUXILIARY_OK: {
        global_color_selection = m_color->TempColor();
        // The code equals TOVO_SET_COLOR, whose "color" field carries a colour word.
        BMessage fill('SeCo');
        fill.AddInt32("color", tovo_color_word(global_color_selection));
        m_target.SendMessage(&fill);
        break;
    }
    default:
        QxWindow::MessageReceived(message);
        break;
    }
}
