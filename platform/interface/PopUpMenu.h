#pragma once

#include <Menu.h>

// A menu shown where it is asked for. Go() opens the native menu at a screen
// point. Synchronous (the default): waits for the choice (the calling thread
// waits while the Qt thread runs the menu; called on the Qt thread the menu
// runs there at once), marks the choice in a radio-mode menu, invokes it when
// deliversMessage is set, and gives it (null when closed without one).
// Asynchronous: returns null at once; the choice is marked and (with
// deliversMessage) invoked later on the Qt thread, so the menu must live
// until then: with SetAsyncAutoDestruct(true) the layer deletes it after.
class BPopUpMenu : public BMenu
{
public:
    explicit BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
                        menu_layout layout = B_ITEMS_IN_COLUMN);
    explicit BPopUpMenu(BMessage* archive);
    virtual ~BPopUpMenu();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
                  bool asynchronous = false);
    BMenuItem* Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
                  bool asynchronous = false);

    void SetAsyncAutoDestruct(bool on) { m_auto_destruct = on; }

    // Whether a pop-up menu (or a menu bar's menu) of the application is
    // open now; any thread. Help texts wait while one is.
    static bool AnyOpen();
    bool AsyncAutoDestruct() const { return m_auto_destruct; }

private:
    bool m_auto_destruct = false;
};
