/*
 * Derives kind, size, time and permissions from the stat record that a subclass fills in through
 * GetStat. The kind tests turn a failed GetStat into false, so false does not prove that something
 * of another kind exists. The getters pass the status on and write their result only on success.
 */
#include "Statable.h"

BStatable::~BStatable() = default;

bool BStatable::IsFile() const
{
    struct stat info;
    return GetStat(&info) == B_OK && S_ISREG(info.st_mode);
}

bool BStatable::IsDirectory() const
{
    struct stat info;
    return GetStat(&info) == B_OK && S_ISDIR(info.st_mode);
}

bool BStatable::IsSymLink() const
{
    struct stat info;
    return GetStat(&info) == B_OK && S_ISLNK(info.st_mode);
}

status_t BStatable::GetSize(off_t* size) const
{
    if (!size)
        return B_BAD_VALUE;
    struct stat info;
    status_t status = GetStat(&info);
    if (status == B_OK)
        *size = info.st_size;
    return status;
}

status_t BStatable::GetModificationTime(time_t* time) const
{
    if (!time)
        return B_BAD_VALUE;
    struct stat info;
    status_t status = GetStat(&info);
    if (status == B_OK)
        *time = info.st_mtime;
    return status;
}

status_t BStatable::GetPermissions(mode_t* permissions) const
{
    if (!permissions)
        return B_BAD_VALUE;
    struct stat info;
    status_t status = GetStat(&info);
    // The mask drops the bits for the kind of file: a mode of 0100640 gives 0640.
    if (status == B_OK)
        *permissions = info.st_mode & 07777;
    return status;
}
