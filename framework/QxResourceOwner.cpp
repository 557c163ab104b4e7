/*
 * Keeps a list of opened resource files and searches it in order under one lock. Files are only
 * ever appended and stay until the destructor, which is why pointers into their data can be handed
 * out after the lock is released.
 */
#include "QxResourceOwner.h"

#include <File.h>
#include <Message.h>
#include <Resources.h>

QxResourceOwner::QxResourceOwner(entry_ref* file) : m_lock("resource_lock")
{
    AddResourceFile(file);
}

QxResourceOwner::~QxResourceOwner()
{
    for (BResources* resources : m_files)
        delete resources;
}

void QxResourceOwner::AddResourceFile(entry_ref* file)
{
    if (!file)
        return;
    BFile handle(file, B_READ_ONLY);
    if (handle.InitCheck() != B_OK)
        return;
    // BResources works on its own copy of the file object, so the local handle may go at return.
    BResources* resources = new BResources(&handle);
    if (resources->InitCheck() != B_OK || resources->CountResources() == 0) {
        delete resources;
        return;
    }
    BAutolock lock(m_lock);
    m_files.push_back(resources);
}

int32 QxResourceOwner::CountResourceFiles()
{
    BAutolock lock(m_lock);
    return int32(m_files.size());
}

const void* QxResourceOwner::FindResource(const char* name, uint32 type, uint32* size)
{
    if (!name)
        return nullptr;
    BAutolock lock(m_lock);
    for (BResources* resources : m_files) {
        size_t length = 0;
        const void* data = resources->LoadResource(type, name, &length);
        if (data) {
            if (size)
                *size = uint32(length);
            return data;
        }
    }
    return nullptr;
}

BMessage* QxResourceOwner::FindArchivedObject(const char* name, uint32 type)
{
    BMessage* archive = new BMessage;
    uint32 size = 0;
    const void* data = FindResource(name, type, &size);
    // Emptied after a failed unflatten, so the caller gets no half-read message and never null.
    if (data && archive->Unflatten(static_cast<const char*>(data), ssize_t(size)) != B_OK)
        archive->MakeEmpty();
    return archive;
}
