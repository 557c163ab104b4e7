#pragma once

#include <Alert.h>
#include <SupportDefs.h>

// The alerts of the document handler's free routines (rubber compression,
// image conversion), with one button.
//
// The text always goes to standard error as well. While an application runs,
// the alert is shown and the call waits for the answer (the index of the
// button pressed, so 0); without one (command-line tools, fuzzing, tests
// without an application) nothing is shown and 0 is returned. Any thread may
// call it; it needs no lock and must not be called while holding a lock that
// the Qt thread takes (none of the system's locks are).
int32 tovo_alert(const char* title, const char* text, const char* button, alert_type type);
