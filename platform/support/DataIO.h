#pragma once

#include <sys/types.h>

#include <SupportDefs.h>

// Byte streams. A BDataIO reads and writes in sequence; a BPositionIO also
// reads and writes at any offset and keeps a current position that Read and
// Write advance. Read returns the number of bytes read (0 at the end) or a
// negative error; Write the number written or a negative error. Streams are
// not thread-safe: one thread uses a stream at a time.
class BDataIO
{
public:
    BDataIO();
    virtual ~BDataIO();

    // The defaults report B_UNSUPPORTED, for streams that only go one way.
    virtual ssize_t Read(void* buffer, size_t size);
    virtual ssize_t Write(const void* buffer, size_t size);
    virtual status_t Flush();

    // Loop over Read/Write until every byte has moved. A stream that ends
    // first gives B_PARTIAL_READ / B_PARTIAL_WRITE; *moved (when given)
    // receives the bytes that did move either way.
    status_t ReadExactly(void* buffer, size_t size, size_t* bytesRead = nullptr);
    status_t WriteExactly(const void* buffer, size_t size, size_t* bytesWritten = nullptr);

private:
    BDataIO(const BDataIO&) = delete;
    BDataIO& operator=(const BDataIO&) = delete;
};

class BPositionIO : public BDataIO
{
public:
    BPositionIO();
    ~BPositionIO() override;

    // Read and Write go through ReadAt/WriteAt at Position() and advance it.
    ssize_t Read(void* buffer, size_t size) override;
    ssize_t Write(const void* buffer, size_t size) override;

    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

    // seekMode is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position
    // or a negative error.
    virtual off_t Seek(off_t position, uint32 seekMode) = 0;
    virtual off_t Position() const = 0;

    virtual status_t SetSize(off_t size);
    // The default seeks to the end and back.
    virtual status_t GetSize(off_t* size) const;
};

// Code written for the platform finds the memory streams through this header.
#include <MallocIO.h>
#include <MemoryIO.h>
