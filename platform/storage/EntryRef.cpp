/*
 * Gives an entry_ref its own heap copies of the leaf name and folder path, so copies of a
 * reference share no memory. The texts come from strdup and go back through free, so code that
 * assigns the public pointers directly has to use the same allocator. Equality rests on device and
 * inode, with the path text also compared when the device is -1.
 */
#include "EntryRef.h"

#include <cstdlib>
#include <cstring>

static char* copy_text(const char* text)
{
    return text ? strdup(text) : nullptr;
}

entry_ref::entry_ref() : device(-1), directory(-1), name(nullptr), directory_path(nullptr) {}

entry_ref::entry_ref(int32 device, int64 directory, const char* name)
    : device(device), directory(directory), name(copy_text(name)), directory_path(nullptr)
{
}

entry_ref::entry_ref(const entry_ref& other)
    : device(other.device), directory(other.directory), name(copy_text(other.name)),
      directory_path(copy_text(other.directory_path))
{
}

entry_ref& entry_ref::operator=(const entry_ref& other)
{
    if (this == &other)
        return *this;
    char* newName = copy_text(other.name);
    char* newPath = copy_text(other.directory_path);
    free(name);
    free(directory_path);
    device = other.device;
    directory = other.directory;
    name = newName;
    directory_path = newPath;
    return *this;
}

entry_ref::~entry_ref()
{
    free(name);
    free(directory_path);
}

status_t entry_ref::set_name(const char* newName)
{
    // Copying before freeing keeps the old name when memory runs out, and lets newName point into
    // the current name. A null newName clears the name and is B_OK.
    char* copy = copy_text(newName);
    if (newName && !copy)
        return B_NO_MEMORY;
    free(name);
    name = copy;
    return B_OK;
}

status_t entry_ref::set_directory_path(const char* path)
{
    char* copy = copy_text(path);
    if (path && !copy)
        return B_NO_MEMORY;
    free(directory_path);
    directory_path = copy;
    return B_OK;
}

static bool same_text(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

bool entry_ref::operator==(const entry_ref& other) const
{
    // Two references made from paths on the same folder carry the same
    // device and inode even when the path texts differ (links, "..").
    if (device != other.device || directory != other.directory)
        return false;
    // With device -1 the numbers identify no folder, so two such references to /a and /b are told
    // apart by path alone.
    if (device == -1 && !same_text(directory_path, other.directory_path))
        return false;
    return same_text(name, other.name);
}
