/*
 * Supplies the plain parts of the editor base view and lets an add-on find its open editor through
 * the messenger that the editor window sets.
 */
#include "QxAddOnEditorView.h"

#include "QxAddOn.h"

QxAddOnEditorView::QxAddOnEditorView(BRect frame, const char* name, QxAddOn* addOn)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), m_add_on(addOn)
{
    SetViewColor(220, 220, 220);
}

QxAddOnEditorView::~QxAddOnEditorView() = default;

void QxAddOnEditorView::ParameterChanged() {}

QxAddOnEditorView* QxAddOn::EditorView() const
{
    BLooper* looper = nullptr;
    // An unset messenger gives a null target, and the cast turns that, or a handler of another
    // class, into null.
    BHandler* target = m_editor_messenger.Target(&looper);
    return dynamic_cast<QxAddOnEditorView*>(target);
}
