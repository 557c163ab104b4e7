/*
 * Loads a file's resource archive into memory and answers lookups from that copy. SetTo checks the
 * file, wraps its ReadAt as the reader that read_resource_archive expects, and keeps the resulting
 * index and bytes together in m_data. Lookups by id or name first become an index position through
 * FindIndex, and DataAt or GetResourceInfo turns that position into a pointer or a description. A
 * position of -1 stands for "absent" throughout, which also covers an object that holds no data.
 */
#include "Resources.h"

#include <cstdlib>
#include <cstring>

#include "File.h"
#include "ResourceArchive.h"

namespace BPrivate {

// Index and bytes belong together: the offsets in the index count from the first element of bytes,
// so neither may be changed without the other.
struct ResourceData
{
    std::vector<resource_index_entry> index;
    std::vector<uint8> bytes;
};

} // namespace BPrivate

BResources::BResources() : m_status(B_NO_INIT) {}

BResources::BResources(const BFile* file, bool clobber) : m_status(B_NO_INIT)
{
    SetTo(file, clobber);
}

// Defined here because the unique_ptr needs the complete ResourceData to delete it, and the header
// only declares that type.
BResources::~BResources() = default;

status_t BResources::SetTo(const BFile* file, bool clobber)
{
    // The old resources go first, so pointers obtained earlier become invalid even if this call
    // fails.
    Unset();
    if (!file || file->InitCheck() != B_OK)
        return m_status = B_BAD_VALUE;
    if (clobber)
        return m_status = B_UNSUPPORTED;
    if (!file->IsReadable())
        return m_status = B_NOT_ALLOWED;
    off_t size = 0;
    status_t status = file->GetSize(&size);
    if (status != B_OK)
        return m_status = status;

    // ReadAt is not const, yet reading at an offset leaves the file as it was.
    BFile* source = const_cast<BFile*>(file);
    // The reader is used only during the call below, so capturing the bare pointer keeps no hold
    // on the file afterwards.
    auto read = [source](uint64 offset, void* buffer, size_t length) {
        return source->ReadAt(static_cast<off_t>(offset), buffer, length);
    };
    auto data = std::make_unique<BPrivate::ResourceData>();
    status = BPrivate::read_resource_archive(read, static_cast<uint64>(size), &data->index,
                                             &data->bytes, nullptr);
    // A failed read is reported, as it says nothing about whether the file has resources.
    if (status == B_IO_ERROR)
        return m_status = status;
    // No archive, or a damaged one: the file simply has no resources.
    if (status != B_OK) {
        data->index.clear();
        data->bytes.clear();
    }
    // Stored only after loading has finished, so a failed SetTo leaves m_data null and lookups
    // find nothing.
    m_data = std::move(data);
    return m_status = B_OK;
}

void BResources::Unset()
{
    m_data.reset();
    m_status = B_NO_INIT;
}

status_t BResources::InitCheck() const
{
    return m_status;
}

int32 BResources::CountResources() const
{
    return m_data ? static_cast<int32>(m_data->index.size()) : 0;
}

// A linear search in archive order; when type and id occur twice, the first entry wins.
int32 BResources::FindIndex(type_code type, int32 id) const
{
    if (!m_data)
        return -1;
    for (size_t i = 0; i < m_data->index.size(); i++) {
        if (m_data->index[i].type == type && m_data->index[i].id == id)
            return static_cast<int32>(i);
    }
    return -1;
}

int32 BResources::FindIndex(type_code type, const char* name) const
{
    if (!m_data || !name)
        return -1;
    for (size_t i = 0; i < m_data->index.size(); i++) {
        // Compares the characters, not the pointers. A resource stored with an empty name is found
        // by "".
        if (m_data->index[i].type == type && m_data->index[i].name == name)
            return static_cast<int32>(i);
    }
    return -1;
}

const void* BResources::DataAt(int32 index, size_t* size) const
{
    // The index must come from FindIndex: a value of 0 or more proves that m_data exists and the
    // entry is in range. When the resource is absent, size is left untouched.
    if (index < 0)
        return nullptr;
    const BPrivate::resource_index_entry& entry = m_data->index[static_cast<size_t>(index)];
    if (size)
        *size = static_cast<size_t>(entry.size);
    // An empty resource still has an address, so that it can be told from
    // a missing one.
    return m_data->bytes.data() + entry.offset;
}

