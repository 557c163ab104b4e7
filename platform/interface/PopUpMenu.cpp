/*
 * Opens a menu by itself at a given point and reports or delivers the choice. Go() takes a
 * snapshot of the menu and runs the native menu from it on the Qt thread. A synchronous call
 * waits, handles the choice on the caller's thread and returns it; an asynchronous one returns
 * null at once and handles the choice in the posted job.
 */
#include "PopUpMenu.h"

#include <memory>

#include <MenuItem.h>
#include <Message.h>

#include "NativeMenu.h"
#include "QtBridge.h"

using namespace BPrivate;

B_REGISTER_ARCHIVABLE(BPopUpMenu);

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout)
{
    SetRadioMode(radioMode);
    // The marked label is used only together with radio mode.
    SetLabelFromMarked(radioMode && labelFromMarked);
}

BPopUpMenu::BPopUpMenu(BMessage* archive) : BMenu(archive) {}

BPopUpMenu::~BPopUpMenu() = default;

BArchivable* BPopUpMenu::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BPopUpMenu"))
        return nullptr;
    return new BPopUpMenu(archive);
}

status_t BPopUpMenu::Archive(BMessage* archive, bool deep) const
{
    status_t result = BMenu::Archive(archive, deep);
    if (result == B_OK)
        archive->ReplaceString("class", "BPopUpMenu");
    return result;
}

bool BPopUpMenu::AnyOpen()
{
    return menus_open() > 0;
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, bool asynchronous)
{
    return Go(where, deliversMessage, openAnyway, BRect(), asynchronous);
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool, BRect, bool asynchronous)
{
    // Shared ownership keeps the snapshot alive in the posted job after Go() has returned.
    std::shared_ptr<const MenuSnapshot> snapshot = share_menu_snapshot(this);
    if (asynchronous) {
        bool destruct = m_auto_destruct;
        // Captures this, so the menu must exist until the job has run.
        qt_post([this, snapshot, where, deliversMessage, destruct] {
            BMenuItem* chosen = run_menu_on_qt_thread(*snapshot, where);
            if (chosen != nullptr) {
                chosen->Menu()->ItemChosen(chosen);
                if (deliversMessage)
                    chosen->Invoke();
            }
            // Comes last, because the menu owns the chosen item used above.
            if (destruct)
                delete this;
        });
        return nullptr;
    }
    BMenuItem* chosen = nullptr;
    // If the call could not be run, there is no choice to handle.
    if (!qt_call([&] { chosen = run_menu_on_qt_thread(*snapshot, where); }))
        return nullptr;
    if (chosen != nullptr) {
        chosen->Menu()->ItemChosen(chosen);
        if (deliversMessage)
            chosen->Invoke();
    }
    return chosen;
}
