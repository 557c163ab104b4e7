/*
 * Opens folders and walks, searches and creates entries in them, on top of the descriptor, path
 * and status that BNode holds. The SetTo forms lead to OpenDirectory, which drops the stream of
 * the previous folder before the node is opened anew. The walk runs from ReadNextName through
 * GetNextEntry to GetNextRef, on a stream that is opened at the first read and kept in m_stream.
 * That stream belongs to one folder, so whatever points the node elsewhere must close it first.
 */
#include "Directory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Entry.h"
#include "File.h"
#include "PathUtils.h"

BDirectory::BDirectory() : m_stream(nullptr) {}

BDirectory::BDirectory(const entry_ref* ref) : m_stream(nullptr)
{
    SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry) : m_stream(nullptr)
{
    SetTo(entry);
}

BDirectory::BDirectory(const char* path) : m_stream(nullptr)
{
    SetTo(path);
}

BDirectory::BDirectory(const BDirectory* directory, const char* path) : m_stream(nullptr)
{
    SetTo(directory, path);
}

// The copy starts without a stream, so its walk begins at the first entry wherever the other one
// stands.
BDirectory::BDirectory(const BDirectory& other) : BNode(other), m_stream(nullptr) {}

BDirectory::~BDirectory()
{
    CloseStream();
}

// The null pointer makes a second call harmless and tells ReadNextName to open a fresh stream.
// closedir also closes the descriptor that the stream was made from.
void BDirectory::CloseStream()
{
    if (m_stream)
        closedir(m_stream);
    m_stream = nullptr;
}

status_t BDirectory::OpenDirectory(const BEntry& entry)
{
    CloseStream();
    // O_DIRECTORY makes the open fail for anything but a folder.
    return OpenEntry(entry, O_RDONLY | O_DIRECTORY);
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
    BEntry entry(ref, true);
    return OpenDirectory(entry);
}

status_t BDirectory::SetTo(const BEntry* entry)
{
    if (!entry || entry->InitCheck() != B_OK) {
        // Unset comes first and the error is stored after it, so that InitCheck reports this
        // error.
        Unset();
        return m_status = B_BAD_VALUE;
    }
    // The given entry may name a link. Its path is resolved again in an entry of our own, which
    // follows the link and leaves the caller's entry as it was.
    BEntry followed;
    status_t status = followed.SetToAbsolute(entry->FullPath(), true);
    if (status != B_OK) {
        Unset();
        return m_status = status;
    }
    return OpenDirectory(followed);
}

status_t BDirectory::SetTo(const char* path)
{
    BEntry entry(path, true);
    return OpenDirectory(entry);
}

status_t BDirectory::SetTo(const BDirectory* directory, const char* path)
{
    BEntry entry(directory, path, true);
    return OpenDirectory(entry);
}

void BDirectory::Unset()
{
    CloseStream();
    BNode::Unset();
}

status_t BDirectory::GetEntry(BEntry* entry) const
{
    if (!entry)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    return entry->SetTo(m_path.c_str());
}

bool BDirectory::IsRootDirectory() const
{
    return m_status == B_OK && m_path == "/";
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
    if (!path || !*path || !entry)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    status_t status = entry->SetTo(this, path, traverse);
    if (status != B_OK)
        return status;
    // SetTo also succeeds for a name that does not exist yet, hence this check. A link whose
    // target is missing is found without traverse, since the link itself exists, but not with it.
    if (!entry->Exists()) {
        entry->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    return B_OK;
}

// nodeFlags is a mask, so several kinds can be asked for at once. Whatever is neither a link nor a
// folder, a socket or a device for example, counts as B_FILE_NODE.
static bool matches_flavor(const BEntry& entry, int32 nodeFlags)
{
    struct stat info;
    if (entry.GetStat(&info) != B_OK)
        return false;
    int32 flavor = S_ISLNK(info.st_mode)   ? B_SYMLINK_NODE
                   : S_ISDIR(info.st_mode) ? B_DIRECTORY_NODE
                                           : B_FILE_NODE;
    return (flavor & nodeFlags) != 0;
}

bool BDirectory::Contains(const char* path, int32 nodeFlags) const
{
    if (!path || !*path || m_status != B_OK)
        return false;
    BEntry entry;
    if (entry.SetTo(this, path, false) != B_OK)
        return false;
    // An absolute path did not start from this folder, so the other overload has to compare the
    // paths.
    if (path[0] == '/')
        return Contains(&entry, nodeFlags);
    return matches_flavor(entry, nodeFlags);
}

bool BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
    if (!entry || entry->InitCheck() != B_OK || m_status != B_OK)
        return false;
    std::string full = entry->FullPath();
    // The closing slash keeps siblings out: for "/data" the prefix is "/data/", which "/data/x"
    // matches and "/database/x" does not. The root already ends in a slash and gets no second one.
    // A path no longer than the prefix has no name below the folder.
    std::string prefix = m_path == "/" ? "/" : m_path + "/";
    if (full.size() <= prefix.size() || full.compare(0, prefix.size(), prefix) != 0)
        return false;
    return matches_flavor(*entry, nodeFlags);
}

