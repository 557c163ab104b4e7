#pragma once

#include <View.h>

class QxAddOn;

// The base of an add-on's parameter editor: a view that shows the
// parameters of one add-on object and writes them back. The add-on makes
// it (QxAddOn::GetEditor); an editor window hosts it and sets the add-on's
// editor messenger to it while it is open.
//
// Follows the left and top of its parent, draws, grey (220, 220, 220). Used
// with its window locked, like any view.
class QxAddOnEditorView : public BView
{
public:
    QxAddOnEditorView(BRect frame, const char* name, QxAddOn* addOn);
    ~QxAddOnEditorView() override;

    // Writes the shown values into the add-on.
    virtual void ApplyChanges() = 0;
    // Shows the add-on's current values.
    virtual void Initialize() = 0;
    // Told when the add-on's parameters changed elsewhere (base: nothing).
    virtual void ParameterChanged();

    QxAddOn* AddOn() const { return m_add_on; }

private:
    QxAddOn* m_add_on;
};
