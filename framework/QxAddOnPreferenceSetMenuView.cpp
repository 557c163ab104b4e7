/*
 * Draws a small button and runs the pop-up menu of an add-on's stored parameter sets. A click
 * leads to ShowPreferenceSetsMenu(), which builds the menu from the preference owner's saved
 * message, waits for a choice and carries it out. Storing goes through store_set(), while loading
 * is handed to the add-on's ChangeForWindow() with a second step that refreshes the editor. The
 * owner's messages are read and trimmed between LockPreferences() and UnlockPreferences(), and
 * that lock is let go before the user is asked anything.
 */
#include "QxAddOnPreferenceSetMenuView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "QxAddOn.h"
#include "QxAddOnEditorView.h"
#include "QxAlert.h"
#include "QxInputStringWindow.h"
#include "QxReplaceQuestion.h"
#include "QxPreferenceOwner.h"

static const char* const kDefaults = "Defaults";

QxAddOnPreferenceSetMenuView::QxAddOnPreferenceSetMenuView(BRect frame, const char* name,
                                                           uint32 resizingMode, uint32 flags,
                                                           QxAddOn* addOn)
    : BView(frame, name, resizingMode, flags), m_add_on(addOn)
{
    SetViewColor(220, 220, 220);
}

void QxAddOnPreferenceSetMenuView::Draw(BRect)
{
    SetHighColor(180, 180, 180);
    StrokeRect(Bounds());
    SetHighColor(0, 0, 0);
    // On a 9 x 9 button the bounds run from 0 to 8, so strokes from x 2 to 7 stay inside the
    // outline.
    for (float y : {2.0f, 4.0f, 6.0f})
        StrokeLine(BPoint(2, y), BPoint(7, y));
}

void QxAddOnPreferenceSetMenuView::MouseDown(BPoint)
{
    ShowPreferenceSetsMenu(ConvertToScreen(Bounds().LeftTop()), m_add_on, Window());
}

// The names of the stored sets: nested messages other than the defaults,
// in byte order.
static std::vector<std::string> stored_set_names(QxPreferenceOwner* owner)
{
    std::vector<std::string> names;
    owner->LockPreferences();
    BMessage* stored = owner->PreferencesToSave();
    char* name = nullptr;
    type_code type = 0;
    // GetInfo() hands out a pointer to the name kept inside the message, so each name is copied
    // into a string while the lock is still held.
    for (int32 index = 0; stored->GetInfo(B_MESSAGE_TYPE, index, &name, &type) == B_OK; index++) {
        if (strcmp(name, kDefaults) != 0)
            names.push_back(name);
    }
    owner->UnlockPreferences();
    std::sort(names.begin(), names.end());
    return names;
}

// Shows the add-on's values again in the editor that editor (the add-on's
// editor messenger when the set was chosen) targets, if it is still there.
static void refresh_editor(const BMessenger& editor)
{
    if (!editor.LockTarget())
        return;
    // LockTarget() has locked the editor's looper, so the looper is fetched along with the view
    // and must be unlocked even when the cast yields null.
    BLooper* looper = nullptr;
    if (auto* view = dynamic_cast<QxAddOnEditorView*>(editor.Target(&looper)))
        view->Initialize();
    looper->Unlock();
}

static bool has_set(QxPreferenceOwner* owner, const char* name)
{
    owner->LockPreferences();
    bool stored = owner->PreferencesToSave()->HasMessage(name);
    owner->UnlockPreferences();
    return stored;
}

// Wraps the set as a field called name, the form in which SetPreference() receives it.
// AddMessage() copies the set, so the caller still owns it and deletes it.
static void store_set(QxPreferenceOwner* owner, const char* name, BMessage* set)
{
    BMessage holder;
    holder.AddMessage(name, set);
    owner->SetPreference(&holder, true);
}

