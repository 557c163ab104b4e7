#include "AtomicWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Entry.h"
#include "File.h"
#include "NodeInfo.h"
#include "Path.h"
#include "StoragePrivate.h"

static std::atomic<int> s_failingStep{BPrivate::ATOMIC_WRITE_NO_FAILURE};
static std::atomic<status_t> s_failure{B_OK};

namespace BPrivate {

void set_atomic_write_failure(atomic_write_step step, status_t error)
{
    s_failure = error;
    s_failingStep = step;
}

} // namespace BPrivate

static bool injected(BPrivate::atomic_write_step step, status_t* status)
{
    if (s_failingStep != step)
        return false;
    *status = s_failure;
    return true;
}

static status_t write_all(int fd, const uint8* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno_to_status(errno);
        }
        if (written == 0)
            return B_DEVICE_FULL;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return B_OK;
}

// A new file beside the target with a name no one else uses. It is created
// 0666 so that the umask applies, as for any new file.
static int create_new_file(const std::string& folder, const char* leaf, std::string* name)
{
    // Room for the dot and the suffix within a file name's 255 bytes.
    std::string stem = std::string(leaf).substr(0, 200);
    for (int attempt = 0; attempt < 100; attempt++) {
        uint64 random = 0;
        if (getrandom(&random, sizeof(random), 0) != sizeof(random))
            random = static_cast<uint64>(getpid()) << 32 ^ static_cast<uint64>(attempt);
        char suffix[24];
        snprintf(suffix, sizeof(suffix), ".%012llx",
                 static_cast<unsigned long long>(random & 0xffffffffffffull));
        *name = folder + (folder == "/" ? "" : "/") + "." + stem + suffix;
        int fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes, syncs and types the new file; the caller renames or removes it.
static status_t fill_new_file(int fd, const std::string& temporary, const uint8* data, size_t size,
                              const char* mimeType, const struct stat* old)
{
    status_t status = B_OK;
    if (injected(BPrivate::ATOMIC_WRITE_DATA, &status)) {
        write_all(fd, data, size / 2);
        return status;
    }
    status = write_all(fd, data, size);
    if (status != B_OK)
        return status;

    if (old) {
        fchmod(fd, old->st_mode & 07777);
        // Keeps a file rewritten by an administrator owned by its user; for
        // anyone else this fails harmlessly.
        int ignored = fchown(fd, old->st_uid, old->st_gid);
        (void)ignored;
    }

    if (injected(BPrivate::ATOMIC_WRITE_SYNC, &status))
        return status;
    if (fsync(fd) != 0)
        return errno_to_status(errno);

    if (mimeType) {
        if (injected(BPrivate::ATOMIC_WRITE_TYPE, &status))
            return status;
        BNode node(temporary.c_str());
        BNodeInfo info(&node);
        status = info.SetType(mimeType);
        // Without extended attributes the type is found from the content.
        if (status != B_OK && status != B_UNSUPPORTED)
            return status;
    }
    return B_OK;
}

status_t write_file_atomically(const char* path, const void* data, size_t size,
                               const char* mimeType)
{
    if (!path || !*path || (!data && size > 0))
        return B_BAD_VALUE;
    // The target itself, past any links, so a link is kept and its file
    // replaced.
    BEntry entry(path, true);
    BPath target;
    status_t status = entry.InitCheck();
    if (status == B_OK)
        status = entry.GetPath(&target);
    if (status != B_OK)
        return status;
    BPath folder;
    status = target.GetParent(&folder);
    if (status != B_OK)
        return status;

    struct stat old;
    bool exists = stat(target.Path(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return B_IS_A_DIRECTORY;

    if (injected(BPrivate::ATOMIC_WRITE_CREATE, &status))
        return status;
    std::string temporary;
    int fd = create_new_file(folder.Path(), target.Leaf(), &temporary);
    if (fd < 0)
        return errno_to_status(errno);

    status = fill_new_file(fd, temporary, static_cast<const uint8*>(data), size, mimeType,
                           exists ? &old : nullptr);
    if (close(fd) != 0 && status == B_OK)
        status = errno_to_status(errno);
    if (status == B_OK && injected(BPrivate::ATOMIC_WRITE_RENAME, &status)) {
        // status holds the injected error.
    } else if (status == B_OK && rename(temporary.c_str(), target.Path()) != 0) {
        status = errno_to_status(errno);
    }
    if (status != B_OK) {
        unlink(temporary.c_str());
        return status;
    }

    // The rename itself reaches the disk when the folder is synced.
    int folderFd = open(folder.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return B_OK;
}
