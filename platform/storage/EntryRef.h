#pragma once

#include <SupportDefs.h>

// The identity of a file: its device, its folder and its leaf name. Linux
// cannot open a folder by its inode, so a reference also carries the
// folder's absolute path; that path is what BEntry resolves it through.
struct entry_ref
{
    entry_ref();
    entry_ref(int32 device, int64 directory, const char* name);
    entry_ref(const entry_ref& other);
    entry_ref& operator=(const entry_ref& other);
    ~entry_ref();

    status_t set_name(const char* name);
    status_t set_directory_path(const char* path);

    bool operator==(const entry_ref& other) const;
    bool operator!=(const entry_ref& other) const { return !(*this == other); }

    int32 device;
    int64 directory;
    char* name;
    char* directory_path;
};
