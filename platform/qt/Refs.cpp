/*
 * Turns a path into an entry_ref and back. The reference identifies the containing folder by
 * device and inode and also stores its resolved path beside the leaf name; the way back joins just
 * the two strings.
 */
#include "Refs.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

status_t ref_for_path(const char* path, entry_ref* ref)
{
    if (path == nullptr || ref == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    // Split at the last slash, trailing slashes aside.
    size_t length = strlen(path);
    // Stopping at length 1 keeps the lone slash of "/", which then becomes folder "/" with leaf
    // ".".
    while (length > 1 && path[length - 1] == '/')
        length--;
    const char* last = static_cast<const char*>(memrchr(path, '/', length));
    if (last == nullptr)
        return B_BAD_VALUE;
    size_t slash = size_t(last - path);
    // For "/a" the slash is at 0, and an empty folder would make realpath fail.
    std::string folder(path, slash == 0 ? 1 : slash);
    size_t leafLength = length - slash - 1;
    std::string leaf = leafLength > 0 ? std::string(last + 1, leafLength) : std::string(1, '.');
    char resolved[PATH_MAX];
    // The leaf is not resolved, so a symbolic link keeps its own name.
    if (realpath(folder.c_str(), resolved) == nullptr)
        return B_ENTRY_NOT_FOUND;
    struct stat info;
    if (stat(resolved, &info) != 0)
        return B_ENTRY_NOT_FOUND;
    ref->device = int32(info.st_dev);
    ref->directory = int64(info.st_ino);
    if (ref->set_name(leaf.c_str()) != B_OK || ref->set_directory_path(resolved) != B_OK)
        return B_NO_MEMORY;
    return B_OK;
}

std::string path_for_ref(const entry_ref& ref)
{
    if (ref.name == nullptr || ref.directory_path == nullptr)
        return std::string();
    std::string path(ref.directory_path);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + ref.name;
}

} // namespace BPrivate
