#pragma once

#include <DataIO.h>
#include <TranslatorFormats.h>

class BBitmap;

// A stream that holds a bitmap in the bitmap interchange format: a 32-byte
// big-endian TranslatorBitmap header, then the bitmap's rows as they are in
// memory.
//
// Made with a bitmap, the stream reads as that bitmap and owns it; made
// empty, it takes a header and then the rows by Write, making the bitmap as
// soon as the whole header is there. Header bytes must arrive first and in
// order; once the bitmap exists the header cannot change, and writes past
// its end fail. The destructor deletes a bitmap that was not detached.
//
// Not thread-safe: one thread uses a stream at a time.
class BBitmapStream : public BPositionIO
{
public:
    explicit BBitmapStream(BBitmap* bitmap = nullptr);
    ~BBitmapStream() override;

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override;
    // Only the current size may be set.
    status_t SetSize(off_t size) override;
    status_t GetSize(off_t* size) const override;
    off_t Size() const;

    // Hands the bitmap to the caller, who then owns it, and leaves the
    // stream empty. B_ERROR when there is no (complete) bitmap.
    status_t DetachBitmap(BBitmap** bitmap);

private:
    BBitmap* m_bitmap;
    uint8 m_header[B_TRANSLATOR_BITMAP_HEADER_SIZE];
    size_t m_header_length;
    off_t m_position;
};
