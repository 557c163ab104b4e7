// The Window and Help menus of the editor window: the windows of the
// application that are no document's (Preferences, Add-ons), the help and
// the About box.
#include "window/TovoEditorWindow.h"

#include <MenuItem.h>
#include <PopUpMenu.h>
#include <QxDocumentWindow.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDButton.h>

#include "TovoDocumentHandler.h"

namespace {

void open_below(QxBitmapView* host, QxDDButton* button, BPopUpMenu* menu, BHandler* target)
{
    menu->SetTargetForItems(target);
    BPoint where = host->ConvertToScreen(button->Frame().LeftBottom());
    menu->Go(where, true, true);
    delete menu;
}

} // namespace

void TovoEditorWindow::pop_up_window_menu()
{
    BPopUpMenu* menu = new BPopUpMenu("window", false, false);
    menu->AddItem(new BMenuItem("Preferences\xE2\x80\xA6", new BMessage(QX_DOCUMENT_PREFERENCES)));
    menu->AddItem(new BMenuItem("Add-ons\xE2\x80\xA6", new BMessage(TOVO_SHOW_ADD_ONS)));
    open_below(m_host, m_window_button, menu, this);
}

void TovoEditorWindow::pop_up_help_menu()
{
    BPopUpMenu* menu = new BPopUpMenu("help", false, false);
    menu->AddItem(new BMenuItem("Tovo Help\xE2\x80\xA6", new BMessage(TOVO_HELP)));
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem("About Tovo\xE2\x80\xA6", new BMessage(B_ABOUT_REQUESTED)));
    open_below(m_host, m_help_button, menu, this);
}
