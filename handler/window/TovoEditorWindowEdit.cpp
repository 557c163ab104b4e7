// The Edit menu of the editor window: undo and redo of the document's
// history, named after the step each would take back or bring back; and the
// closing of an untouched start document beside recovered ones.
#include "window/TovoEditorWindow.h"

#include <memory>

#include <MenuItem.h>
#include <PopUpMenu.h>
#include <QxDocumentHandler.h>
#include <Transformer.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDButton.h>

#include "document/DocumentHistory.h"
#include "document/TovoDocument.h"
#include "window/ProcessLooper.h"

namespace {

// label is a buffer of the document's (deleted here); null gives the plain
// verb, disabled.
BMenuItem* history_item(char* label, const char* verb, uint32 what, uint32 modifiers)
{
    std::unique_ptr<char[]> owned(label);
    BMenuItem* item =
        new BMenuItem(label != nullptr ? label : verb, new BMessage(what), 'Z', modifiers);
    item->SetEnabled(label != nullptr);
    return item;
}

} // namespace

void TovoEditorWindow::pop_up_edit_menu()
{
    BPopUpMenu* menu = new BPopUpMenu("edit", false, false);
    menu->AddItem(
        history_item(m_tovo_document->LastUndoOperation(), "Undo", TOVO_UNDO, B_COMMAND_KEY));
    menu->AddItem(history_item(m_tovo_document->LastRedoOperation(), "Redo", TOVO_REDO,
                               B_COMMAND_KEY | B_SHIFT_KEY));
    // The freeze mask as a whole; the Freeze and Thaw tools paint it.
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem("Freeze all", new BMessage(TOVO_FREEZE_ALL)));
    menu->AddItem(new BMenuItem("Thaw all", new BMessage(TOVO_THAW_ALL)));
    menu->AddItem(new BMenuItem("Invert", new BMessage(TOVO_INVERT_FREEZE)));
    menu->AddSeparatorItem();
    BMenuItem* pressure = new BMenuItem("Use Pen Pressure", new BMessage(TOVO_PEN_PRESSURE));
    pressure->SetMarked(Transformer::PenPressureUsed());
    menu->AddItem(pressure);
    menu->SetTargetForItems(this);
    BPoint where = m_host->ConvertToScreen(m_edit_button->Frame().LeftBottom());
    menu->Go(where, true, true);
    delete menu;
}

void TovoEditorWindow::switch_pen_pressure()
{
    const bool used = !Transformer::PenPressureUsed();
    Transformer::SetPenPressureUsed(used);
    // Kept in the settings the handler writes.
    QxDocumentHandler* handler = DocumentHandler();
    if (handler == nullptr || !handler->LockPreferences())
        return;
    for (BMessage* preferences : {handler->PreferencesToUse(), handler->PreferencesToSave()}) {
        preferences->RemoveName(TOVO_PEN_PRESSURE_KEY);
        preferences->AddBool(TOVO_PEN_PRESSURE_KEY, used);
    }
    handler->UnlockPreferences();
}

void TovoEditorWindow::close_if_untouched()
{
    DocumentHistory* history = m_tovo_document->History();
    if (m_tovo_document->IsDirty() || m_tovo_document->IsRefValid() || history->CountSteps() > 0)
        return;
    PostMessage(B_QUIT_REQUESTED);
}
