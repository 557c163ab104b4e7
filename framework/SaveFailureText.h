#pragma once

// Private to the framework and its tests: what a failed document save tells
// the user.

#include <string>

#include <SupportDefs.h>

// The alert text for a document whose file could not be written, naming
// the real reason given by status (no permission, a read-only file system,
// a full disk, an input/output error, any other) and what to do about it.
std::string save_failure_text(status_t status);
