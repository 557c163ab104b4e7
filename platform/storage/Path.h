#pragma once

#include <string>

#include <StorageDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

// An absolute path held as text. Text that is relative or holds ".", "..",
// doubled or trailing slashes is normalised on SetTo: made absolute, with the
// folder part resolved through the file system (so that folder must exist);
// the leaf is kept as given and need not exist. Other text is kept as it
// stands unless normalisation is asked for.
class BPath
{
public:
    BPath();
    BPath(const BPath& other);
    explicit BPath(const entry_ref* ref);
    explicit BPath(const BEntry* entry);
    BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
    BPath(const BDirectory* directory, const char* leaf, bool normalize = false);
    ~BPath();

    status_t InitCheck() const { return m_status; }

    // leaf, when given, must be relative; it is appended to path.
    status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const BDirectory* directory, const char* leaf = nullptr, bool normalize = false);
    void Unset();

    // Appends a relative path.
    status_t Append(const char* path, bool normalize = false);

    // The text, or null when not initialised.
    const char* Path() const;
    // The last component; "" for "/", null when not initialised.
    const char* Leaf() const;
    // The folder holding the path; B_ENTRY_NOT_FOUND for "/".
    status_t GetParent(BPath* parent) const;

    bool operator==(const BPath& other) const;
    bool operator==(const char* path) const;
    bool operator!=(const BPath& other) const { return !(*this == other); }
    bool operator!=(const char* path) const { return !(*this == path); }
    BPath& operator=(const BPath& other);
    BPath& operator=(const char* path);

private:
    std::string m_path;
    status_t m_status;
};
