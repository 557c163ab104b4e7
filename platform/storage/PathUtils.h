#pragma once

#include <sys/types.h>

#include <string>

#include <SupportDefs.h>

// Path text helpers shared by the storage classes; not part of the public API.
namespace BPrivate {

// The path made absolute against the current folder; no file system access
// beyond reading the current folder.
status_t make_absolute_path(const char* path, std::string* absolute);

// True when the text is relative or holds "." or ".." components, doubled
// slashes or a trailing slash: text that must be resolved before use.
bool path_needs_normalization(const char* path);

// Splits an absolute path into its folder, with symbolic links and ".."
// resolved (the folder must exist), and its leaf, which need not exist and is
// not resolved. The root gives the folder "/" and the leaf ".".
status_t resolve_entry_path(const std::string& absolute, std::string* folder, std::string* leaf);

// folder + "/" + leaf, where the leaf "." stands for the folder itself.
std::string join_path(const std::string& folder, const std::string& leaf);

// st_dev folded into the 32 bits an entry_ref holds.
int32 fold_device(dev_t device);

} // namespace BPrivate
