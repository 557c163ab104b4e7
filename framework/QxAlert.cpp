/*
 * Shows the framework's alerts and reports which button was pressed. Both the waiting and the
 * non-waiting call first go through alert_elsewhere(), which lets an installed hook answer, or
 * prints the text when there is no application; only if neither applies is a BAlert made. The
 * formatted variant builds its text and then takes the waiting path. The hook is the one piece of
 * shared state, guarded by its own mutex.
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

namespace {

// Indexed by qx_alert_kind, so the order must match that enum: QX_WARNING_ALERT is 3 and picks
// B_WARNING_ALERT.
const alert_type kTypes[] = {B_EMPTY_ALERT, B_INFO_ALERT, B_IDEA_ALERT, B_WARNING_ALERT,
                             B_STOP_ALERT};

// The hook's answer or the output without an application; false when the
// alert is to be shown.
bool alert_elsewhere(const char* title, const char* text, const char* button0,
                     const char* button1, const char* button2, qx_alert_kind kind, int32* answer)
{
    std::vector<std::string> buttons;
    for (const char* button : {button0, button1, button2}) {
        if (button)
            buttons.push_back(button);
    }
    // The hook is copied under the mutex and called after its release, so a hook may itself raise
    // an alert or replace the hook without deadlocking.
    qx_alert_hook hook;
    {
        std::lock_guard<std::mutex> guard(g_hook_lock);
        hook = g_hook;
    }
    if (hook) {
        *answer = hook(title ? title : "", text ? text : "", buttons, kind);
        return true;
    }
    if (!be_app) {
        // No application to show it: standard output is all there is.
        printf("%s%s%s", title ? title : "", title && *title ? ": " : "", text ? text : "");
        *answer = 0;
        return true;
    }
    return false;
}

} // namespace

int32 qx_alert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, qx_alert_kind kind, int32 escapeIndex)
{
    int32 answer = 0;
    if (alert_elsewhere(title, text, button0, button1, button2, kind, &answer))
        return answer;
    BAlert* alert = new BAlert(title ? title : "", text ? text : "", button0, button1, button2,
                               B_WIDTH_AS_USUAL, kTypes[kind]);
    // Keeps the shortcut within the buttons that exist: with two buttons count is 2, so 0 and 1
    // are accepted, while -1 or 2 sets none.
    const int32 count = (button0 != nullptr) + (button1 != nullptr) + (button2 != nullptr);
    if (escapeIndex >= 0 && escapeIndex < count)
        alert->SetShortcut(escapeIndex, B_ESCAPE);
    // Go() waits for the answer and the alert disposes of itself, so it is not deleted here.
    return alert->Go();
}

void qx_alert_without_waiting(const char* title, const char* text, const char* button,
                              qx_alert_kind kind)
{
    int32 answer = 0;
    if (alert_elsewhere(title, text, button, nullptr, nullptr, kind, &answer))
        return;
    BAlert* alert = new BAlert(title ? title : "", text ? text : "", button, nullptr, nullptr,
                               B_WIDTH_AS_USUAL, kTypes[kind]);
    // With a null invoker Go() returns at once and the answer goes nowhere.
    alert->Go(nullptr);
}

int32 qx_alert_format(const char* title, qx_alert_kind kind, const char* button, const char* format,
                      ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* text = nullptr;
    // A negative length means no text was made, so the raw format is shown and there is nothing to
    // free.
    int length = vasprintf(&text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return qx_alert(title, format, button, nullptr, nullptr, kind);
    int32 answer = qx_alert(title, text, button, nullptr, nullptr, kind);
    free(text);
    return answer;
}
