/*
 * Shows an alert as a QMessageBox and converts styled text to the rich text such a box can
 * display. styled_text_html() reads the text view and yields a string that can travel in
 * AlertContent; run_native_alert() then needs only that copied content. Buttons are added in the
 * order of content.buttons, and that order gives the index returned.
 */
#include "NativeAlert.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>

#include <cstdio>

#include <TextView.h>

#include "TestHooks.h"

namespace BPrivate {

namespace {

// Escaping leaves the \x01 cell marker alone, so runs_to_html() can replace it afterwards.
QString html_escape(const std::string& text)
{
    return QString::fromUtf8(text.c_str()).toHtmlEscaped();
}

// Styled text as rich text: each run a span; lines with tabs become table
// rows so that tabbed columns line up.
QString runs_to_html(BTextView* view)
{
    int32 length = view->TextLength();
    text_run_array* runs = view->RunArray(0, length);
    // Starting with one line means that empty text still gives a row.
    std::vector<std::string> lines(1);
    for (int32 r = 0; r < runs->count; r++) {
        int32 start = runs->runs[r].offset;
        // A run reaches to the next run's offset, the last one to the end of the text: offsets 0
        // and 5 in 12 bytes give the ranges 0 to 5 and 5 to 12, end excluded.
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
        // Only a newline starts a new line, so a run without one adds to the line the previous run
        // left open, and a line can hold spans of several runs.
        while (true) {
            size_t newline = piece.find('\n', position);
            std::string part = piece.substr(
                position, newline == std::string::npos ? std::string::npos : newline - position);
            // Tabs split cells; the markers are placed before escaping.
            std::string cells;
            for (char c : part)
                cells += c == '\t' ? '\x01' : c;
            // Each marker is wrapped in a closing and a reopening span, so that after the split
            // below every cell carries its own complete styling.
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
    // The array is the caller's to free; nothing below uses it.
    BTextView::FreeRunArray(runs);
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const std::string& line : lines) {
        QString row = QString::fromStdString(line);
        QStringList cells = row.split(QChar('\x01'), Qt::SkipEmptyParts);
        // Several tabs in a row (text laid out for fixed tab stops) make one
        // column break: cells with no text but their run's markup go.
        cells.removeIf([](const QString& cell) {
            static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
            // Works on a copy, so the markup is stripped only for the test and the kept cells
            // retain theirs.
            return QString(cell).remove(markup).isEmpty();
        });
        html += QStringLiteral("<tr>");
        // A blank line needs some content, or its row would collapse.
        if (cells.isEmpty())
            html += QStringLiteral("<td>&nbsp;</td>");
        // A line with a single cell spans three columns, so that a long sentence does not widen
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

} // namespace

int32 run_native_alert(const AlertContent& content)
{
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
    // The format is set explicitly because Qt otherwise guesses: plain text containing angle
    // brackets must appear literally.
    if (content.html.empty()) {
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromUtf8(content.text.c_str()));
    } else {
        box.setTextFormat(Qt::RichText);
        box.setText(QString::fromStdString(content.html));
    }
    std::vector<QPushButton*> buttons;
    for (const std::string& label : content.buttons)
        buttons.push_back(box.addButton(QString::fromUtf8(label.c_str()), QMessageBox::ActionRole));
    // The last button is the default, and also the escape button when content.escape is not a
    // valid index.
    if (!buttons.empty())
        box.setDefaultButton(buttons.back());
    if (content.escape >= 0 && content.escape < int32(buttons.size()))
        box.setEscapeButton(buttons[size_t(content.escape)]);
    else if (!buttons.empty())
        box.setEscapeButton(buttons.back());

    BTestInput::AlertAnswerer answerer = test_alert_answerer();
    // The test path shows the box without blocking and takes the answer from the hook. An answer
    // out of range is treated like a box closed without a button: the escape index, else the last
    // button.
    if (answerer) {
        box.show();
        int32 answer = answerer(content.title, content.text, content.buttons);
        box.hide();
        if (answer < 0 || answer >= int32(buttons.size()))
            answer = content.escape >= 0 ? content.escape : int32(buttons.size()) - 1;
        return answer;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Turns the clicked button back into its index by comparing pointers; when none matches, the
    // fallback below applies.
    for (size_t i = 0; i < buttons.size(); i++) {
        if (buttons[i] == clicked)
            return int32(i);
    }
    return content.escape >= 0 ? content.escape : int32(buttons.size()) - 1;
}

std::string styled_text_html(BTextView* view)
{
    return runs_to_html(view).toStdString();
}

} // namespace BPrivate
