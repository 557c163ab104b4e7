/*
 * Builds a colour mixer with a warning under it and turns OK into a fill message for the target.
 * The constructor sets the window up; the buttons' messages come back to MessageReceived. The
 * colour applied is kept in global_color_selection, from which the mixer of the next such window
 * starts.
 */
#include "auxiliary/ColorBackgroundWindow.h"

#include <color/QxDDColorControl.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDString.h>

#include "HandlerMessages.h"
#include "auxiliary/AuxiliaryWindowParts.h"

// The messenger is copied, so the caller's own may go once the constructor returns. With a null
// target m_target stays unset, and an OK still stores the colour but reaches nobody.
ColorBackgroundWindow::ColorBackgroundWindow(BMessage* /*archive*/, BMessenger* target)
    : QxWindow(BRect(100, 100, 370, 270), "Set Background Color", B_TITLED_WINDOW,
               B_NOT_ZOOMABLE | B_NOT_RESIZABLE, nullptr, nullptr),
      m_target(target ? *target : BMessenger())
{
    tovo_fill_auxiliary_window(this, [this](QxBitmapView* host, float width, float /*height*/) {
        // The upper swatch holds the colour last applied, the lower one the
        // colour being mixed, which OK applies.
        m_color = new QxDDColorControl(BRect(20, 20, width - 10, 100), "color", "Current colour",
                                       QX_COLOR_SPACE_RGB, 7, false, global_color_selection, 1, 0);
        m_color->SetSwatchTexts("New colour", "");
        host->AddDirectDrawer(m_color);
        QxDDString* warning = new QxDDString(BPoint(20, 114), "str",
                                             "Warning!  Pressing 'OK' will overwrite the image!",
                                             nullptr, nullptr, QXCOLOR_BLACK);
        warning->SetShadow(1, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_BLACK);
        host->AddDirectDrawer(warning);
    });
}

void ColorBackgroundWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case TOVO_AUXILIARY_OK: {
        global_color_selection = m_color->TempColor();
        BMessage fill(TOVO_SET_COLOR);
        // (230, 216, 152) travels as 0xE6D898FF, which is negative as an int32, so the receiver
        // must go by the bits and not by the sign.
        fill.AddInt32("color", tovo_color_word(global_color_selection));
        m_target.SendMessage(&fill);
        break;
    }
    case TOVO_AUXILIARY_CANCEL:
        Quit();
        break;
    default:
        QxWindow::MessageReceived(message);
        break;
    }
}
