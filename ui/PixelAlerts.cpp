/*
 * Passes alerts to one process-wide handler, stderr printing by default, held in an atomic so
 * threads can show alerts while another replaces it.
 */
#include "PixelAlerts.h"

#include <atomic>
#include <cstdio>

namespace {

// FIXME: show a real alert window once the platform layer has BAlert.
void print_alert(const char* title, const char* text, const char* button)
{
    std::fprintf(stderr, "%s%s%s[%s]\n", title, title[0] != '\0' ? ": " : "", text, button);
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
    // Null reinstates the stderr printer, so the load in show_pixel_alert never yields a null
    // handler.
    return s_handler.exchange(handler != nullptr ? handler : print_alert);
}
