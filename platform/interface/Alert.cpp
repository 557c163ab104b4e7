/*
 * Shows an alert as a native Qt message box and reports which button was pressed. A BAlert is just
 * a holder: its text view and buttons are never put in a window but keep the text, styles and
 * labels. Either Go first copies these into an AlertContent on the calling thread, then has
 * run_alert build and run the box on the Qt thread. The blocking Go waits for that, while the
 * other deletes the alert beforehand and sends the answer through an invoker. Button indexes stay
 * the same throughout, and an answer that fits no button becomes the Escape button or else the
 * last one.
 */
#include "Alert.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <vector>

#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <TextView.h>

#include "QtBridge.h"
#include "TestHooks.h"

using namespace BPrivate;

namespace {

// What the Qt side needs, copied off the alert.
struct AlertContent
{
    std::string title;
    std::string text;
    QString html; // empty for plain text
    std::vector<std::string> buttons;
    // Index of the button for Escape, or -1 if none was named, in which case the last button
    // stands in.
    int32 escape = -1;
    alert_type type = B_INFO_ALERT;
};

QString html_escape(const std::string& text)
{
    return QString::fromUtf8(text.c_str()).toHtmlEscaped();
}

// Styled text as rich text: each run a span; lines with tabs become table
// rows so that tabbed columns line up.
QString runs_to_html(BTextView* view)
{
    // Run offsets are byte positions in the text. The array belongs to this function and is freed
    // after the loop.
    int32 length = view->TextLength();
    text_run_array* runs = view->RunArray(0, length);
    // Starts with one empty line so that lines.back() is valid from the first run on. A text with
    // n newlines yields n + 1 rows.
    std::vector<std::string> lines(1);
    for (int32 r = 0; r < runs->count; r++) {
        int32 start = runs->runs[r].offset;
        // A run stores only where it starts; it ends where the next one starts, or at the end of
        // the text.
        int32 end = r + 1 < runs->count ? runs->runs[r + 1].offset : length;
        const text_run& run = runs->runs[r];
        font_family family;
        font_style style;
        run.font.GetFamilyAndStyle(&family, &style);
        char open[256];
        snprintf(open, sizeof(open),
                 "<span style=\"font-family:'%s'; font-size:%dpx; font-weight:%s; "
                 "color:#%02x%02x%02x\">",
                 family, int(run.font.Size() + 0.5f),
                 (run.font.Face() & B_BOLD_FACE) ? "bold" : "normal", run.color.red,
                 run.color.green, run.color.blue);
        std::string piece(view->Text() + start, size_t(end - start));
        size_t position = 0;
        // Cuts the run at its newlines. The first part continues the row left open by the previous
        // run, and each newline opens a new row, so a row may hold several styles and a run may
        // cover several rows.
        while (true) {
            size_t newline = piece.find('\n', position);
            std::string part = piece.substr(
                position, newline == std::string::npos ? std::string::npos : newline - position);
            // Tabs split cells; the markers are placed before escaping.
            std::string cells;
            for (char c : part)
                cells += c == '\t' ? '\x01' : c;
            // The span is closed before each marker and reopened after it. "a", tab, "b" thus
            // becomes two complete spans with the marker between them, and splitting there later
            // leaves no cell with half a span.
            if (!cells.empty())
                lines.back() += std::string(open) +
                                html_escape(cells)
                                    .replace(QChar('\x01'), QStringLiteral("</span>\x01") +
                                                                QString::fromUtf8(open))
                                    .toStdString() +
                                "</span>";
            if (newline == std::string::npos)
                break;
            lines.emplace_back();
            position = newline + 1;
        }
    }
    BTextView::FreeRunArray(runs);
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const std::string& line : lines) {
        QString row = QString::fromStdString(line);
        QStringList cells = row.split(QChar('\x01'), Qt::SkipEmptyParts);
        // Several tabs in a row (text laid out for fixed tab stops) make one
        // column break: cells with no text but their run's markup go.
        cells.removeIf([](const QString& cell) {
            // Static, so the expression is compiled once rather than for each cell.
            static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
            return QString(cell).remove(markup).isEmpty();
        });
        html += QStringLiteral("<tr>");
        // An empty line still needs a cell with a space in it, or the row would collapse and the
        // blank line vanish.
        if (cells.isEmpty())
            html += QStringLiteral("<td>&nbsp;</td>");
        // A cell alone in its row spans three columns, so that a long sentence does not stretch
        // the first column of the tabbed rows.
        for (int i = 0; i < cells.size(); i++)
            html += QStringLiteral("<td style=\"padding-right:12px\"") +
                    (i + 1 == cells.size() && cells.size() == 1 ? QStringLiteral(" colspan=\"3\"")
                                                                : QString()) +
                    QStringLiteral(">") + cells[i] + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

// Runs the box on the Qt thread; answers the index of the button pressed.
int32 run_alert(const AlertContent& content)
{
    // Must run on the Qt thread, as widgets may not be used elsewhere. It works from the copied
    // content and never touches the alert.
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(content.title.c_str()));
    switch (content.type) {
    case B_INFO_ALERT:
    case B_IDEA_ALERT:
        box.setIcon(QMessageBox::Information);
        break;
    case B_WARNING_ALERT:
        box.setIcon(QMessageBox::Warning);
        break;
    case B_STOP_ALERT:
        box.setIcon(QMessageBox::Critical);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Text without styles is set as plain text explicitly, so that anything in it resembling
    // markup is shown as written.
    if (content.html.isEmpty()) {
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromUtf8(content.text.c_str()));
    } else {
        box.setTextFormat(Qt::RichText);
        box.setText(content.html);
    }
    // Filled in the alert's order, so a position here is the index that is returned.
    std::vector<QPushButton*> buttons;
    for (const std::string& label : content.buttons)
        buttons.push_back(box.addButton(QString::fromUtf8(label.c_str()), QMessageBox::ActionRole));
    if (!buttons.empty())
        box.setDefaultButton(buttons.back());
    // Qt ignores Escape and the close box when it cannot tell which button they mean, so one is
    // named whenever there are buttons.
    if (content.escape >= 0 && content.escape < int32(buttons.size()))
        box.setEscapeButton(buttons[size_t(content.escape)]);
    else if (!buttons.empty())
        box.setEscapeButton(buttons.back());

    BTestInput::AlertAnswerer answerer = test_alert_answerer();
    // With an answerer installed the box is shown without waiting for a user, and the function
    // supplies the answer. One out of range is replaced: 5 with two buttons and no Escape button
    // gives 1.
    if (answerer) {
        box.show();
        int32 answer = answerer(content.title, content.text, content.buttons);
        box.hide();
        if (answer < 0 || answer >= int32(buttons.size()))
            answer = content.escape >= 0 ? content.escape : int32(buttons.size()) - 1;
        return answer;
    }
    // Runs a nested event loop until the box is closed.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); i++) {
        if (buttons[i] == clicked)
            return int32(i);
    }
    // Reached if no button of ours was clicked; with no buttons and no Escape index the result is
    // -1.
    return content.escape >= 0 ? content.escape : int32(buttons.size()) - 1;
}

} // namespace

