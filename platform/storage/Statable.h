#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <SupportDefs.h>

// Something with a stat record: an entry (the entry itself, links not
// followed) or a node (the node, links followed).
class BStatable
{
public:
    virtual ~BStatable();

    virtual status_t GetStat(struct stat* info) const = 0;

    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

    status_t GetSize(off_t* size) const;
    status_t GetModificationTime(time_t* time) const;
    status_t GetPermissions(mode_t* permissions) const;
};
