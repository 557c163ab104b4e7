/*
 * Wraps Qt's beep and clipboard text, converting between UTF-8 strings and QString.
 */
#include "NativeServices.h"

#include <QApplication>
#include <QClipboard>
#include <QString>

#include "QtBridge.h"

namespace BPrivate {

void native_beep()
{
    qt_post([] { QApplication::beep(); });
}

void set_clipboard_text(const std::string& text)
{
    QString copy = QString::fromUtf8(text.data(), qsizetype(text.size()));
    qt_call([copy] { QGuiApplication::clipboard()->setText(copy); });
}

std::string clipboard_text()
{
    QString text;
    // Can fill the local by reference because qt_call waits for the lambda.
    qt_call([&text] { text = QGuiApplication::clipboard()->text(); });
    return text.toStdString();
}

} // namespace BPrivate
