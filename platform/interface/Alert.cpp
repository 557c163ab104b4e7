/*
 * Collects a question's title, text and up to three labelled buttons in toolkit objects, then
 * copies them into an AlertContent that run_native_alert() shows on the Qt thread. The text view
 * and the buttons serve as storage that callers can read and change until then. Both Go methods
 * take the copy first and delete the alert, so the alert must come from new and nobody may touch
 * it afterwards.
 */
#include "Alert.h"

#include <memory>
#include <vector>

#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <TextView.h>

#include "NativeAlert.h"
#include "QtBridge.h"

using namespace BPrivate;

BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
               const char* button3, button_width, alert_type type)
{
    init_alert(title, text, button1, button2, button3, type);
}

BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
               const char* button3, button_width, button_spacing, alert_type type)
{
    init_alert(title, text, button1, button2, button3, type);
}

void BAlert::init_alert(const char* title, const char* text, const char* button1,
                        const char* button2, const char* button3, alert_type type)
{
    m_title = title ? title : "";
    m_type = type;
    m_text_view = new BTextView(BRect(0, 0, 399, 99), "_tv_", BRect(0, 0, 399, 99), B_FOLLOW_NONE,
                                B_WILL_DRAW);
    m_text_view->MakeEditable(false);
    m_text_view->SetText(text ? text : "");
    const char* labels[3] = {button1, button2, button3};
    // The first null label ends the list: "Quit", null, "Save" makes one button and m_count 1.
    // ButtonAt() relies on the filled slots coming first.
    for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
        m_buttons[i] = new BButton(BRect(0, 0, 74, 23), "_b_", labels[i], nullptr);
        m_count = i + 1;
    }
}

BAlert::~BAlert()
{
    delete m_text_view;
    for (BButton* button : m_buttons)
        delete button;
}

void BAlert::SetShortcut(int32 index, char key)
{
    if (index >= 0 && index < 3)
        m_shortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
    return index >= 0 && index < 3 ? m_shortcuts[index] : 0;
}

void BAlert::SetText(const char* text)
{
    m_text_view->SetText(text ? text : "");
}

const char* BAlert::Text() const
{
    return m_text_view->Text();
}

BButton* BAlert::ButtonAt(int32 index) const
{
    return index >= 0 && index < m_count ? m_buttons[index] : nullptr;
}

static std::shared_ptr<AlertContent> content_of(const BAlert* alert)
{
    auto content = std::make_shared<AlertContent>();
    content->title = alert->Title();
    content->text = alert->Text();
    content->type = alert->Type();
    BTextView* view = alert->TextView();
    if (view->IsStylable()) {
        text_run_array* runs = view->RunArray(0, view->TextLength());
        // HTML is built only when the style changes within the text, that is from two runs up.
        bool styled = runs->count > 1;
        BTextView::FreeRunArray(runs);
        if (styled)
            content->html = styled_text_html(view);
    }
    for (int32 i = 0; i < alert->CountButtons(); i++) {
        const char* label = alert->ButtonAt(i)->Label();
        content->buttons.push_back(label ? label : "");
        // When several buttons have B_ESCAPE, the last of them wins.
        if (alert->Shortcut(i) == B_ESCAPE)
            content->escape = i;
    }
    return content;
}

int32 BAlert::Go()
{
    std::shared_ptr<AlertContent> content = content_of(this);
    int32 answer = -1;
    // When qt_call() returns false, the Escape button stands in for the answer, or else the last
    // button: with three buttons and no Escape shortcut that is 2.
    if (!qt_call([&] { answer = run_native_alert(*content); }))
        answer = content->escape >= 0 ? content->escape : m_count - 1;
    delete this;
    return answer;
}

status_t BAlert::Go(BInvoker* invoker)
{
    std::shared_ptr<AlertContent> content = content_of(this);
    delete this;
    // The closure shares ownership of the content, because the alert is already deleted when the
    // box comes up.
    qt_post([content, invoker] {
        int32 answer = run_native_alert(*content);
        if (invoker != nullptr) {
            // A copy, so that "which" is not added to the invoker's own message.
            BMessage message(invoker->Message() ? *invoker->Message()
                                                : BMessage(B_CONTROL_INVOKED));
            message.AddInt32("which", answer);
            invoker->Invoke(&message);
            delete invoker;
        }
    });
    return B_OK;
}
