/*
 * Puts a Qt file dialog behind plain C++ types and passes its events back through two callbacks.
 * Create builds the dialog without showing it, adds a labelled combo box for each choice and
 * connects the signals; Show then applies a request to it. The methods share one guarded pointer
 * that turns null when Qt deletes the dialog, so Show and the later calls test it first.
 */
#include "NativeFilePanel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace BPrivate {

namespace {

// Reads up to the first NUL byte; anything after one is cut off.
QString from_utf8(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

} // namespace

// QPointer: Qt may delete the dialog on its own (the application's end).
struct NativeFilePanel::Dialog
{
    QPointer<QFileDialog> dialog;
};

NativeFilePanel::NativeFilePanel() : m_dialog(std::make_unique<Dialog>()) {}

// Defined here because unique_ptr needs the complete Dialog. The guarded pointer owns nothing, so
// this leaves an existing QFileDialog alive; Destroy has to come first.
NativeFilePanel::~NativeFilePanel() = default;

bool NativeFilePanel::Exists() const
{
    return m_dialog->dialog != nullptr;
}

void NativeFilePanel::Create(const std::vector<FileDialogChoice>& choices, bool save,
                             Finished finished, ChoiceMade chosen)
{
    QFileDialog* dialog = new QFileDialog(nullptr);
    m_dialog->dialog = dialog;
    // Must precede layout(): the choices go into the grid of Qt's own widget dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    QGridLayout* grid = qobject_cast<QGridLayout*>(dialog->layout());
    for (size_t i = 0; grid != nullptr && i < choices.size(); i++) {
        const FileDialogChoice& choice = choices[i];
        // Read anew on each pass, so choices stack below the existing rows: with 4 rows present
        // they take rows 4, 5 and so on.
        int row = grid->rowCount();
        QComboBox* combo = new QComboBox(dialog);
        for (const std::string& item : choice.items)
            combo->addItem(from_utf8(item));
        if (choice.marked >= 0)
            combo->setCurrentIndex(choice.marked);
        grid->addWidget(new QLabel(from_utf8(choice.label), dialog), row, 0);
        grid->addWidget(combo, row, 1);
        QPointer<QFileDialog> guard(dialog);
        // Connected after the combo is filled and marked, so that setup does not call chosen. With
        // dialog as context, the connection ends with it.
        QObject::connect(combo, &QComboBox::currentIndexChanged, dialog,
                         [chosen, i, guard, save](int index) {
                             QLineEdit* name = save && guard
                                                   ? guard->findChild<QLineEdit*>("fileNameEdit")
                                                   : nullptr;
                             if (name == nullptr) {
                                 chosen(i, int32(index), nullptr);
                                 return;
                             }
                             QByteArray typed = name->text().toUtf8();
                             // The bytes belong to typed, so the pointer is valid only during this
                             // call.
                             chosen(i, int32(index), typed.constData());
                         });
    }
    // Also runs on cancel, when paths may still hold a selection; receivers must go by accepted.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, finished](int result) {
        std::vector<std::string> paths;
        for (const QString& path : dialog->selectedFiles())
            paths.push_back(path.toStdString());
        finished(result == QDialog::Accepted, paths);
    });
}

void NativeFilePanel::Show(const FileDialogRequest& request)
{
    QFileDialog* dialog = m_dialog->dialog;
    if (dialog == nullptr)
        return;
    dialog->setWindowTitle(from_utf8(request.title));
    dialog->setDirectory(from_utf8(request.directory));
    if (request.save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(from_utf8(request.save_text));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // directories wins over multiple: with both set, one folder is chosen.
        dialog->setFileMode(request.directories ? QFileDialog::Directory
                            : request.multiple  ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
    }
    if (!request.accept_label.empty())
        dialog->setLabelText(QFileDialog::Accept, from_utf8(request.accept_label));
    if (!request.cancel_label.empty())
        dialog->setLabelText(QFileDialog::Reject, from_utf8(request.cancel_label));
    // Set before show(), since Qt does not apply a modality change to a visible window.
    dialog->setWindowModality(request.modal ? Qt::ApplicationModal : Qt::NonModal);
    dialog->show();
    dialog->raise();
}

void NativeFilePanel::SetVisible(bool visible)
{
    QFileDialog* dialog = m_dialog->dialog;
    if (dialog == nullptr)
        return;
    if (visible)
        dialog->show();
    else
        dialog->hide();
}

void NativeFilePanel::SelectFile(const std::string& name)
{
    if (m_dialog->dialog != nullptr)
        m_dialog->dialog->selectFile(from_utf8(name));
}

void NativeFilePanel::SetDirectory(const std::string& folder)
{
    if (m_dialog->dialog != nullptr)
        m_dialog->dialog->setDirectory(from_utf8(folder));
}

void NativeFilePanel::Destroy()
{
    // Deferred, so Exists() stays true until the event loop deletes the dialog.
    if (m_dialog->dialog != nullptr)
        m_dialog->dialog->deleteLater();
}

} // namespace BPrivate
