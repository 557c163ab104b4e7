// BMessage flattened into and read from byte streams.

#include <cstring>
#include <vector>

#include <DataIO.h>
#include <Message.h>

#include "MessageFormat.h"

// A stream claims its message's length before the bytes arrive, so the
// buffer grows with what was read instead of what was claimed.
static const size_t kReadChunk = 64 * 1024;

status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
    if (!stream)
        return B_BAD_VALUE;
    ssize_t needed = FlattenedSize();
    if (needed < 0)
        return status_t(needed);
    std::vector<char> bytes(static_cast<size_t>(needed));
    status_t status = Flatten(bytes.data(), needed);
    if (status != B_OK)
        return status;
    // Reported even when the write fails, so the caller learns how many bytes reached the stream.
    // Earlier failures leave *size untouched.
    size_t written = 0;
    status = stream->WriteExactly(bytes.data(), bytes.size(), &written);
    if (size)
        *size = ssize_t(written);
    return status;
}

status_t BMessage::Unflatten(BDataIO* stream)
{
    // Emptied before anything can fail, so old fields don't survive a failed read.
    MakeEmpty();
    if (!stream)
        return B_BAD_VALUE;
    std::vector<char> bytes(BPrivate::kMessageHeaderSize);
    status_t status = stream->ReadExactly(bytes.data(), bytes.size());
    if (status != B_OK)
        return status == B_PARTIAL_READ ? B_BAD_DATA : status;
    // The length is at bytes 8 to 11, lowest byte first: 2c 01 00 00 gives 300.
    uint32 length = 0;
    for (int i = 3; i >= 0; i--)
        length = length << 8 | uint8(bytes[8 + i]);
    // A length below the header size leaves nothing more to read, so the buffer version decides on
    // the header alone.
    if (length < bytes.size())
        return Unflatten(bytes.data(), ssize_t(bytes.size()));
    // For a length of 150000 the buffer grows from 24 to 65560, 131096 and then 150000 bytes.
    while (bytes.size() < length) {
        size_t start = bytes.size();
        size_t chunk = length - start < kReadChunk ? length - start : kReadChunk;
        bytes.resize(start + chunk);
        status = stream->ReadExactly(bytes.data() + start, chunk);
        if (status != B_OK)
            return status == B_PARTIAL_READ ? B_BAD_DATA : status;
    }
    return Unflatten(bytes.data(), ssize_t(bytes.size()));
}
