/*
 * Presents a bitmap as a stream of bytes, a translator header followed by the pixels. With a
 * bitmap, the header is fixed and pixel reads and writes go straight to its bits. Without one,
 * WriteAt gathers bytes in m_header until the header is complete, then creates the bitmap that
 * later writes fill. The stream owns the bitmap until DetachBitmap hands it over, which leaves the
 * stream empty for another header.
 */
#include "BitmapStream.h"

#include <cstdio>
#include <cstring>

#include <Bitmap.h>

#include "private/BitmapHeader.h"
#include "private/StreamPositions.h"

namespace {
constexpr off_t kHeaderSize = B_TRANSLATOR_BITMAP_HEADER_SIZE;
}

BBitmapStream::BBitmapStream(BBitmap* bitmap)
    : m_bitmap(nullptr), m_header{}, m_header_length(0), m_position(0)
{
    if (bitmap != nullptr && bitmap->IsValid()) {
        m_bitmap = bitmap;
        BPrivate::write_bitmap_header(*bitmap, m_header);
        m_header_length = kHeaderSize;
    } else {
        // An invalid bitmap reads as nothing, but stays ours to delete.
        m_bitmap = bitmap;
    }
}

BBitmapStream::~BBitmapStream()
{
    delete m_bitmap;
}

// Without a valid bitmap, only the header bytes gathered so far count.
off_t BBitmapStream::Size() const
{
    if (m_bitmap != nullptr && m_bitmap->IsValid())
        return kHeaderSize + m_bitmap->BitsLength();
    return off_t(m_header_length);
}

ssize_t BBitmapStream::ReadAt(off_t position, void* buffer, size_t size)
{
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    off_t end = Size();
    if (position >= end || size == 0)
        return 0;
    size = size_t(std::min<off_t>(off_t(size), end - position));
    uint8* out = static_cast<uint8*>(buffer);
    size_t done = 0;
    if (position < kHeaderSize) {
        // A read may span both parts: 10 bytes from position kHeaderSize - 2 take 2 header bytes
        // and then 8 from the start of the bits.
        size_t part = size_t(std::min<off_t>(off_t(size), kHeaderSize - position));
        memcpy(out, m_header + position, part);
        done = part;
    }
    // Without a bitmap Size() ends within the header, so m_bitmap is not null here.
    if (done < size) {
        const uint8* bits = static_cast<const uint8*>(m_bitmap->Bits());
        memcpy(out + done, bits + (position + off_t(done) - kHeaderSize), size - done);
        done = size;
    }
    return ssize_t(done);
}

ssize_t BBitmapStream::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    if (size == 0)
        return 0;
    const uint8* in = static_cast<const uint8*>(buffer);
    size_t done = 0;

    if (position < kHeaderSize) {
        size_t part = size_t(std::min<off_t>(off_t(size), kHeaderSize - position));
        if (m_bitmap != nullptr) {
            // Writing the same header bytes again is accepted. Different ones are refused, since
            // the bitmap is already laid out.
            if (memcmp(m_header + position, in, part) != 0)
                return B_NOT_ALLOWED;
        } else {
            // Header bytes may overlap earlier ones but must leave no gap: with 8 gathered, a
            // write at 12 fails.
            if (size_t(position) > m_header_length)
                return B_BAD_VALUE;
            memcpy(m_header + position, in, part);
            m_header_length = std::max(m_header_length, size_t(position) + part);
            if (m_header_length == size_t(kHeaderSize)) {
                TranslatorBitmap header;
                status_t status = BPrivate::read_bitmap_header(m_header, &header);
                if (status == B_OK)
                    m_bitmap = BPrivate::bitmap_for_header(header, &status);
                if (status != B_OK) {
                    // Forgets the refused header, so a new one can be written from position 0.
                    m_header_length = 0;
                    return status;
                }
            }
        }
        done = part;
    }
    if (done < size) {
        if (m_bitmap == nullptr)
            return done > 0 ? ssize_t(done) : ssize_t(B_NO_INIT);
        off_t at = position + off_t(done) - kHeaderSize;
        // Bytes past the end of the bits are not stored, and the returned count shows it: with 200
        // bytes of bits, 20 bytes at offset 190 store 10.
        off_t room = m_bitmap->BitsLength() - at;
        if (room <= 0)
            return done > 0 ? ssize_t(done) : ssize_t(B_BAD_VALUE);
        size_t part = size_t(std::min<off_t>(off_t(size - done), room));
        memcpy(static_cast<uint8*>(m_bitmap->Bits()) + at, in + done, part);
        done += part;
    }
    return ssize_t(done);
}

off_t BBitmapStream::Seek(off_t position, uint32 seekMode)
{
    // A negative result is passed on as the error and leaves the position unchanged.
    off_t target = BPrivate::seek_target(position, seekMode, m_position, Size());
    if (target < 0)
        return target;
    m_position = target;
    return m_position;
}

off_t BBitmapStream::Position() const
{
    return m_position;
}

status_t BBitmapStream::SetSize(off_t size)
{
    // The size follows from the header and bitmap, so a request is accepted only if it changes
    // nothing.
    return size == Size() ? B_OK : B_NOT_ALLOWED;
}

status_t BBitmapStream::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    *size = Size();
    return B_OK;
}

status_t BBitmapStream::DetachBitmap(BBitmap** bitmap)
{
    if (bitmap == nullptr)
        return B_BAD_VALUE;
    if (m_bitmap == nullptr)
        return B_ERROR;
    *bitmap = m_bitmap;
    // Cleared so that the destructor does not delete what the caller now owns.
    m_bitmap = nullptr;
    m_header_length = 0;
    m_position = 0;
    return B_OK;
}
