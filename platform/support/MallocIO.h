#pragma once

#include <DataIO.h>

// A stream over a buffer it allocates and grows itself. Writing past the end
// grows the buffer, and any gap before the written bytes reads as zeros.
class BMallocIO : public BPositionIO
{
public:
    BMallocIO();
    ~BMallocIO() override;

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override;
    status_t SetSize(off_t size) override;
    status_t GetSize(off_t* size) const override;

    // The buffer grows in multiples of the block size (at least 1).
    void SetBlockSize(size_t blockSize);
    // The bytes written so far; valid until the next write or SetSize.
    const void* Buffer() const { return m_data; }
    size_t BufferLength() const { return m_length; }

private:
    char* m_data = nullptr;
    size_t m_length = 0;
    size_t m_capacity = 0;
    size_t m_blockSize = 256;
    off_t m_position = 0;
};
