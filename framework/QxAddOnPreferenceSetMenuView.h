#pragma once

#include <View.h>

class BWindow;
class QxAddOn;

// Commands of the parameter-set menu.
enum
{
    QX_SETS_SAVE_AS = 'Save',
    QX_SETS_MAKE_DEFAULT = 'MakD',
    QX_SETS_DEFAULTS = 'Defa',
    QX_SETS_STORED = 'Setg',
};

// A 9 x 9 button that opens the menu of an add-on's named parameter sets
// (kept in the add-on's preference owner): save the current parameters
// under a name or as the defaults, go back to the defaults or to a stored
// set, or, with a modifier key held, delete one.
class QxAddOnPreferenceSetMenuView : public BView
{
public:
    QxAddOnPreferenceSetMenuView(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
                                 QxAddOn* addOn);

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;

    // Opens the menu at the screen point and carries out the choice; window
    // (may be null) is the one the menu belongs to. Call it with no window
    // locked but the caller's own, from a thread other than the
    // application's.
    static void ShowPreferenceSetsMenu(BPoint where, QxAddOn* addOn, BWindow* window);

private:
    QxAddOn* m_add_on;
};
