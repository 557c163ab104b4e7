/*
 * Reads and writes a buffer supplied by the caller, bounded by two sizes: m_length is where
 * reading stops, m_capacity is where writing stops. They start equal; SetSize() moves the length
 * within the capacity, and a write past the length extends it. ReadAt() and WriteAt() take an
 * explicit position and leave m_position unchanged, while Seek() sets it.
 */
#include "MemoryIO.h"

#include <cstring>

#include "private/StreamPositions.h"

using namespace BPrivate;

BMemoryIO::BMemoryIO(void* buffer, size_t length)
    : m_buffer(static_cast<char*>(buffer)), m_length(length), m_capacity(length), m_readOnly(false)
{
}

// The const is cast away so that both constructors can fill the same member; m_readOnly then makes
// WriteAt() and SetSize() refuse before they change anything.
BMemoryIO::BMemoryIO(const void* buffer, size_t length)
    : m_buffer(const_cast<char*>(static_cast<const char*>(buffer))), m_length(length),
      m_capacity(length), m_readOnly(true)
{
}

BMemoryIO::~BMemoryIO() = default;

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
    return read_bytes_at(m_buffer, m_length, position, buffer, size);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (m_readOnly)
        return B_NOT_ALLOWED;
    if (position < 0 || (!buffer && size > 0))
        return B_BAD_VALUE;
    if (static_cast<uint64>(position) >= m_capacity)
        return 0;
    size_t room = m_capacity - static_cast<size_t>(position);
    // With capacity 10, position 8 and size 5, room is 2, so two bytes are written and 2 is
    // returned.
    size_t count = size < room ? size : room;
    memcpy(m_buffer + position, buffer, count);
    if (static_cast<size_t>(position) + count > m_length)
        m_length = static_cast<size_t>(position) + count;
    return static_cast<ssize_t>(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode)
{
    off_t target = seek_target(position, seekMode, m_position, static_cast<off_t>(m_length));
    if (target < 0)
        return target;
    m_position = target;
    return m_position;
}

off_t BMemoryIO::Position() const
{
    return m_position;
}

status_t BMemoryIO::SetSize(off_t size)
{
    if (m_readOnly)
        return B_NOT_ALLOWED;
    if (size < 0 || static_cast<uint64>(size) > m_capacity)
        return B_BAD_VALUE;
    m_length = static_cast<size_t>(size);
    return B_OK;
}

status_t BMemoryIO::GetSize(off_t* size) const
{
    if (!size)
        return B_BAD_VALUE;
    *size = static_cast<off_t>(m_length);
    return B_OK;
}
