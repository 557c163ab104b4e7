#pragma once

#include <dirent.h>

#include <Node.h>

class BEntry;
class BFile;

// An open folder. Entries are walked in the file system's order, without "."
// and ".."; the walk has its own position, which CountEntries leaves alone.
// Not thread-safe: one thread uses a directory at a time.
class BDirectory : public BNode
{
public:
    BDirectory();
    BDirectory(const entry_ref* ref);
    BDirectory(const BEntry* entry);
    BDirectory(const char* path);
    BDirectory(const BDirectory* directory, const char* path);
    BDirectory(const BDirectory& other);
    ~BDirectory() override;

    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const char* path);
    status_t SetTo(const BDirectory* directory, const char* path);
    void Unset();

    status_t GetEntry(BEntry* entry) const;
    bool IsRootDirectory() const;

    // The existing entry at path (relative to this folder, or absolute);
    // B_ENTRY_NOT_FOUND, with entry unset, when there is none.
    status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
    // Whether an entry of one of the node kinds (B_FILE_NODE, ...; a link is
    // not followed) exists at the relative path, or, for an absolute path or
    // an entry, anywhere below this folder.
    bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
    bool Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;

    // B_ENTRY_NOT_FOUND after the last entry.
    status_t GetNextEntry(BEntry* entry, bool traverse = false);
    status_t GetNextRef(entry_ref* ref);
    status_t Rewind();
    // A negative error when the folder cannot be read.
    int32 CountEntries() const;

    // The new file is opened read-write and emptied when it exists; with
    // failIfExists an existing entry is B_FILE_EXISTS. file may be null.
    status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
    // An existing entry is B_FILE_EXISTS. directory may be null.
    status_t CreateDirectory(const char* path, BDirectory* directory);

    BDirectory& operator=(const BDirectory& other);

private:
    friend class BEntry;

    status_t OpenDirectory(const BEntry& entry);
    status_t ReadNextName(const char** name);
    void CloseStream();

    DIR* m_stream;
};
