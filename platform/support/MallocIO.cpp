/*
 * Keeps a growable heap buffer with a length, which readers see, and a capacity, which is what has
 * been allocated. WriteAt() sends growth through SetSize(), which rounds the capacity up to whole
 * blocks and zeroes the newly exposed bytes. ReadAt() and WriteAt() leave m_position alone; Seek()
 * moves it, even past the end, without growing the buffer.
 */
#include "MallocIO.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "private/StreamPositions.h"

using namespace BPrivate;

BMallocIO::BMallocIO() = default;

BMallocIO::~BMallocIO()
{
    free(m_data);
}

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
    return read_bytes_at(m_data, m_length, position, buffer, size);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (position < 0 || (!buffer && size > 0))
        return B_BAD_VALUE;
    if (size == 0)
        return 0;
    uint64 end = static_cast<uint64>(position) + size;
    if (end < size || end > static_cast<uint64>(SSIZE_MAX))
        return B_BAD_VALUE;
    if (end > m_length) {
        status_t status = SetSize(static_cast<off_t>(end));
        if (status != B_OK)
            return status;
    }
    memcpy(m_data + position, buffer, size);
    return static_cast<ssize_t>(size);
}

off_t BMallocIO::Seek(off_t position, uint32 seekMode)
{
    off_t target = seek_target(position, seekMode, m_position, static_cast<off_t>(m_length));
    if (target < 0)
        return target;
    m_position = target;
    return m_position;
}

off_t BMallocIO::Position() const
{
    return m_position;
}

status_t BMallocIO::SetSize(off_t size)
{
    if (size < 0 || static_cast<uint64>(size) > static_cast<uint64>(SSIZE_MAX))
        return B_BAD_VALUE;
    size_t newLength = static_cast<size_t>(size);
    if (newLength > m_capacity) {
        // With blocks of 256, a length of 300 needs 1 + 1 = 2 blocks, or 512 bytes; a length of
        // 512 needs exactly 2.
        size_t blocks = newLength / m_blockSize + (newLength % m_blockSize ? 1 : 0);
        if (blocks > SIZE_MAX / m_blockSize)
            return B_NO_MEMORY;
        size_t newCapacity = blocks * m_blockSize;
        char* grown = static_cast<char*>(realloc(m_data, newCapacity));
        // A failed realloc leaves the old block allocated, so m_data, the length and the capacity
        // still agree.
        if (!grown)
            return B_NO_MEMORY;
        m_data = grown;
        m_capacity = newCapacity;
    }
    // Shrinking keeps the old bytes and the capacity, so growing again has to clear them here, or
    // stale data would reappear.
    if (newLength > m_length)
        memset(m_data + m_length, 0, newLength - m_length);
    m_length = newLength;
    return B_OK;
}

status_t BMallocIO::GetSize(off_t* size) const
{
    if (!size)
        return B_BAD_VALUE;
    *size = static_cast<off_t>(m_length);
    return B_OK;
}

void BMallocIO::SetBlockSize(size_t blockSize)
{
    m_blockSize = blockSize > 0 ? blockSize : 1;
}
