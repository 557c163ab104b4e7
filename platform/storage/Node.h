#pragma once

#include <string>

#include <EntryRef.h>
#include <Statable.h>
#include <StorageDefs.h>

class BDirectory;
class BEntry;

struct attr_info
{
    type_code type;
    off_t size;
};

// An open file, folder or other node; links are always followed. Attributes
// are Linux extended attributes in the "user." namespace: the attribute
// "BEOS:TYPE" is "user.mime_type" (the freedesktop convention, stored without
// the terminating NUL that ReadAttr gives back), any other name N is
// "user.N". Extended attributes keep no type code, so the type given to
// ReadAttr and WriteAttr is not checked, and GetAttrInfo reports
// B_MIME_STRING_TYPE for "BEOS:TYPE" and B_RAW_TYPE otherwise. On a file
// system without extended attributes every attribute call is B_UNSUPPORTED.
// Not thread-safe: one thread uses a node at a time.
class BNode : public BStatable
{
public:
    BNode();
    BNode(const entry_ref* ref);
    BNode(const BEntry* entry);
    BNode(const char* path);
    BNode(const BDirectory* directory, const char* path);
    BNode(const BNode& other);
    ~BNode() override;

    status_t InitCheck() const { return m_status; }

    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const char* path);
    status_t SetTo(const BDirectory* directory, const char* path);
    void Unset();

    status_t GetStat(struct stat* info) const override;
    status_t Sync();

    // Returns the bytes read, or B_ENTRY_NOT_FOUND when the attribute is absent.
    ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                     size_t length) const;
    // Offset 0 replaces the whole value; a larger offset writes into the
    // existing value, growing it (with zeros) as needed.
    ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                      size_t length);
    status_t RemoveAttr(const char* name);
    status_t GetAttrInfo(const char* name, attr_info* info) const;
    // buffer holds at least B_ATTR_NAME_LENGTH bytes; B_ENTRY_NOT_FOUND after
    // the last name.
    status_t GetNextAttrName(char* buffer);
    status_t RewindAttrs();

    BNode& operator=(const BNode& other);
    // Same node (device and inode).
    bool operator==(const BNode& other) const;
    bool operator!=(const BNode& other) const { return !(*this == other); }

protected:
    friend class BEntry;
    friend class BNodeInfo;
    friend class BPath;

    // Opens the entry (following links) with the given open(2) flags.
    status_t OpenEntry(const BEntry& entry, int flags, mode_t mode = 0666);
    int FileDescriptor() const { return m_fd; }

    int m_fd;
    std::string m_path;
    status_t m_status;

private:
    int32 m_attributeCursor;
};
