/*
 * Keeps a place in the file system as a resolved folder and a leaf name, and looks up, renames or
 * removes what is there. The SetTo forms build an absolute path and hand it to SetToAbsolute,
 * which resolves it, follows links if asked and fills the three fields. No descriptor is held:
 * each operation joins folder and name again through FullPath and sees whatever has that name at
 * that moment. The other methods test m_status before they use the names, which are empty after a
 * failure. The root is held under the name ".".
 */
#include "Entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Directory.h"
#include "Path.h"
#include "PathUtils.h"

// Links followed before giving up, as the kernel does.
static const int kMaxLinks = 40;

BEntry::BEntry() : m_status(B_NO_INIT) {}

BEntry::BEntry(const BDirectory* directory, const char* path, bool traverse) : m_status(B_NO_INIT)
{
    SetTo(directory, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : m_status(B_NO_INIT)
{
    SetTo(ref, traverse);
}

BEntry::BEntry(const char* path, bool traverse) : m_status(B_NO_INIT)
{
    SetTo(path, traverse);
}

BEntry::BEntry(const BEntry& other)
    : BStatable(), m_folder(other.m_folder), m_name(other.m_name), m_status(other.m_status)
{
}

BEntry::~BEntry() = default;

// lstat looks at the name itself, so a link whose target is missing still exists.
bool BEntry::Exists() const
{
    struct stat info;
    return m_status == B_OK && lstat(FullPath().c_str(), &info) == 0;
}

// Works on local strings and stores them only when the whole chain of links is resolved. On an
// error the entry is cleared and keeps just the status, so its former place is lost.
status_t BEntry::SetToAbsolute(const std::string& absolute, bool traverse)
{
    std::string folder;
    std::string name;
    status_t status = BPrivate::resolve_entry_path(absolute, &folder, &name);
    for (int links = 0; status == B_OK && traverse; links++) {
        std::string full = BPrivate::join_path(folder, name);
        struct stat info;
        // A missing name ends the loop with B_OK, which is how an abstract entry comes about, also
        // at the end of a link whose target does not exist.
        if (lstat(full.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        // Tested only once another link has been found: 40 links are followed, and a 41st gives
        // B_LINK_LIMIT.
        if (links == kMaxLinks) {
            status = B_LINK_LIMIT;
            break;
        }
        char target[B_PATH_NAME_LENGTH];
        // readlink writes no terminating null, so one byte is kept free for it.
        ssize_t length = readlink(full.c_str(), target, sizeof(target) - 1);
        if (length < 0) {
            status = errno_to_status(errno);
            break;
        }
        target[length] = '\0';
        // A relative target counts from the folder of the link just read, not from where the chain
        // began: "../b/f" read from "/a/link" gives "/a/../b/f", which is then resolved to folder
        // "/b" and name "f".
        std::string next = target[0] == '/' ? std::string(target) : folder + "/" + target;
        status = BPrivate::resolve_entry_path(next, &folder, &name);
    }
    if (status != B_OK) {
        // Unset sets B_NO_INIT, so the real error has to be stored after it.
        Unset();
        return m_status = status;
    }
    m_folder = folder;
    m_name = name;
    return m_status = B_OK;
}

status_t BEntry::SetTo(const BDirectory* directory, const char* path, bool traverse)
{
    // An absolute path needs no directory, so a null or unset one is accepted here.
    if (path && path[0] == '/')
        return SetTo(path, traverse);
    if (!directory || directory->InitCheck() != B_OK) {
        Unset();
        return m_status = B_BAD_VALUE;
    }
    // With a null or empty path the entry becomes the directory itself.
    std::string absolute = directory->m_path;
    if (path && *path) {
        absolute += '/';
        absolute += path;
    }
    return SetToAbsolute(absolute, traverse);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
    if (!ref || !ref->name || !ref->directory_path) {
        // FIXME: a reference that carries only a device and an inode cannot
        // be resolved, since Linux cannot open a folder by its inode.
        Unset();
        return m_status = ref ? B_ENTRY_NOT_FOUND : B_BAD_VALUE;
    }
    // A -1 in either number means that the folder was not recorded; the path is then taken as it
    // stands.
    if (ref->device != -1 && ref->directory != -1) {
        // The folder at the recorded path must still be the recorded one;
        // otherwise it was moved and the path would name another file.
        struct stat info;
        if (stat(ref->directory_path, &info) != 0 ||
            BPrivate::fold_device(info.st_dev) != ref->device ||
            static_cast<int64>(info.st_ino) != ref->directory) {
            Unset();
            return m_status = B_ENTRY_NOT_FOUND;
        }
    }
    // A slash in the name would lead out of the folder that was just checked. Only the name "/" by
    // itself is let through.
    if (strchr(ref->name, '/') && strcmp(ref->name, "/") != 0) {
        Unset();
        return m_status = B_BAD_VALUE;
    }
    std::string absolute = BPrivate::join_path(ref->directory_path, ref->name);
    return SetToAbsolute(absolute, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
    std::string absolute;
    status_t status = BPrivate::make_absolute_path(path, &absolute);
    if (status != B_OK) {
        Unset();
        return m_status = status;
    }
    return SetToAbsolute(absolute, traverse);
}

void BEntry::Unset()
{
    m_folder.clear();
    m_name.clear();
    m_status = B_NO_INIT;
}

// Meaningful only while m_status is B_OK, so callers check that first.
std::string BEntry::FullPath() const
{
    return BPrivate::join_path(m_folder, m_name);
}

status_t BEntry::GetStat(struct stat* info) const
{
    if (!info)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    if (lstat(FullPath().c_str(), info) != 0)
        return errno_to_status(errno);
    return B_OK;
}

status_t BEntry::GetRef(entry_ref* ref) const
{
    if (!ref)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    struct stat info;
    // The folder is examined and not the entry, so an abstract entry has a reference too. SetTo
    // compares this device and inode later to notice a folder that was moved or replaced.
    if (stat(m_folder.c_str(), &info) != 0)
        return errno_to_status(errno);
    entry_ref result(BPrivate::fold_device(info.st_dev), static_cast<int64>(info.st_ino),
                     m_name.c_str());
    // The reference is built aside and handed over only when both strings could be stored, so ref
    // is unchanged on an error.
    if (result.set_directory_path(m_folder.c_str()) != B_OK || !result.name)
        return B_NO_MEMORY;
    *ref = result;
    return B_OK;
}

status_t BEntry::GetPath(BPath* path) const
{
    if (!path)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    // The held text is already absolute and resolved.
    return path->SetTo(FullPath().c_str());
}

status_t BEntry::GetParent(BEntry* entry) const
{
    if (!entry)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    // The root has no folder above it.
    if (m_name == ".")
        return B_ENTRY_NOT_FOUND;
    return entry->SetTo(m_folder.c_str());
}

status_t BEntry::GetParent(BDirectory* directory) const
{
    if (!directory)
        return B_BAD_VALUE;
    BEntry parent;
    status_t status = GetParent(&parent);
    if (status != B_OK)
        return status;
    return directory->SetTo(&parent);
}

status_t BEntry::GetName(char* buffer) const
{
    if (!buffer)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    const char* name = Name();
    // A longer name is cut to B_FILE_NAME_LENGTH - 1 bytes; the terminating null is always
    // written.
    snprintf(buffer, B_FILE_NAME_LENGTH, "%s", name);
    return B_OK;
}

const char* BEntry::Name() const
{
    if (m_status != B_OK)
        return nullptr;
    return m_name == "." ? "/" : m_name.c_str();
}

// With clobber, rename replaces the target in one step. Without it, RENAME_NOREPLACE lets the
// kernel refuse an existing target as part of the rename.
static status_t rename_entry(const std::string& from, const std::string& to, bool clobber)
{
    if (clobber) {
        if (rename(from.c_str(), to.c_str()) != 0)
            return errno_to_status(errno);
        return B_OK;
    }
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return B_OK;
    // EINVAL and ENOSYS say that the file system or the kernel does not know the flag, so the
    // plain way is tried. Any other error, such as EEXIST for a taken name, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno_to_status(errno);
    // The file system cannot refuse to replace in one step: check first.
    struct stat info;
    // lstat makes a link at the target count as taken even when it leads nowhere.
    if (lstat(to.c_str(), &info) == 0)
        return B_FILE_EXISTS;
    if (rename(from.c_str(), to.c_str()) != 0)
        return errno_to_status(errno);
    return B_OK;
}

status_t BEntry::Rename(const char* newName, bool clobber)
{
    if (!newName || !*newName)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    // A relative name starts at the entry's own folder: for "/home/a", "b" gives "/home/b" and
    // "sub/b" gives "/home/sub/b".
    std::string target = newName[0] == '/' ? std::string(newName) : m_folder + "/" + newName;
    BEntry destination;
    // The target is not traversed, so a link there is replaced itself and its file left alone. A
    // missing target folder fails here, before anything has moved.
    status_t status = destination.SetToAbsolute(target, false);
    if (status != B_OK)
        return status;
    // Renaming to the present place succeeds; without this test a call without clobber would find
    // the entry itself in the way.
    if (destination == *this)
        return B_OK;
    status = rename_entry(FullPath(), destination.FullPath(), clobber);
    if (status != B_OK)
        return status;
    *this = destination;
    return B_OK;
}

status_t BEntry::MoveTo(BDirectory* directory, const char* path, bool clobber)
{
    if (!directory || directory->InitCheck() != B_OK)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    std::string target;
    // Rename would take a relative path in the entry's old folder, so it is given a full one.
    // Moving "/a/x" to directory "/b" gives "/b/x" without a path and "/b/y" with the path "y".
    if (path && path[0] == '/')
        target = path;
    else
        target = directory->m_path + "/" + (path && *path ? std::string(path) : m_name);
    return Rename(target.c_str(), clobber);
}

status_t BEntry::Remove()
{
    if (m_status != B_OK)
        return B_NO_INIT;
    std::string full = FullPath();
    struct stat info;
    if (lstat(full.c_str(), &info) != 0)
        return errno_to_status(errno);
    // lstat reports a link to a folder as a link, so unlink takes the link and leaves the folder.
    // rmdir refuses a folder that still has entries.
    int result = S_ISDIR(info.st_mode) ? rmdir(full.c_str()) : unlink(full.c_str());
    if (result != 0)
        return errno_to_status(errno);
    return B_OK;
}

bool BEntry::operator==(const BEntry& other) const
{
    // Two entries that are not set are equal whatever their errors; a set one never equals an
    // unset one.
    if (m_status != B_OK || other.m_status != B_OK)
        return m_status != B_OK && other.m_status != B_OK;
    return m_folder == other.m_folder && m_name == other.m_name;
}

BEntry& BEntry::operator=(const BEntry& other)
{
    if (this != &other) {
        m_folder = other.m_folder;
        m_name = other.m_name;
        m_status = other.m_status;
    }
    return *this;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
    if (!path || !ref)
        return B_BAD_VALUE;
    BEntry entry(path, false);
    // The entry's own status goes back to the caller, who thus learns why the path failed and not
    // just B_NO_INIT from GetRef.
    if (entry.InitCheck() != B_OK)
        return entry.InitCheck();
    return entry.GetRef(ref);
}
