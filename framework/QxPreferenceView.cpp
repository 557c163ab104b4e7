/*
 * Ties a page to the owner whose values it edits; showing and storing them is left to derived
 * pages.
 */
#include "QxPreferenceView.h"

#include "QxPreferenceOwner.h"

QxPreferenceView::QxPreferenceView(QxPreferenceOwner* owner, BRect frame, const char* name,
                                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), m_owner(owner)
{
}

QxPreferenceView::~QxPreferenceView() = default;

void QxPreferenceView::AttachedToWindow()
{
    BView::AttachedToWindow();
    if (BView* parent = Parent())
        SetViewColor(parent->ViewColor());
}

BMessage* QxPreferenceView::PreferencesToEdit()
{
    // Null when the page was made without an owner.
    return m_owner ? m_owner->PreferencesToEdit() : nullptr;
}
