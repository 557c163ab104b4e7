// Reads arbitrary bytes as a file that may end in a resource archive, the
// way BResources reads an executable or add-on.
#include <cstring>

#include <ResourceArchive.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto read = [data, size](uint64 offset, void* buffer, size_t length) -> ssize_t {
        if (offset >= size)
            return 0;
        size_t count = length < size - offset ? length : static_cast<size_t>(size - offset);
        memcpy(buffer, data + offset, count);
        return static_cast<ssize_t>(count);
    };
    std::vector<BPrivate::resource_index_entry> index;
    std::vector<uint8> bytes;
    uint64 offset = 0;
    if (BPrivate::read_resource_archive(read, size, &index, &bytes, &offset) != B_OK)
        return 0;
    // Every entry the reader accepts lies inside what it read.
    uint64 sum = 0;
    for (const BPrivate::resource_index_entry& entry : index) {
        if (entry.size > 0)
            sum += bytes.at(static_cast<size_t>(entry.offset + entry.size - 1));
        sum += entry.name.size();
    }
    return sum == 0xffffffffffffffffull ? 1 : 0;
}
