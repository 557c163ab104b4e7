/*
 * Null title and text become empty strings before they are printed or shown, and Go() deletes the
 * alert once it is answered.
 */
#include "HandlerAlerts.h"

#include <cstdio>

#include <Application.h>

int32 tovo_alert(const char* title, const char* text, const char* button, alert_type type)
{
    title = title != nullptr ? title : "";
    text = text != nullptr ? text : "";
    std::fprintf(stderr, "%s%s%s\n", title, title[0] != '\0' ? ": " : "", text);
    if (be_app == nullptr)
        return 0;
    return (new BAlert(title, text, button, nullptr, nullptr, B_WIDTH_AS_USUAL, type))->Go();
}
