#include "pixels/PixelAlerts.h"

#include <Alert.h>

#include <atomic>
#include <cstdio>

namespace {

// The alert is shown without waiting for the answer: the routines run while a
// window is locked and composing, and must not stop there for the user. The
// text also goes to standard error, for runs without a display.
void print_alert(const char* title, const char* text, const char* button)
{
    std::fprintf(stderr, "%s%s%s[%s]\n", title, title[0] != '\0' ? ": " : "", text, button);
    (new BAlert(title, text, button, nullptr, nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT))
        ->Go(nullptr);
}

std::atomic<pixel_alert_handler> s_handler{print_alert};

} // namespace

void show_pixel_alert(const char* title, const char* text, const char* button)
{
    s_handler.load()(title != nullptr ? title : "", text != nullptr ? text : "",
                     button != nullptr ? button : "");
}

pixel_alert_handler set_pixel_alert_handler(pixel_alert_handler handler)
{
    return s_handler.exchange(handler != nullptr ? handler : print_alert);
}