// The width argument is accepted but has no effect, since the native box sizes its own buttons;
// the same holds for the spacing in the other constructor.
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
    // Stops at the first null label, so a third label after a null second one is dropped. The
    // buttons carry no message: they are there for their labels, which a caller may change through
    // ButtonAt before Go.
    for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
        m_buttons[i] = new BButton(BRect(0, 0, 74, 23), "_b_", labels[i], nullptr);
        m_count = i + 1;
    }
}

BAlert::~BAlert()
{
    delete m_text_view;
    // Unused slots are null, and deleting null does nothing.
    for (BButton* button : m_buttons)
        delete button;
}

// Takes an index from 0 to 2 even if there is no such button, and ignores others. Of the keys
// stored, content_of acts on B_ESCAPE alone.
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

// Checked against the number of buttons made, not the three slots, so an index past the last
// button gives null.
BButton* BAlert::ButtonAt(int32 index) const
{
    return index >= 0 && index < m_count ? m_buttons[index] : nullptr;
}

// The shared pointer lets the posted function in Go(invoker) keep the content alive after both the
// alert and the caller's frame are gone.
static std::shared_ptr<AlertContent> content_of(const BAlert* alert)
{
    auto content = std::make_shared<AlertContent>();
    content->title = alert->Title();
    content->text = alert->Text();
    content->type = alert->Type();
    BTextView* view = alert->TextView();
    if (view->IsStylable()) {
        text_run_array* runs = view->RunArray(0, view->TextLength());
        // A single run means one style throughout, which the box can show as plain text in its own
        // font. Only two or more runs are turned into rich text.
        bool styled = runs->count > 1;
        BTextView::FreeRunArray(runs);
        if (styled)
            content->html = runs_to_html(view);
    }
    for (int32 i = 0; i < alert->CountButtons(); i++) {
        const char* label = alert->ButtonAt(i)->Label();
        content->buttons.push_back(label ? label : "");
        // If several buttons have the Escape key, the last one wins.
        if (alert->Shortcut(i) == B_ESCAPE)
            content->escape = i;
    }
    return content;
}

int32 BAlert::Go()
{
    std::shared_ptr<AlertContent> content = content_of(this);
    int32 answer = -1;
    // The function captures locals by reference, which works because qt_call waits for it. If the
    // call could not be made, the answer is chosen as if the user had pressed Escape.
    if (!qt_call([&] { answer = run_alert(*content); }))
        answer = content->escape >= 0 ? content->escape : m_count - 1;
    // The alert must have been created with new, and the caller may not touch it after Go. m_count
    // is read above, before this.
    delete this;
    return answer;
}

status_t BAlert::Go(BInvoker* invoker)
{
    std::shared_ptr<AlertContent> content = content_of(this);
    // All that is needed has been copied, so the alert can go before the box appears. The function
    // posted below must therefore not capture this.
    delete this;
    qt_post([content, invoker] {
        int32 answer = run_alert(*content);
        if (invoker != nullptr) {
            // "which" is added to a copy, leaving the invoker's own message unchanged. An invoker
            // without a message sends B_CONTROL_INVOKED instead.
            BMessage message(invoker->Message() ? *invoker->Message()
                                                : BMessage(B_CONTROL_INVOKED));
            message.AddInt32("which", answer);
            invoker->Invoke(&message);
            // Ownership of the invoker passed to this call. A null one is allowed: the box is
            // shown and the answer dropped.
            delete invoker;
        }
    });
    return B_OK;
}
