// The brush editor's pop-up menus: the mode, and the stored brushes to load
// or to save over.

#include "brush/DDBrushPalette.h"

#include <string>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <QxPreferenceOwner.h>
#include <QxReplaceQuestion.h>

#include "HandlerMessages.h"
#include "buttons/IconMenuItem.h"
#include "document/StoredBrushes.h"

namespace {

struct Mode
{
    const char* label;
    int32 kind;
};

const Mode kModes[] = {
    {"Freehand", DECAY_FUNCTION_FREEHAND},
    {"Linear", DECAY_FUNCTION_LINEAR},
    {"Sine", DECAY_FUNCTION_SINE},
    {"Exponential", DECAY_FUNCTION_EXPONENTIAL},
};

// Freehand shares the default, so a kind outside the four modes also gets an icon. The bitmap
// stays the property of the icon set.
BBitmap* small_icon(const BrushIcons& icons, int32 kind)
{
    switch (kind) {
    case DECAY_FUNCTION_LINEAR:
        return icons.linear;
    case DECAY_FUNCTION_SINE:
        return icons.sine;
    case DECAY_FUNCTION_EXPONENTIAL:
        return icons.exponential;
    default:
        return icons.freehand;
    }
}

} // namespace

// Reads the current kind under the lock, lets go while the menu waits for the user, then locks
// again to apply the choice. Holding the lock across the menu would block the painting and the
// tools for as long as it stays open.
void DDBrushPalette::pick_mode()
{
    int32 current;
    {
        EditLock lock(this);
        current = m_function->Kind();
    }
    BPopUpMenu* menu = MakeModeMenu(current, m_icons);
    // With false, Go hands back the chosen item instead of sending its message; with true, the
    // menu stays open after a mere click. Dismissing it gives null.
    BMenuItem* chosen = menu->Go(to_screen(GetRegions().modeIcon.LeftTop()), false, true);
    int32 kind = -1;
    // The kind is copied out here because the item and its message die with the menu.
    bool picked = chosen != nullptr && chosen->Message() != nullptr &&
                  chosen->Message()->FindInt32("kind", &kind) == B_OK;
    delete menu;
    if (!picked)
        return;
    {
        EditLock lock(this);
        // The mode already set changes nothing, not even the picture.
        if (kind == m_function->Kind())
            return;
        switch (kind) {
        case DECAY_FUNCTION_LINEAR:
            m_function->SetToLinear();
            break;
        case DECAY_FUNCTION_SINE:
            m_function->SetToSine();
            break;
        case DECAY_FUNCTION_EXPONENTIAL:
            m_function->SetToExponential();
            break;
        default:
            m_function->SetToFreehand();
            break;
        }
    }
    // Called once the block above has released both locks, since neither may be held while waiting
    // for the window.
    mark_changed();
}

BPopUpMenu* DDBrushPalette::MakeModeMenu(int32 currentKind, const BrushIcons& icons)
{
    BPopUpMenu* menu = new BPopUpMenu("function", false, false);
    for (const Mode& mode : kModes) {
        BMessage* message = new BMessage(TOVO_BRUSH_MODE);
        message->AddInt32("kind", mode.kind);
        IconMenuItem* item = new IconMenuItem(mode.label, message, small_icon(icons, mode.kind));
        item->SetMarked(mode.kind == currentKind);
        menu->AddItem(item);
    }
    return menu;
}

BPopUpMenu* DDBrushPalette::MakeBrushMenu(const char* name, bool withNewBrush,
                                          const std::vector<StoredBrush>& brushes)
{
    BPopUpMenu* menu = new BPopUpMenu(name, false, false);
    if (withNewBrush) {
        menu->AddItem(new BMenuItem("New Brush", new BMessage(TOVO_NEW_BRUSH)));
        menu->AddSeparatorItem();
    }
    // Items keep the order of the vector: load_brush and save_brush turn a menu position back into
    // an index, so sorting or skipping entries here would pick the wrong brush.
    for (const StoredBrush& brush : brushes)
        menu->AddItem(new BMenuItem(brush.name.c_str(), new BMessage(brush.archive)));
    // Also when "Brushes" is there but holds none.
    if (brushes.empty()) {
        BMenuItem* none = new BMenuItem("No Brushes Defined", nullptr);
        none->SetEnabled(false);
        menu->AddItem(none);
    }
    return menu;
}

// Returns a copy taken under the preferences' lock, so the menus can wait for the user without
// holding it. The list is empty when there is no handler or the lock fails.
std::vector<StoredBrush> DDBrushPalette::stored_brushes()
{
    std::vector<StoredBrush> brushes;
    if (m_handler != nullptr && m_handler->LockPreferences()) {
        brushes = list_stored_brushes(m_handler->PreferencesToSave());
        m_handler->UnlockPreferences();
    }
    return brushes;
}

void DDBrushPalette::load_brush()
{
    std::vector<StoredBrush> brushes = stored_brushes();
    BPopUpMenu* menu = MakeBrushMenu("load", false, brushes);
    BMenuItem* chosen = menu->Go(to_screen(GetRegions().loadIcon.LeftTop()), false, true);
    int32 index = chosen != nullptr ? menu->IndexOf(chosen) : -1;
    delete menu;
    // A dismissed menu gives -1. The "No Brushes Defined" item sits at 0, which an empty list
    // rejects as well, since 0 >= 0.
    if (index < 0 || index >= (int32)brushes.size())
        return;
    {
        EditLock lock(this);
        m_function->UnArchive(&brushes[index].archive);
    }
    mark_changed();
}

void DDBrushPalette::save_brush()
{
    std::vector<StoredBrush> brushes = stored_brushes();
    BPopUpMenu* menu = MakeBrushMenu("save", true, brushes);
    BMenuItem* chosen = menu->Go(to_screen(GetRegions().saveIcon.LeftTop()), false, true);
    int32 index = chosen != nullptr ? menu->IndexOf(chosen) : -1;
    // Must be read before the menu is deleted, as the message belongs to the item.
    bool isNew = chosen != nullptr && chosen->Message() != nullptr &&
                 chosen->Message()->what == TOVO_NEW_BRUSH;
    delete menu;
    // "New Brush" and the separator come before the stored brushes.
    int32 brush = index - 2;
    // With three stored brushes, menu position 4 is brush 2, the last. A dismissed menu gives -1 -
    // 2 = -3, and the placeholder at position 2 gives 0, out of range for an empty list; both end
    // here.
    if (!isNew && (brush < 0 || brush >= (int32)brushes.size()))
        return;
    // A stored brush picked by a slip of the hand is not lost unasked.
    if (!isNew && !QxAskReplace(brushes[brush].name.c_str()))
        return;
    BMessage archive;
    std::string name;
    {
        // Taken only after the question is answered, so what is stored is the profile as it stands
        // now. The lock is released before the preferences are locked.
        EditLock lock(this);
        m_function->Archive(&archive);
        name = m_function->Name() != nullptr ? m_function->Name() : "";
    }
    if (m_handler == nullptr || !m_handler->LockPreferences())
        return;
    // For a new brush the index is -2, so the list must not be touched in that case.
    store_brush(m_handler->PreferencesToSave(), archive, name.c_str(),
                isNew ? nullptr : &brushes[brush]);
    m_handler->UnlockPreferences();
}
