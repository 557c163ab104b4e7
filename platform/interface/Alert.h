#pragma once

#include <string>

#include <InterfaceDefs.h>

class BButton;
class BInvoker;
class BTextView;

enum alert_type
{
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

enum button_spacing
{
    B_EVEN_SPACING = 0,
    B_OFFSET_SPACING,
};

enum button_width
{
    B_WIDTH_AS_USUAL,
    B_WIDTH_FROM_WIDEST,
    B_WIDTH_FROM_LABEL,
};

// A question for the user with up to three buttons, shown as a native
// message box. The text lives in TextView(): make it stylable and give it
// runs for styled text. The rightmost button is the default; SetShortcut
// with B_ESCAPE names the button that Escape presses.
//
// Go() waits for the answer and gives the index of the button pressed; the
// calling thread waits while the Qt thread shows the box (on the Qt thread
// itself it runs at once, in a nested event loop). Go(invoker) returns at
// once; the invoker's message, with "which" (int32) added, is sent when the
// user answers, and the layer then deletes the invoker. Either Go deletes
// the alert.
class BAlert
{
public:
    BAlert(const char* title, const char* text, const char* button1, const char* button2 = nullptr,
           const char* button3 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    BAlert(const char* title, const char* text, const char* button1, const char* button2,
           const char* button3, button_width width, button_spacing spacing, alert_type type);
    virtual ~BAlert();

    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;
    void SetType(alert_type type) { m_type = type; }
    alert_type Type() const { return m_type; }
    void SetText(const char* text);
    const char* Text() const;
    void SetTitle(const char* title) { m_title = title ? title : ""; }
    const char* Title() const { return m_title.c_str(); }
    int32 CountButtons() const { return m_count; }
    BButton* ButtonAt(int32 index) const;
    BTextView* TextView() const { return m_text_view; }

    int32 Go();
    status_t Go(BInvoker* invoker);

private:
    void init_alert(const char* title, const char* text, const char* button1, const char* button2,
                    const char* button3, alert_type type);

    std::string m_title;
    BTextView* m_text_view = nullptr;
    BButton* m_buttons[3] = {nullptr, nullptr, nullptr};
    char m_shortcuts[3] = {0, 0, 0};
    int32 m_count = 0;
    alert_type m_type = B_INFO_ALERT;
};