const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
    return DataAt(FindIndex(type, id), outSize);
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
    return DataAt(FindIndex(type, name), outSize);
}

static void* copy_resource(const void* data, size_t size)
{
    if (!data)
        return nullptr;
    // malloc(0) may return null, which would look like a missing resource, so an empty one gets a
    // single byte.
    void* copy = malloc(size > 0 ? size : 1);
    if (copy && size > 0)
        memcpy(copy, data, size);
    return copy;
}

void* BResources::FindResource(type_code type, int32 id, size_t* lengthFound)
{
    size_t size = 0;
    const void* data = LoadResource(type, id, &size);
    void* copy = copy_resource(data, size);
    // The length is written only on success, so a failed allocation and a missing resource both
    // leave it as it was.
    if (copy && lengthFound)
        *lengthFound = size;
    return copy;
}

void* BResources::FindResource(type_code type, const char* name, size_t* lengthFound)
{
    size_t size = 0;
    const void* data = LoadResource(type, name, &size);
    void* copy = copy_resource(data, size);
    if (copy && lengthFound)
        *lengthFound = size;
    return copy;
}

ssize_t BResources::ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length)
{
    // A negative offset has to be caught before the cast below, where it would become a huge
    // number and be answered with 0 instead of an error.
    if (offset < 0 || (!data && length > 0))
        return B_BAD_VALUE;
    size_t size = 0;
    const void* bytes = LoadResource(type, id, &size);
    if (!bytes)
        return B_ENTRY_NOT_FOUND;
    // An offset at or past the end reads nothing, and stopping here keeps the subtraction below
    // from wrapping.
    if (static_cast<uint64>(offset) >= size)
        return 0;
    // With a 10-byte resource, offset 8 and length 5, only 2 bytes are copied.
    size_t count = min_c(length, size - static_cast<size_t>(offset));
    memcpy(data, static_cast<const uint8*>(bytes) + offset, count);
    return static_cast<ssize_t>(count);
}

bool BResources::HasResource(type_code type, int32 id)
{
    return FindIndex(type, id) >= 0;
}

bool BResources::HasResource(type_code type, const char* name)
{
    return FindIndex(type, name) >= 0;
}

bool BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                                 const char** nameFound, size_t* lengthFound)
{
    // The overloads that pass on a FindIndex result rely on this check to turn -1 into false.
    if (!m_data || byIndex < 0 || byIndex >= CountResources())
        return false;
    const BPrivate::resource_index_entry& entry = m_data->index[static_cast<size_t>(byIndex)];
    if (typeFound)
        *typeFound = entry.type;
    if (idFound)
        *idFound = entry.id;
    // Points into the stored index, so the caller must not free it.
    if (nameFound)
        *nameFound = entry.name.c_str();
    if (lengthFound)
        *lengthFound = static_cast<size_t>(entry.size);
    return true;
}

bool BResources::GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
                                 const char** nameFound, size_t* lengthFound)
{
    if (!m_data || andIndex < 0)
        return false;
    int32 seen = 0;
    for (size_t i = 0; i < m_data->index.size(); i++) {
        if (m_data->index[i].type != byType)
            continue;
        // Counts only entries of the wanted type. For types A, B, A and andIndex 1, the first A is
        // compared as 0, B is skipped and the second A matches as 1.
        if (seen++ == andIndex)
            return GetResourceInfo(static_cast<int32>(i), nullptr, idFound, nameFound, lengthFound);
    }
    return false;
}

bool BResources::GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
                                 size_t* lengthFound)
{
    return GetResourceInfo(FindIndex(byType, andId), nullptr, nullptr, nameFound, lengthFound);
}

bool BResources::GetResourceInfo(type_code byType, const char* andName, int32* idFound,
                                 size_t* lengthFound)
{
    // The name is not returned because the caller supplied it; the id found is that of the first
    // entry with this type and name.
    return GetResourceInfo(FindIndex(byType, andName), nullptr, idFound, nullptr, lengthFound);
}
