#pragma once

#include <string>

#include <EntryRef.h>

namespace BPrivate {
// The reference of the entry at an absolute path (the entry need not exist;
// its folder must).
status_t ref_for_path(const char* path, entry_ref* ref);
// The absolute path a reference names; empty when it names none.
std::string path_for_ref(const entry_ref& ref);
} // namespace BPrivate
