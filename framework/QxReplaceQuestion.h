#pragma once

// Asks before a stored item (a brush, a parameter set) is written over:
// "Replace "name"?" with Cancel and Replace, Escape cancelling. Waits for the
// answer; any thread may ask. True for Replace.
bool QxAskReplace(const char* name);
