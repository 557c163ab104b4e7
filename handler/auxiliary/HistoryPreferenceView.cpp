/*
 * Shows the stored undo memory bound in a text field and writes an edited number back to the
 * preferences. RefreshFromPreferences fills the field, StoreToPreferences parses and limits it.
 */
#include "auxiliary/HistoryPreferenceView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <Message.h>
#include <TextControl.h>

#include "document/DocumentHistory.h"

namespace {

// The shift by 20 divides by 1048576 and drops a part of a megabyte.
const int32 kDefaultMegabytes = int32(TOVO_DEFAULT_HISTORY_BYTES >> 20);
const int32 kLargestMegabytes = 65536;

} // namespace

HistoryPreferenceView::HistoryPreferenceView(QxPreferenceOwner* owner)
    : QxPreferenceView(owner, BRect(0, 0, 260, 40), "Undo", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
    m_memory =
        new BTextControl(BRect(10, 10, 250, 30), "undomemory", "Undo memory (MB):", "", nullptr);
    m_memory->SetDivider(130);
    AddChild(m_memory);
}

void HistoryPreferenceView::RefreshFromPreferences()
{
    char text[16];
    std::snprintf(text, sizeof text, "%d",
                  (int)PreferencesToEdit()->GetInt32(TOVO_HISTORY_MEMORY_KEY, kDefaultMegabytes));
    m_memory->SetText(text);
}

void HistoryPreferenceView::StoreToPreferences()
{
    const char* text = m_memory->Text();
    char* end = nullptr;
    long value = std::strtol(text != nullptr ? text : "", &end, 10);
    // Empty text and trailing characters are refused, so "12 MB" stores nothing while "12" is
    // taken.
    if (end == text || (end != nullptr && *end != '\0'))
        return;
    // Limited as a long before the cast, so a huge number ends at 65536 and does not wrap.
    int32 megabytes = int32(std::clamp(value, 1L, long(kLargestMegabytes)));
    // The old entry goes first, so that the key holds one value.
    PreferencesToEdit()->RemoveName(TOVO_HISTORY_MEMORY_KEY);
    PreferencesToEdit()->AddInt32(TOVO_HISTORY_MEMORY_KEY, megabytes);
}
