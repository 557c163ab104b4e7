#pragma once

#include <memory>

#include <StorageDefs.h>

class BFile;

namespace BPrivate {
struct ResourceData;
}

// The resources of an executable or add-on file: typed byte blocks, each
// with an id and a name, that the build appended to the file (see
// ResourceArchive.h). SetTo reads the whole archive at once, so the file may
// be closed afterwards. A file without an archive, or with a damaged one,
// opens with no resources. Resources are read-only here; the build tool
// writes them. Not thread-safe: one thread uses an object at a time.
class BResources
{
public:
    BResources();
    // clobber (erasing the file's resources) is not supported.
    explicit BResources(const BFile* file, bool clobber = false);
    ~BResources();

    status_t SetTo(const BFile* file, bool clobber = false);
    void Unset();
    status_t InitCheck() const;

    int32 CountResources() const;

    // The bytes, owned by this object and valid until Unset or destruction;
    // null when absent.
    const void* LoadResource(type_code type, int32 id, size_t* outSize);
    const void* LoadResource(type_code type, const char* name, size_t* outSize);

    // A malloc()ed copy that the caller frees; null when absent.
    void* FindResource(type_code type, int32 id, size_t* lengthFound);
    void* FindResource(type_code type, const char* name, size_t* lengthFound);

    // Copies up to length bytes from offset of a resource; returns the bytes
    // copied, or B_ENTRY_NOT_FOUND.
    ssize_t ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length);

    bool HasResource(type_code type, int32 id);
    bool HasResource(type_code type, const char* name);

    // Walks the resources in archive order; names stay valid until Unset.
    bool GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                         const char** nameFound, size_t* lengthFound);
    // The andIndex-th resource of the type.
    bool GetResourceInfo(type_code byType, int32 andIndex, int32* idFound, const char** nameFound,
                         size_t* lengthFound);
    bool GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
                         size_t* lengthFound);
    bool GetResourceInfo(type_code byType, const char* andName, int32* idFound,
                         size_t* lengthFound);

private:
    BResources(const BResources&) = delete;
    BResources& operator=(const BResources&) = delete;

    int32 FindIndex(type_code type, int32 id) const;
    int32 FindIndex(type_code type, const char* name) const;
    const void* DataAt(int32 index, size_t* size) const;

    std::unique_ptr<BPrivate::ResourceData> m_data;
    status_t m_status;
};
