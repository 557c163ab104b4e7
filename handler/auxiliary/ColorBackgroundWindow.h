#pragma once

#include <Messenger.h>
#include <QxWindow.h>

class QxDDColorControl;

// The "Set Background Color" window: OK remembers the colour shown in
// global_color_selection and sends TOVO_SET_COLOR ("color": its colour word) to the
// target, which fills the image with it; the window stays open so that
// several colours can be tried.
//
// The window runs on its own thread and reaches its target only through the
// messenger.
class ColorBackgroundWindow : public QxWindow
{
public:
    // No archive is read (the window is built in code); target may be null.
    ColorBackgroundWindow(BMessage* archive, BMessenger* target);

    void MessageReceived(BMessage* message) override;

private:
    BMessenger m_target;
    QxDDColorControl* m_color = nullptr;
};
