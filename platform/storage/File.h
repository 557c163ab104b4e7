#pragma once

#include <DataIO.h>
#include <Node.h>

// A regular file opened for reading, writing or both. openMode is one of
// B_READ_ONLY, B_WRITE_ONLY, B_READ_WRITE, with any of B_CREATE_FILE,
// B_ERASE_FILE, B_FAIL_IF_EXISTS (only with B_CREATE_FILE: an existing file
// is B_FILE_EXISTS) and B_OPEN_AT_END (every write goes to the end). A new
// file gets the permissions 0666 less the umask. Links are followed; a folder
// is B_IS_A_DIRECTORY. Not thread-safe: one thread uses a file at a time.
class BFile : public BNode, public BPositionIO
{
public:
    BFile();
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const BEntry* entry, uint32 openMode);
    BFile(const char* path, uint32 openMode);
    BFile(const BDirectory* directory, const char* path, uint32 openMode);
    BFile(const BFile& other);
    ~BFile() override;

    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const BEntry* entry, uint32 openMode);
    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const BDirectory* directory, const char* path, uint32 openMode);
    void Unset();

    bool IsReadable() const;
    bool IsWritable() const;

    ssize_t Read(void* buffer, size_t size) override;
    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t Write(const void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override;
    status_t GetSize(off_t* size) const override;
    status_t SetSize(off_t size) override;
    status_t Flush() override;

    BFile& operator=(const BFile& other);

private:
    status_t OpenFile(const BEntry& entry, uint32 openMode);

    uint32 m_mode;
};
