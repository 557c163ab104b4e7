#pragma once

#include <string>

#include <EntryRef.h>
#include <Statable.h>
#include <StorageDefs.h>

class BDirectory;
class BPath;

// A name in a folder. The folder must exist; the entry itself need not (an
// abstract entry, for a file about to be created). With traverse, a symbolic
// link is followed to the entry it names, link by link. The folder part is
// held resolved (no links, no ".."), so two entries of one file compare equal.
// Not thread-safe: one thread uses an entry at a time.
class BEntry : public BStatable
{
public:
    BEntry();
    BEntry(const BDirectory* directory, const char* path, bool traverse = false);
    BEntry(const entry_ref* ref, bool traverse = false);
    BEntry(const char* path, bool traverse = false);
    BEntry(const BEntry& other);
    ~BEntry() override;

    status_t InitCheck() const { return m_status; }
    bool Exists() const;

    // A relative path is taken in the directory; an absolute one alone.
    status_t SetTo(const BDirectory* directory, const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    status_t SetTo(const char* path, bool traverse = false);
    void Unset();

    // The entry itself: a link is not followed.
    status_t GetStat(struct stat* info) const override;

    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    status_t GetParent(BEntry* entry) const;
    status_t GetParent(BDirectory* directory) const;
    // buffer holds at least B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* buffer) const;
    // The leaf name, valid while the entry is unchanged; null when not set.
    const char* Name() const;

    // newName is a name or a path relative to the entry's folder (or
    // absolute). Without clobber an existing target is B_FILE_EXISTS. On
    // success the entry names its new place.
    status_t Rename(const char* newName, bool clobber = false);
    status_t MoveTo(BDirectory* directory, const char* path = nullptr, bool clobber = false);
    // Removes the file, link or empty folder; the entry stays set, abstract.
    status_t Remove();

    bool operator==(const BEntry& other) const;
    bool operator!=(const BEntry& other) const { return !(*this == other); }
    BEntry& operator=(const BEntry& other);

private:
    friend class BDirectory;
    friend class BNode;

    status_t SetToAbsolute(const std::string& absolute, bool traverse);
    std::string FullPath() const;

    std::string m_folder;
    std::string m_name;
    status_t m_status;
};

// The reference of the entry at path; the leaf is not followed when it is a
// link. The folder must exist, the entry need not.
status_t get_ref_for_path(const char* path, entry_ref* ref);
