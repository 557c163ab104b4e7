#pragma once

// Private to the framework: the alerts it shows.

#include <SupportDefs.h>

enum qx_alert_kind
{
    QX_EMPTY_ALERT,
    QX_INFO_ALERT,
    QX_IDEA_ALERT,
    QX_WARNING_ALERT,
    QX_STOP_ALERT,
};

// Shows an alert with up to three buttons and waits for the answer: the index
// of the button pressed. Any thread may call it. Without a running
// application the text goes to standard output and the answer is 0.
// Escape presses the button escapeIndex (none when -1).
int32 qx_alert(const char* title, const char* text, const char* button0,
               const char* button1 = nullptr, const char* button2 = nullptr,
               qx_alert_kind kind = QX_INFO_ALERT, int32 escapeIndex = -1);

// The same with text made by printf from format.
int32 qx_alert_format(const char* title, qx_alert_kind kind, const char* button, const char* format,
                      ...) __attribute__((format(printf, 4, 5)));

// Shows an alert with one button and returns at once, without waiting for
// the answer: for reports made where waiting could hold up the start (a
// constructor on any thread). The alert hook and the no-application output
// are the same as qx_alert's.
void qx_alert_without_waiting(const char* title, const char* text, const char* button,
                              qx_alert_kind kind = QX_INFO_ALERT);