void QxAddOnPreferenceSetMenuView::ShowPreferenceSetsMenu(BPoint where, QxAddOn* addOn,
                                                          BWindow* window)
{
    QxPreferenceOwner* owner = addOn ? addOn->PreferenceOwner() : nullptr;
    if (!owner)
        return;
    // The menu is a local that owns its items, so the chosen item and its message are gone once
    // this method returns.
    BPopUpMenu menu("menu", false, false);
    menu.AddItem(
        new BMenuItem("Save Current Settings As\xE2\x80\xA6", new BMessage(QX_SETS_SAVE_AS)));
    menu.AddItem(
        new BMenuItem("Make Current Settings Default", new BMessage(QX_SETS_MAKE_DEFAULT)));
    menu.AddSeparatorItem();
    menu.AddItem(new BMenuItem(kDefaults, new BMessage(QX_SETS_DEFAULTS)));
    std::vector<std::string> names = stored_set_names(owner);
    if (!names.empty())
        menu.AddSeparatorItem();
    for (const std::string& name : names) {
        BMessage* set = new BMessage;
        owner->LockPreferences();
        owner->PreferencesToSave()->FindMessage(name.c_str(), set);
        owner->UnlockPreferences();
        // Set after FindMessage(), which replaces the whole message, its what included; the switch
        // below depends on this value.
        set->what = QX_SETS_STORED;
        menu.AddItem(new BMenuItem(name.c_str(), set));
    }

    // The first flag keeps the item from sending its message, as the choice is handled right here;
    // the call returns null when the menu is dismissed.
    BMenuItem* chosen = menu.Go(where, false, true);
    if (!chosen || !chosen->Message())
        return;
    BMessage* message = chosen->Message();
    // Read once the menu has closed, so the keys count that are held at the moment of choosing.
    // The two save commands ignore them.
    bool deleting = (modifiers() & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY));
    switch (message->what) {
    case QX_SETS_STORED:
    case QX_SETS_DEFAULTS: {
        if (deleting) {
            std::string question = std::string("Really delete ") + chosen->Label() + " ?";
            // Answers are button indices: Cancel is 0 and OK is 1, so only 1 deletes. The label
            // doubles as the stored name, also for the defaults, and is removed from both the used
            // and the saved message.
            if (qx_alert("", question.c_str(), "Cancel", "OK") == 1) {
                owner->LockPreferences();
                owner->PreferencesToUse()->RemoveName(chosen->Label());
                owner->PreferencesToSave()->RemoveName(chosen->Label());
                owner->UnlockPreferences();
            }
            break;
        }
        // The add-on may take the set later, once it may (see
        // QxAddOn::ChangeForWindow); its editor then shows it.
        BMessenger editor = *addOn->EditorViewMessenger();
        // Holds the messenger by value, since this step may run after the method has returned.
        auto shown = [editor] { refresh_editor(editor); };
        if (message->what == QX_SETS_DEFAULTS) {
            addOn->ChangeForWindow([addOn] { addOn->SetDefaultParameters(); }, shown);
        } else {
            // The item's message dies with the menu, so the change carries its own copy. The
            // lambda is mutable because UnArchive() is given a non-const pointer to it.
            BMessage set(*message);
            addOn->ChangeForWindow([addOn, set]() mutable { addOn->UnArchive(&set); }, shown);
        }
        break;
    }
    case QX_SETS_SAVE_AS: {
        BMessage* set = addOn->PreparePreferenceSetForSaving();
        const char* preset = nullptr;
        char* name = nullptr;
        // A set that brings its own name is stored without asking for one. That string lives
        // inside the set, so it is duplicated; both branches then leave a name to be released with
        // free(). A null or empty name stores nothing.
        if (set->FindString("PreferenceSetName", &preset) == B_OK)
            name = strdup(preset);
        else
            name = GetStringFromUser(where, "Settings Name:", "", window);
        // A name already stored is written over only when the user says so.
        if (name && *name && (!has_set(owner, name) || QxAskReplace(name)))
            store_set(owner, name, set);
        free(name);
        delete set;
        break;
    }
    // Uses the fixed name and, unlike saving under a name, does not ask before storing.
    case QX_SETS_MAKE_DEFAULT: {
        BMessage* set = addOn->PreparePreferenceSetForSaving();
        store_set(owner, kDefaults, set);
        delete set;
        break;
    }
    default:
        break;
    }
}
