#pragma once

#include <View.h>

class QxPreferenceOwner;

// One page of a preferences window: shows the values of its owner's to-edit
// copy and writes the shown values back into it. Used with its window
// locked, like any view. The view's name is the page's title.
class QxPreferenceView : public BView
{
public:
    QxPreferenceView(QxPreferenceOwner* owner, BRect frame, const char* name, uint32 resizingMode,
                     uint32 flags);
    ~QxPreferenceView() override;

    // Shows the values of the owner's to-edit copy.
    virtual void RefreshFromPreferences() = 0;
    // Writes the shown values into the owner's to-edit copy.
    virtual void StoreToPreferences() = 0;

    // Takes the parent's colour.
    void AttachedToWindow() override;

    QxPreferenceOwner* Owner() const { return m_owner; }
    BMessage* PreferencesToEdit();

private:
    QxPreferenceOwner* m_owner;
};
