/*
 * Reads and writes the block of resources that sits at the end of a file. Reading works backwards:
 * the trailer gives the archive's place and size, the whole archive is loaded in one piece, and
 * then each index record is checked before the results are handed over. Building works forwards,
 * first fixing the offsets of names and data and then writing the bytes in that same order. The
 * two directions share the size constants and the little-endian helpers, so a change to the layout
 * has to be made in both.
 */
#include "ResourceArchive.h"

#include <cstring>

namespace BPrivate {

static const char kHeaderMagic[4] = {'T', 'R', 'S', 'C'};
static const char kTrailerSignature[8] = {'T', 'O', 'V', 'O', '-', 'R', 'E', 'S'};
static const uint32 kVersion = 1;
// An archive holds icons and window layouts; anything this large is damage.
static const uint64 kArchiveLimit = 256ull << 20;

// Assembling single bytes makes the result independent of the host's byte order and of the
// pointer's alignment. The casts come before the shifts so that a top byte of 0x80 or more does
// not shift into the sign bit of an int.
static uint32 get32(const uint8* bytes)
{
    return static_cast<uint32>(bytes[0]) | static_cast<uint32>(bytes[1]) << 8 |
           static_cast<uint32>(bytes[2]) << 16 | static_cast<uint32>(bytes[3]) << 24;
}

static uint64 get64(const uint8* bytes)
{
    return static_cast<uint64>(get32(bytes)) | static_cast<uint64>(get32(bytes + 4)) << 32;
}

static void put32(std::vector<uint8>* out, uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(static_cast<uint8>(value >> shift));
}

static void put64(std::vector<uint8>* out, uint64 value)
{
    // The low half goes first, matching get64.
    put32(out, static_cast<uint32>(value));
    put32(out, static_cast<uint32>(value >> 32));
}

// Appends with resize and memcpy; GCC 12 misjudges vector::insert of small
// arrays and warns falsely.
static void put_bytes(std::vector<uint8>* out, const void* bytes, size_t size)
{
    if (size == 0)
        return;
    size_t at = out->size();
    out->resize(at + size);
    memcpy(out->data() + at, bytes, size);
}

// The reader may return fewer bytes than asked, so the loop continues from where it stopped. Zero,
// meaning the file ended early, counts as failure just like a negative error.
static bool read_exactly(const resource_reader& read, uint64 offset, void* buffer, size_t size)
{
    uint8* out = static_cast<uint8*>(buffer);
    while (size > 0) {
        ssize_t result = read(offset, out, size);
        if (result <= 0)
            return false;
        out += result;
        offset += static_cast<uint64>(result);
        size -= static_cast<size_t>(result);
    }
    return true;
}

// start + length lies within limit, without overflow.
static bool within(uint64 start, uint64 length, uint64 limit)
{
    // Comparing against limit - start avoids the sum start + length, which could wrap around. With
    // start 60, length 10 and limit 64, 10 exceeds 4 and the range is refused.
    return start <= limit && length <= limit - start;
}

status_t read_resource_archive(const resource_reader& read, uint64 fileSize,
                               std::vector<resource_index_entry>* index, std::vector<uint8>* bytes,
                               uint64* archiveOffset)
{
    index->clear();
    bytes->clear();
    if (fileSize < kResourceTrailerSize)
        return B_ENTRY_NOT_FOUND;
    uint8 trailer[kResourceTrailerSize];
    if (!read_exactly(read, fileSize - kResourceTrailerSize, trailer, sizeof(trailer)))
        return B_IO_ERROR;
    // The signature follows the two 64-bit numbers, hence offset 16. A mismatch means an ordinary
    // file, not a damaged archive.
    if (memcmp(trailer + 16, kTrailerSignature, sizeof(kTrailerSignature)) != 0)
        return B_ENTRY_NOT_FOUND;

    uint64 start = get64(trailer);
    uint64 size = get64(trailer + 8);
    uint64 end = fileSize - kResourceTrailerSize;
    // start > end is tested first so that end - start cannot wrap. The archive must fill the space
    // up to the trailer exactly, and its size is bounded here before it decides an allocation.
    if (start > end || size != end - start || size < kResourceHeaderSize || size > kArchiveLimit)
        return B_BAD_DATA;

    std::vector<uint8> archive(static_cast<size_t>(size));
    if (!read_exactly(read, start, archive.data(), archive.size()))
        return B_IO_ERROR;
    if (memcmp(archive.data(), kHeaderMagic, sizeof(kHeaderMagic)) != 0 ||
        get32(archive.data() + 4) != kVersion)
        return B_BAD_DATA;
    uint64 count = get32(archive.data() + 8);
    // Bounds the reserve below and keeps the records inside the buffer. An archive of 80 bytes has
    // room for (80 - 16) / 32 = 2 records, so a count of 3 is refused.
    if (count > (size - kResourceHeaderSize) / kResourceIndexEntrySize)
        return B_BAD_DATA;

    // Entries are gathered locally, so one bad record leaves the caller's index and bytes empty
    // instead of half filled.
    std::vector<resource_index_entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (uint64 i = 0; i < count; i++) {
        const uint8* record = archive.data() + kResourceHeaderSize + i * kResourceIndexEntrySize;
        resource_index_entry entry;
        entry.type = get32(record);
        entry.id = static_cast<int32>(get32(record + 4));
        uint64 nameOffset = get32(record + 8);
        uint64 nameLength = get32(record + 12);
        entry.offset = get64(record + 16);
        entry.size = get64(record + 24);
        // Offsets are relative to the archive's start, so both ranges are checked against its
        // size, not the file's. An empty block may begin exactly at the end.
        if (nameLength >= kResourceNameLimit || !within(nameOffset, nameLength, size) ||
            !within(entry.offset, entry.size, size))
            return B_BAD_DATA;
        const char* name = reinterpret_cast<const char*>(archive.data() + nameOffset);
        // A name with an embedded NUL would appear cut short to callers that receive it as a C
        // string.
        if (memchr(name, '\0', static_cast<size_t>(nameLength)))
            return B_BAD_DATA;
        entry.name.assign(name, static_cast<size_t>(nameLength));
        entries.push_back(std::move(entry));
    }
    *index = std::move(entries);
    *bytes = std::move(archive);
    if (archiveOffset)
        *archiveOffset = start;
    return B_OK;
}

std::vector<uint8> build_resource_archive(const std::vector<resource_item>& items,
                                          uint64 archiveOffset)
{
    // For one item with a 4-byte name and 10 bytes of data, the name starts at 16 + 32 = 48 and
    // ends at 52, the data starts at 56, and the archive is 66 bytes long, or 90 with the trailer.
    uint64 namesStart = kResourceHeaderSize + items.size() * kResourceIndexEntrySize;
    std::vector<uint64> nameOffsets;
    uint64 position = namesStart;
    for (const resource_item& item : items) {
        nameOffsets.push_back(position);
        position += item.name.size();
    }
    std::vector<uint64> dataOffsets;
    for (const resource_item& item : items) {
        // Rounds up to a multiple of 8: 52 becomes 56, and 56 stays. The end of the last block is
        // not rounded.
        position = (position + 7) & ~static_cast<uint64>(7);
        dataOffsets.push_back(position);
        position += item.data.size();
    }
    uint64 archiveSize = position;

    std::vector<uint8> out;
    out.reserve(static_cast<size_t>(archiveSize + kResourceTrailerSize));
    put_bytes(&out, kHeaderMagic, sizeof(kHeaderMagic));
    put32(&out, kVersion);
    put32(&out, static_cast<uint32>(items.size()));
    put32(&out, 0);
    // Records follow the order of items, which the loops for names and data must share for the
    // offsets to match.
    for (size_t i = 0; i < items.size(); i++) {
        put32(&out, items[i].type);
        put32(&out, static_cast<uint32>(items[i].id));
        put32(&out, static_cast<uint32>(nameOffsets[i]));
        put32(&out, static_cast<uint32>(items[i].name.size()));
        put64(&out, dataOffsets[i]);
        put64(&out, items[i].data.size());
    }
    for (const resource_item& item : items)
        put_bytes(&out, item.name.data(), item.name.size());
    for (size_t i = 0; i < items.size(); i++) {
        // Growing to the planned offset fills the alignment gap with zeros.
        out.resize(static_cast<size_t>(dataOffsets[i]), 0);
        put_bytes(&out, items[i].data.data(), items[i].data.size());
    }
    // Only the trailer holds a position in the file; the index offsets stay the same wherever the
    // archive is appended.
    put64(&out, archiveOffset);
    put64(&out, archiveSize);
    put_bytes(&out, kTrailerSignature, sizeof(kTrailerSignature));
    return out;
}

} // namespace BPrivate
