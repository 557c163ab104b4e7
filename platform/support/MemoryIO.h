#pragma once

#include <DataIO.h>

// A stream over a caller's buffer of fixed capacity; the caller keeps the
// buffer alive. The stream's length starts at the whole buffer and can be cut
// with SetSize; writes never go past the buffer's capacity (a write that
// would is shortened). A stream made on a const buffer is read-only.
class BMemoryIO : public BPositionIO
{
public:
    BMemoryIO(void* buffer, size_t length);
    BMemoryIO(const void* buffer, size_t length);
    ~BMemoryIO() override;

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override;
    // Between 0 and the buffer's capacity; B_NOT_ALLOWED when read-only.
    status_t SetSize(off_t size) override;
    status_t GetSize(off_t* size) const override;

private:
    char* m_buffer;
    size_t m_length;
    size_t m_capacity;
    off_t m_position = 0;
    bool m_readOnly;
};
