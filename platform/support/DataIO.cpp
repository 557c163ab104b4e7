/*
 * Supplies the default behaviour of the stream classes, on top of the few calls a stream must
 * implement. The exact-size calls loop over the virtual Read and Write, and BPositionIO's Read and
 * Write in turn go through ReadAt or WriteAt and then Seek. The position itself is left to the
 * derived class and reached through Position and Seek.
 */
#include "DataIO.h"

#include <cstdio>

BDataIO::BDataIO() = default;
BDataIO::~BDataIO() = default;

ssize_t BDataIO::Read(void*, size_t)
{
    return B_UNSUPPORTED;
}

ssize_t BDataIO::Write(const void*, size_t)
{
    return B_UNSUPPORTED;
}

status_t BDataIO::Flush()
{
    return B_OK;
}

status_t BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    status_t status = B_OK;
    while (done < size) {
        // With size 10, a Read that gives 4 is followed by one for 6 bytes at out + 4. A size of 0
        // never calls Read and gives B_OK.
        ssize_t result = Read(out + done, size - done);
        if (result < 0) {
            status = static_cast<status_t>(result);
            break;
        }
        // A stream at its end gives 0 again and again, so without this the loop would not finish.
        if (result == 0) {
            status = B_PARTIAL_READ;
            break;
        }
        done += static_cast<size_t>(result);
    }
    if (bytesRead)
        *bytesRead = done;
    return status;
}

status_t BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
    const char* in = static_cast<const char*>(buffer);
    size_t done = 0;
    status_t status = B_OK;
    while (done < size) {
        ssize_t result = Write(in + done, size - done);
        if (result < 0) {
            status = static_cast<status_t>(result);
            break;
        }
        if (result == 0) {
            status = B_PARTIAL_WRITE;
            break;
        }
        done += static_cast<size_t>(result);
    }
    if (bytesWritten)
        *bytesWritten = done;
    return status;
}

BPositionIO::BPositionIO() = default;
BPositionIO::~BPositionIO() = default;

ssize_t BPositionIO::Read(void* buffer, size_t size)
{
    off_t position = Position();
    if (position < 0)
        return static_cast<ssize_t>(position);
    ssize_t result = ReadAt(position, buffer, size);
    // The position moves by the bytes that were read, not by those asked for, and stays put at the
    // end or on an error.
    if (result > 0)
        Seek(position + result, SEEK_SET);
    return result;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size)
{
    off_t position = Position();
    if (position < 0)
        return static_cast<ssize_t>(position);
    ssize_t result = WriteAt(position, buffer, size);
    if (result > 0)
        Seek(position + result, SEEK_SET);
    return result;
}

status_t BPositionIO::SetSize(off_t)
{
    return B_UNSUPPORTED;
}

status_t BPositionIO::GetSize(off_t* size) const
{
    if (!size)
        return B_BAD_VALUE;
    // Seek is not const, but seeking to the end and back leaves the stream
    // as it was.
    BPositionIO* self = const_cast<BPositionIO*>(this);
    off_t position = Position();
    if (position < 0)
        return static_cast<status_t>(position);
    // The old position must be read before this seek, which loses it.
    off_t end = self->Seek(0, SEEK_END);
    if (end < 0)
        return static_cast<status_t>(end);
    self->Seek(position, SEEK_SET);
    *size = end;
    return B_OK;
}
