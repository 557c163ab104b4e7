#pragma once

#include <Messenger.h>
#include <QxWindow.h>

#include "HandlerMessages.h"

class QxDDColorControl;
class QxDDTextView;

// The "New Image" window: width, height and colour of a new plain-colour
// image. OK sends TOVO_NEW_PLAIN_COLOR ("width", "height": the fields' numbers limited to
// 1..4096; "color": the colour word of the colour shown) to the target and
// closes the window; Cancel closes it.
//
// The window runs on its own thread and reaches its target only through the
// messenger.
class NewImageBackgroundWindow : public QxWindow
{
public:
    // No archive is read (the window is built in code); target may be null.
    NewImageBackgroundWindow(BMessage* archive, BMessenger* target);

    void MessageReceived(BMessage* message) override;

    // A field's text read as a decimal number and limited to 1..4096 (text
    // that is no number gives 1).
    static int32 ImageSide(const char* text);

private:
    BMessenger m_target;
    QxDDTextView* m_width = nullptr;
    QxDDTextView* m_height = nullptr;
    QxDDColorControl* m_color = nullptr;
};