// The name handed out lies in the stream's own storage: use or copy it before the next read or
// before the stream is closed.
status_t BDirectory::ReadNextName(const char** name)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!m_stream) {
        // A stream on its own open file description, so that its position is
        // not shared with the node's descriptor or with copies.
        int fd = openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno_to_status(errno);
        m_stream = fdopendir(fd);
        if (!m_stream) {
            // The error is saved before close, which may change errno. After a failed fdopendir
            // the descriptor is still ours to close; after a successful one it belongs to the
            // stream.
            status_t status = errno_to_status(errno);
            close(fd);
            return status;
        }
    }
    while (true) {
        // readdir returns null both at the end and on an error and leaves errno alone at the end,
        // so only a cleared errno tells the two apart.
        errno = 0;
        struct dirent* item = readdir(m_stream);
        if (!item)
            return errno ? errno_to_status(errno) : B_ENTRY_NOT_FOUND;
        if (strcmp(item->d_name, ".") == 0 || strcmp(item->d_name, "..") == 0)
            continue;
        *name = item->d_name;
        return B_OK;
    }
}

// The stream has moved on even when the entry cannot be set, for example at a loop of links with
// traverse, so the next call continues with the following name.
status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
    if (!entry)
        return B_BAD_VALUE;
    const char* name = nullptr;
    status_t status = ReadNextName(&name);
    if (status != B_OK) {
        entry->Unset();
        return status;
    }
    return entry->SetToAbsolute(BPrivate::join_path(m_path, name), traverse);
}

status_t BDirectory::GetNextRef(entry_ref* ref)
{
    if (!ref)
        return B_BAD_VALUE;
    BEntry entry;
    // Links are not followed, so the reference names the link in this folder and not its target.
    status_t status = GetNextEntry(&entry, false);
    if (status != B_OK)
        return status;
    return entry.GetRef(ref);
}

status_t BDirectory::Rewind()
{
    if (m_status != B_OK)
        return B_NO_INIT;
    // Without a stream nothing has been read yet, and the first read starts at the beginning
    // anyway.
    if (m_stream)
        rewinddir(m_stream);
    return B_OK;
}

// Counts on a temporary stream with its own position, so a walk in progress is not disturbed.
// Errors share the return value with the count, so check for a negative result first.
int32 BDirectory::CountEntries() const
{
    if (m_status != B_OK)
        return B_NO_INIT;
    int fd = openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno_to_status(errno);
    DIR* stream = fdopendir(fd);
    if (!stream) {
        status_t status = errno_to_status(errno);
        close(fd);
        return status;
    }
    int32 count = 0;
    while (struct dirent* item = readdir(stream)) {
        if (strcmp(item->d_name, ".") != 0 && strcmp(item->d_name, "..") != 0)
            count++;
    }
    closedir(stream);
    return count;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
    if (!path || !*path)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    uint32 mode = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE;
    if (failIfExists)
        mode |= B_FAIL_IF_EXISTS;
    BFile created(this, path, mode);
    status_t status = created.InitCheck();
    if (status != B_OK)
        return status;
    // Assigned only after success, so on an error the caller's file stays as it was.
    if (file)
        *file = created;
    return B_OK;
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* directory)
{
    if (!path || !*path)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    // The entry needs an existing parent folder, so only the last part of the path is created:
    // "a/b" fails here when "a" is missing.
    BEntry entry(this, path, false);
    status_t status = entry.InitCheck();
    if (status != B_OK)
        return status;
    // mkdir itself refuses an existing name, a link included, so no check is needed beforehand.
    // The umask is taken off 0777.
    if (mkdir(entry.FullPath().c_str(), 0777) != 0)
        return errno_to_status(errno);
    // An error from here means that the new folder could not be opened; it has been created all
    // the same.
    if (directory)
        return directory->SetTo(&entry);
    return B_OK;
}

BDirectory& BDirectory::operator=(const BDirectory& other)
{
    // The stream still reads the old folder and has to go before the node changes. Assigning a
    // directory to itself keeps its walk position.
    if (this != &other) {
        CloseStream();
        BNode::operator=(other);
    }
    return *this;
}
