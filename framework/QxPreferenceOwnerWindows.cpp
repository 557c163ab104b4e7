#include "QxPreferenceOwner.h"

// FIXME: the preferences window arrives with the interface kit; until then an
// owner has no window to open or refresh.
void QxPreferenceOwner::OpenPreferencesWindow() {}

void QxPreferenceOwner::refresh_windows_to_notify() {}
