/*
 * Adds an access mode and byte I/O to the descriptor that BNode opens. The SetTo forms turn their
 * arguments into a BEntry for OpenFile, which checks the flags, opens the node, refuses folders
 * and only then records m_mode. Reads, writes and resizing test m_status, then the position or
 * size, then the mode. Counts and positions share their return value with error codes, so callers
 * have to test for a negative result.
 */
#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "Directory.h"
#include "Entry.h"
#include "Path.h"

// On Linux O_ACCMODE covers two bits, but only three of their four values are access modes; the
// fourth, both bits set, is refused in OpenFile.
static const uint32 kAccessMask = O_ACCMODE;
static const uint32 kAllowedModes = O_ACCMODE | O_CREAT | O_TRUNC | O_EXCL | O_APPEND;

BFile::BFile() : m_mode(0) {}

BFile::BFile(const entry_ref* ref, uint32 openMode) : m_mode(0)
{
    SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode) : m_mode(0)
{
    SetTo(entry, openMode);
}

BFile::BFile(const char* path, uint32 openMode) : m_mode(0)
{
    SetTo(path, openMode);
}

BFile::BFile(const BDirectory* directory, const char* path, uint32 openMode) : m_mode(0)
{
    SetTo(directory, path, openMode);
}

// BNode duplicates the descriptor, so the copy shares one file position with the original: a Read
// on either moves both.
BFile::BFile(const BFile& other) : BNode(other), BPositionIO(), m_mode(other.m_mode) {}

BFile::~BFile() = default;

status_t BFile::OpenFile(const BEntry& entry, uint32 openMode)
{
    Unset();
    if ((openMode & ~kAllowedModes) != 0 || (openMode & kAccessMask) == kAccessMask)
        return m_status = B_BAD_VALUE;
    // Without creation the exclusive flag means nothing to open(2); keep it
    // from meaning anything here either.
    if (!(openMode & O_CREAT))
        openMode &= ~static_cast<uint32>(O_EXCL);
    status_t status = OpenEntry(entry, static_cast<int>(openMode));
    if (status != B_OK)
        return status;
    struct stat info;
    // A folder opens without error when the mode is read-only, so the kind of node has to be
    // checked afterwards. errno is turned into a status before Unset, because close may overwrite
    // it.
    if (fstat(m_fd, &info) != 0) {
        status = errno_to_status(errno);
        Unset();
        return m_status = status;
    }
    if (S_ISDIR(info.st_mode)) {
        Unset();
        return m_status = B_IS_A_DIRECTORY;
    }
    m_mode = openMode;
    return B_OK;
}

// A file that must be new must not be there as a link either, so the last
// link is left for open(2) to refuse.
static bool follows_links(uint32 openMode)
{
    return (openMode & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
    BEntry entry(ref, follows_links(openMode));
    return OpenFile(entry, openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
    if (!entry) {
        Unset();
        return m_status = B_BAD_VALUE;
    }
    // The entry is rebuilt from its path because the given one may have been made with a different
    // choice about links than openMode calls for.
    BPath path;
    BEntry followed;
    status_t status = entry->InitCheck();
    if (status == B_OK)
        status = entry->GetPath(&path);
    if (status == B_OK)
        status = followed.SetTo(path.Path(), follows_links(openMode));
    if (status != B_OK) {
        Unset();
        return m_status = status == B_NO_INIT ? B_BAD_VALUE : status;
    }
    return OpenFile(followed, openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
    BEntry entry(path, follows_links(openMode));
    return OpenFile(entry, openMode);
}

status_t BFile::SetTo(const BDirectory* directory, const char* path, uint32 openMode)
{
    BEntry entry(directory, path, follows_links(openMode));
    return OpenFile(entry, openMode);
}

void BFile::Unset()
{
    BNode::Unset();
    m_mode = 0;
}

bool BFile::IsReadable() const
{
    // Unset leaves m_mode at 0, which equals O_RDONLY, so without the status test a closed file
    // would count as readable.
    return m_status == B_OK && (m_mode & kAccessMask) != O_WRONLY;
}

bool BFile::IsWritable() const
{
    return m_status == B_OK && (m_mode & kAccessMask) != O_RDONLY;
}

ssize_t BFile::Read(void* buffer, size_t size)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!IsReadable())
        return B_NOT_ALLOWED;
    // EINTR means a signal came before any byte was moved, so the call is repeated. A result
    // shorter than size is passed on as it is.
    ssize_t result;
    do {
        result = read(m_fd, buffer, size);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno_to_status(errno) : result;
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (position < 0)
        return B_BAD_VALUE;
    if (!IsReadable())
        return B_NOT_ALLOWED;
    ssize_t result;
    do {
        result = pread(m_fd, buffer, size, position);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno_to_status(errno) : result;
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!IsWritable())
        return B_NOT_ALLOWED;
    ssize_t result;
    do {
        result = write(m_fd, buffer, size);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno_to_status(errno) : result;
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (position < 0)
        return B_BAD_VALUE;
    if (!IsWritable())
        return B_NOT_ALLOWED;
    // On Linux a file opened with O_APPEND gets these bytes at its end, whatever position says.
    ssize_t result;
    do {
        result = pwrite(m_fd, buffer, size, position);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno_to_status(errno) : result;
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
        return B_BAD_VALUE;
    // position may be negative with SEEK_CUR or SEEK_END: -10 from the end of a 100-byte file
    // gives 90.
    off_t result = lseek(m_fd, position, static_cast<int>(seekMode));
    return result < 0 ? errno_to_status(errno) : result;
}

off_t BFile::Position() const
{
    if (m_status != B_OK)
        return B_NO_INIT;
    off_t result = lseek(m_fd, 0, SEEK_CUR);
    return result < 0 ? errno_to_status(errno) : result;
}

status_t BFile::GetSize(off_t* size) const
{
    return BNode::GetSize(size);
}

status_t BFile::SetSize(off_t size)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (size < 0)
        return B_BAD_VALUE;
    if (!IsWritable())
        return B_NOT_ALLOWED;
    // Growing fills with zeros, and the file position stays put: after a cut to 40 bytes with the
    // position at 80, the next Write without O_APPEND lands at 80 and bytes 40 to 79 read as
    // zeros.
    if (ftruncate(m_fd, size) != 0)
        return errno_to_status(errno);
    return B_OK;
}

status_t BFile::Flush()
{
    return Sync();
}

BFile& BFile::operator=(const BFile& other)
{
    if (this != &other) {
        BNode::operator=(other);
        m_mode = other.m_mode;
    }
    return *this;
}
