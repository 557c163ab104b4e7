#pragma once

#include <QxPreferenceView.h>

class BTextControl;

// The document handler's preferences page "Undo": the memory bound of every
// document's undo history, in megabytes (TOVO_HISTORY_MEMORY_KEY). A number
// outside 1..65536 is brought to the nearest end; text that is no number
// keeps the value shown before. Used with its window locked.
class HistoryPreferenceView : public QxPreferenceView
{
public:
    explicit HistoryPreferenceView(QxPreferenceOwner* owner);

    void RefreshFromPreferences() override;
    void StoreToPreferences() override;

private:
    BTextControl* m_memory;
};
