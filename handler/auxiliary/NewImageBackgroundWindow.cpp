/*
 * Collects a width, a height and a colour and sends them to the target as one request for a new
 * image. The constructor puts two number fields and a colour mixer on the window. On OK,
 * MessageReceived passes both texts through ImageSide, so the target gets sides it can use
 * whatever was typed.
 */
#include "auxiliary/NewImageBackgroundWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <Font.h>
#include <color/QxDDColorControl.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDTextView.h>

#include "auxiliary/AuxiliaryWindowParts.h"

namespace {

const int32 kLargestSide = 4096;

QxDDTextView* side_field(BRect frame, const char* name, const char* label)
{
    // The field begins 6 pixels after the label, however wide the plain font makes it.
    float divider = be_plain_font->StringWidth(label) + 6;
    return new QxDDTextView(frame, name, label, divider, QX_TEXTVIEW_FOCUS_ON_ENTER, nullptr,
                            "200");
}

} // namespace

NewImageBackgroundWindow::NewImageBackgroundWindow(BMessage* /*archive*/, BMessenger* target)
    : QxWindow(BRect(100, 100, 380, 300), "New Image", B_TITLED_WINDOW,
               B_NOT_ZOOMABLE | B_NOT_RESIZABLE, nullptr, nullptr),
      m_target(target ? *target : BMessenger())
{
    tovo_fill_auxiliary_window(this, [this](QxBitmapView* host, float width, float /*height*/) {
        m_width = side_field(BRect(20, 20, 140, 39), "imagewidth", "Image Width:");
        m_height = side_field(BRect(160, 20, width - 20, 39), "imageheight", "Height:");
        host->AddDirectDrawer(m_width);
        host->AddDirectDrawer(m_height);
        m_color = new QxDDColorControl(BRect(20, 60, width - 10, 140), "color",
                                       "Image Color:", QX_COLOR_SPACE_RGB, 7, false,
                                       QxColor{230, 216, 152, 255}, 1, 0);
        host->AddDirectDrawer(m_color);
    });
}

int32 NewImageBackgroundWindow::ImageSide(const char* text)
{
    if (text == nullptr)
        return 1;
    // strtol sets errno on overflow but does not clear it, so an older ERANGE would be mistaken
    // for one of this call.
    errno = 0;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    // A number too large for a long becomes 4096, one too far below zero becomes 1.
    if (end == text || errno == ERANGE)
        value = (end == text || value < 0) ? 1 : kLargestSide;
    // "0" gives 1, "5000" gives 4096, and "300x" gives 300, since what follows the digits is
    // ignored.
    return int32(std::clamp(value, 1L, long(kLargestSide)));
}

void NewImageBackgroundWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case TOVO_AUXILIARY_OK: {
        BMessage request(TOVO_NEW_PLAIN_COLOR);
        request.AddInt32("width", ImageSide(m_width->TextView()->Text()));
        request.AddInt32("height", ImageSide(m_height->TextView()->Text()));
        request.AddInt32("color", tovo_color_word(m_color->TempColor()));
        m_target.SendMessage(&request);
        // Quit deletes the window and its fields, so it comes after they are read and the request
        // is sent.
        Quit();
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
