/*
 * Turns path text into a folder that exists and a leaf that may not. Relative text is first joined
 * to the current folder, then split into components, and the folder part is handed to realpath,
 * while the leaf is left alone so that a link or a new file can still be named. join_path puts the
 * two halves back together, with "." as the leaf that means the folder itself. A separate textual
 * test lets callers skip this work for clean paths.
 */
#include "PathUtils.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "StorageDefs.h"

namespace BPrivate {

status_t make_absolute_path(const char* path, std::string* absolute)
{
    if (!path || !*path)
        return B_BAD_VALUE;
    if (path[0] == '/') {
        *absolute = path;
        return B_OK;
    }
    // With a null buffer getcwd allocates the result itself, so it is released with free once
    // copied.
    char* current = getcwd(nullptr, 0);
    if (!current)
        return errno_to_status(errno);
    *absolute = current;
    free(current);
    // The current folder may be "/", which already ends in a slash.
    if (absolute->back() != '/')
        absolute->push_back('/');
    absolute->append(path);
    return B_OK;
}

// Walks the text one component at a time. In "/a//b" the first component "a" passes, and the next
// has length 0 before another slash, so the answer is true. Names such as "..." or ".x" pass, as
// only exact "." and ".." count.
bool path_needs_normalization(const char* path)
{
    if (!path || path[0] != '/')
        return true;
    const char* component = path + 1;
    while (true) {
        const char* end = strchr(component, '/');
        size_t length = end ? static_cast<size_t>(end - component) : strlen(component);
        bool last = !end;
        if (length == 0) {
            // An empty component is a doubled or trailing slash; "/" alone is fine.
            if (!(last && component == path + 1))
                return true;
        } else if ((length == 1 && component[0] == '.') ||
                   (length == 2 && component[0] == '.' && component[1] == '.')) {
            return true;
        }
        if (last)
            return false;
        component = end + 1;
    }
}

static std::vector<std::string> split_components(const std::string& path)
{
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        // Empty components and "." change nothing and are dropped, but ".." is kept: after a
        // symbolic link its meaning depends on the file system, so text alone cannot cancel it.
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = end + 1;
    }
    return components;
}

static status_t real_folder(const std::string& path, std::string* result)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return errno_to_status(errno);
    *result = resolved;
    free(resolved);
    struct stat info;
    // realpath also succeeds for plain files, so the type has to be checked separately.
    if (stat(result->c_str(), &info) != 0)
        return errno_to_status(errno);
    if (!S_ISDIR(info.st_mode))
        return B_NOT_A_DIRECTORY;
    return B_OK;
}

status_t resolve_entry_path(const std::string& absolute, std::string* folder, std::string* leaf)
{
    if (absolute.empty() || absolute[0] != '/')
        return B_BAD_VALUE;
    std::vector<std::string> components = split_components(absolute);
    // Only slashes and dots were given, as in "/" or "/./", so the entry is the root.
    if (components.empty()) {
        *folder = "/";
        *leaf = ".";
        return B_OK;
    }
    if (components.back() == "..") {
        // The entry is a folder reached through "..": resolve all of it.
        std::string resolved;
        status_t status = real_folder(absolute, &resolved);
        if (status != B_OK)
            return status;
        if (resolved == "/") {
            *folder = "/";
            *leaf = ".";
            return B_OK;
        }
        // Without links, "/a/b/.." resolves to "/a"; the slash is at 0, giving the folder "/" and
        // the leaf "a".
        size_t slash = resolved.rfind('/');
        *folder = slash == 0 ? "/" : resolved.substr(0, slash);
        *leaf = resolved.substr(slash + 1);
        return B_OK;
    }
    // The leaf length is tested before the folder is looked up, so an overlong name is reported
    // even when the folder is missing.
    if (components.back().size() >= B_FILE_NAME_LENGTH)
        return B_NAME_TOO_LONG;
    std::string parent = "/";
    // Joins all components but the last: "/a/b/c" gives "/a/b/", and a single component leaves
    // "/".
    for (size_t i = 0; i + 1 < components.size(); i++) {
        parent += components[i];
        parent += '/';
    }
    status_t status = real_folder(parent, folder);
    if (status != B_OK)
        return status;
    *leaf = components.back();
    return B_OK;
}

std::string join_path(const std::string& folder, const std::string& leaf)
{
    if (leaf == "." || leaf.empty())
        return folder;
    if (folder == "/")
        return "/" + leaf;
    return folder + "/" + leaf;
}

int32 fold_device(dev_t device)
{
    uint64 value = static_cast<uint64>(device);
    // XOR lets the high half affect the result: 0x100000002 folds to 2 ^ 1 = 3. Values below 2^32
    // keep their bits, but two different devices can fold to the same number.
    return static_cast<int32>(static_cast<uint32>(value ^ (value >> 32)));
}

} // namespace BPrivate
