#pragma once

#include <functional>
#include <string>
#include <vector>

#include <SupportDefs.h>

// The resource archive that the build appends to an executable or add-on
// file. Every number is little-endian. From the archive's first byte (its
// offset A in the file):
//
//   header   16 bytes   "TRSC", uint32 version (1), uint32 count, uint32 zero
//   index    count x 32 uint32 type, int32 id, uint32 name offset,
//                       uint32 name length, uint64 data offset, uint64 size
//   names, then data    (offsets relative to A; data 8-byte aligned)
//   trailer  24 bytes   uint64 A, uint64 bytes from A to the trailer,
//                       "TOVO-RES"; the trailer ends the file
//
// Names are stored without a terminating NUL and are shorter than 256 bytes.
// A file whose last 24 bytes are not such a trailer has no archive.
namespace BPrivate {

static const size_t kResourceHeaderSize = 16;
static const size_t kResourceIndexEntrySize = 32;
static const size_t kResourceTrailerSize = 24;
static const size_t kResourceNameLimit = 256;

struct resource_item
{
    type_code type;
    int32 id;
    std::string name;
    std::vector<uint8> data;
};

struct resource_index_entry
{
    type_code type;
    int32 id;
    std::string name;
    // Where the bytes lie inside the archive.
    uint64 offset;
    uint64 size;
};

// Reads size bytes at offset of the file; returns the count read or an error.
typedef std::function<ssize_t(uint64 offset, void* buffer, size_t size)> resource_reader;

// Finds the archive at the end of a file of fileSize bytes and checks every
// offset and length against the file. B_ENTRY_NOT_FOUND when there is no
// trailer, B_BAD_DATA when the archive is damaged; on success bytes holds the
// archive from its header to its trailer.
status_t read_resource_archive(const resource_reader& read, uint64 fileSize,
                               std::vector<resource_index_entry>* index, std::vector<uint8>* bytes,
                               uint64* archiveOffset);

// The archive of the items, to be appended at archiveOffset of a file.
std::vector<uint8> build_resource_archive(const std::vector<resource_item>& items,
                                          uint64 archiveOffset);

} // namespace BPrivate
