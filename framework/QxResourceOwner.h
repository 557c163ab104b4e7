#pragma once

#include <vector>

#include <EntryRef.h>
#include <Locker.h>
#include <SupportDefs.h>

class BMessage;
class BResources;

// The resources stored in the files of an owner (its executable or add-on
// file, and any added later): raw resources by type and name, and archived
// objects (flattened messages) such as whole window layouts. Lookups try the
// files in the order they were added, so the first file added wins.
//
// Any thread may look up; the data returned by FindResource stays valid as
// long as the owner.
class QxResourceOwner
{
public:
    // A null file adds none.
    explicit QxResourceOwner(entry_ref* file = nullptr);
    virtual ~QxResourceOwner();

    // Opens the file read-only and keeps its resources; a null ref, a file
    // that cannot be opened or one without resources is skipped.
    void AddResourceFile(entry_ref* file);
    int32 CountResourceFiles();

    // The data of the first file holding a resource of that type and name
    // (its size in *size when size is not null), or null.
    const void* FindResource(const char* name, uint32 type, uint32* size = nullptr);
    // A new message the caller owns: the resource unflattened, or an empty
    // message when no file has it (or it is not a message).
    BMessage* FindArchivedObject(const char* name, uint32 type = 'ARCV');

private:
    QxResourceOwner(const QxResourceOwner&) = delete;
    QxResourceOwner& operator=(const QxResourceOwner&) = delete;

    std::vector<BResources*> m_files;
    BLocker m_lock;
};
