#include "document/RecoveryFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>
#include <QxDocument.h>

namespace {

const std::string kRecoverySuffix = ".tovo-recovery";
const std::string kLockSuffix = ".lock";

std::string lock_path_of(const std::string& path)
{
    return path.substr(0, path.size() - kRecoverySuffix.size()) + kLockSuffix;
}

// The lock file opened and locked without waiting; -1 when another process
// holds it (or it cannot be made).
int take_lock(const std::string& lockPath)
{
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return -1;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return -1;
    }
    return lock;
}

} // namespace

RecoveryFile::RecoveryFile(std::string path, std::string lockPath, int lock)
    : m_path(std::move(path)), m_lock_path(std::move(lockPath)), m_lock(lock)
{
}

RecoveryFile::~RecoveryFile()
{
    if (m_lock >= 0)
        close(m_lock);
}

std::string RecoveryFile::Folder()
{
    BPath folder;
    if (find_directory(B_USER_STATE_DIRECTORY, &folder, true) != B_OK || folder.Path() == nullptr)
        return std::string();
    return folder.Path();
}

std::unique_ptr<RecoveryFile> RecoveryFile::Create(const std::string& folder)
{
    if (folder.empty())
        return nullptr;
    static std::atomic<uint32> serial{0};
    // Time first, so that the oldest files sort first; the process and a
    // serial keep names apart, and a name whose lock file exists already
    // (another copy of this code in the process, a clock set back) is
    // passed over.
    for (int32 attempt = 0; attempt < 100; attempt++) {
        char id[96];
        std::snprintf(id, sizeof id, "%012lld-%d-%u", (long long)std::time(nullptr), (int)getpid(),
                      (unsigned)serial++);
        std::string path = folder + "/" + id + kRecoverySuffix;
        std::string lockPath = lock_path_of(path);
        int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (lock < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
            close(lock);
            continue;
        }
        return std::unique_ptr<RecoveryFile>(new RecoveryFile(path, lockPath, lock));
    }
    return nullptr;
}

std::vector<std::unique_ptr<RecoveryFile>> RecoveryFile::TakeOrphans(const std::string& folder)
{
    std::vector<std::string> paths;
    std::vector<std::string> locks;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string path = entry.path().string();
        if (!entry.is_regular_file(error))
            continue;
        if (path.ends_with(kRecoverySuffix))
            paths.push_back(path);
        else if (path.ends_with(kLockSuffix))
            locks.push_back(path);
    }
    // The lock of a run that ended before it wrote anything is not needed.
    for (const std::string& lockPath : locks) {
        std::string path =
            lockPath.substr(0, lockPath.size() - kLockSuffix.size()) + kRecoverySuffix;
        if (std::filesystem::exists(path, error))
            continue;
        int lock = take_lock(lockPath);
        if (lock >= 0) {
            std::filesystem::remove(lockPath, error);
            close(lock);
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::unique_ptr<RecoveryFile>> orphans;
    for (const std::string& path : paths) {
        std::string lockPath = lock_path_of(path);
        int lock = take_lock(lockPath);
        if (lock >= 0)
            orphans.push_back(
                std::unique_ptr<RecoveryFile>(new RecoveryFile(path, lockPath, lock)));
    }
    return orphans;
}

bool RecoveryFile::Exists() const
{
    std::error_code error;
    return std::filesystem::exists(m_path, error);
}

bool RecoveryFile::Read(BMessage* document) const
{
    std::ifstream file(m_path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof())
        return false;
    return !bytes.empty() && document->Unflatten(bytes.data(), ssize_t(bytes.size())) == B_OK &&
           document->what == QX_DOCUMENT_WHAT;
}

void RecoveryFile::Remove()
{
    std::error_code error;
    std::filesystem::remove(m_path, error);
    // The lock file goes too, while still held: a process that opens it now
    // locks a file nobody will look for.
    std::filesystem::remove(m_lock_path, error);
}
