/*
 * Holds the position arithmetic and the bounded copying that the in-memory streams share, with bad
 * arguments reported as a status in place of a position or count.
 */
#include "StreamPositions.h"

#include <cstdio>
#include <cstring>

namespace BPrivate {

off_t seek_target(off_t position, uint32 seekMode, off_t current, off_t end)
{
    off_t base;
    switch (seekMode) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = current;
        break;
    case SEEK_END:
        base = end;
        break;
    default:
        return B_BAD_VALUE;
    }
    off_t target = base + position;
    if (target < 0)
        return B_BAD_VALUE;
    return target;
}

ssize_t read_bytes_at(const char* bytes, size_t length, off_t position, void* buffer, size_t size)
{
    if (position < 0 || (!buffer && size > 0))
        return B_BAD_VALUE;
    // This test also keeps the subtraction below from wrapping, and it returns before the copy
    // when length is 0, when bytes may be null.
    if (static_cast<uint64>(position) >= length)
        return 0;
    size_t available = length - static_cast<size_t>(position);
    size_t count = size < available ? size : available;
    memcpy(buffer, bytes + position, count);
    return static_cast<ssize_t>(count);
}

} // namespace BPrivate
