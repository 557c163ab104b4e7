/*
 * Shows the framework's alerts through one function, which takes its answer from an installed
 * hook, from standard output when there is no application, or from a BAlert, tried in that order.
 * The formatting variant only builds the text and passes it on, so a hook sees those alerts too.
 * The hook is shared by all threads and is replaced and read under one lock.
 */
#include "QxAlert.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <Alert.h>
#include <Application.h>
#include <InterfaceDefs.h>

#include "QxAlertHook.h"

namespace {

std::mutex g_hook_lock;
qx_alert_hook g_hook;

} // namespace

void qx_set_alert_hook(qx_alert_hook hook)
{
    std::lock_guard<std::mutex> guard(g_hook_lock);
    g_hook = std::move(hook);
}

int32 qx_alert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, qx_alert_kind kind, int32 escapeIndex)
{
    std::vector<std::string> buttons;
    for (const char* button : {button0, button1, button2}) {
        if (button)
            buttons.push_back(button);
    }
    // The hook is copied under the lock and called after its release, so a hook may show an alert
    // or install another hook without a deadlock.
    qx_alert_hook hook;
    {
        std::lock_guard<std::mutex> guard(g_hook_lock);
        hook = g_hook;
    }
    if (hook)
        return hook(title ? title : "", text ? text : "", buttons, kind);
    if (!be_app) {
        // No application to show it: standard output is all there is.
        printf("%s%s%s", title ? title : "", title && *title ? ": " : "", text ? text : "");
        return 0;
    }
    // Indexed by the kind's value, so the order must follow qx_alert_kind.
    static const alert_type kTypes[] = {B_EMPTY_ALERT, B_INFO_ALERT, B_IDEA_ALERT, B_WARNING_ALERT,
                                        B_STOP_ALERT};
    BAlert* alert = new BAlert(title ? title : "", text ? text : "", button0, button1, button2,
                               B_WIDTH_AS_USUAL, kTypes[kind]);
    if (escapeIndex >= 0 && escapeIndex < int32(buttons.size()))
        alert->SetShortcut(escapeIndex, B_ESCAPE);
    return alert->Go();
}

int32 qx_alert_format(const char* title, qx_alert_kind kind, const char* button, const char* format,
                      ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* text = nullptr;
    int length = vasprintf(&text, format, arguments);
    va_end(arguments);
    // After a failure text is undefined: the bare format is shown and nothing is freed.
    if (length < 0)
        return qx_alert(title, format, button, nullptr, nullptr, kind);
    int32 answer = qx_alert(title, text, button, nullptr, nullptr, kind);
    free(text);
    return answer;
}
