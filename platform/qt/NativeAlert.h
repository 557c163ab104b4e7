#pragma once

#include <string>
#include <vector>

#include <Alert.h>

class BTextView;

namespace BPrivate {

// The native half of BAlert: a Qt message box.

// What the Qt side needs, copied off the alert.
struct AlertContent
{
    std::string title;
    std::string text;
    std::string html; // UTF-8 rich text, empty for plain text
    std::vector<std::string> buttons;
    int32 escape = -1;
    alert_type type = B_INFO_ALERT;
};

// The styled text of the view as rich text: each run a span; lines with
// tabs become table rows so that tabbed columns line up. Any thread, with
// the view not changing meanwhile.
std::string styled_text_html(BTextView* view);

// Runs the box on the Qt thread (only there); answers the index of the
// button pressed (the escape button, else the last, when the box is closed
// otherwise). The test hook's answerer, when set, answers instead.
int32 run_native_alert(const AlertContent& content);

} // namespace BPrivate
