/*
 * Keeps a picture in one block of memory and copies pixels into it, converting between colour
 * spaces where needed. All constructors go through initialize, which checks size and stride,
 * allocates and clears the memory, and sets m_init to B_OK only at the end; other methods test
 * IsValid before using the bits. SetBits and the ImportBits variants work out a start position or
 * a clipped rectangle and leave the pixel loop to convert_from. Archive and the archive
 * constructor write and read the same fields. A bitmap that accepts views also has a lock, which
 * records its owning thread and how often that thread has taken it.
 */
#include "Bitmap.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <Message.h>
#include <TypeConstants.h>

#include "private/PixelCodecs.h"

B_REGISTER_ARCHIVABLE(BBitmap);

namespace {

// Pixel memory is aligned for vector loads of whole rows.
constexpr size_t kBitsAlignment = 64;

// Edges beyond this many pixels are refused before any float-to-integer
// conversion can overflow; the byte size limit below is the real bound.
constexpr float kMaxEdge = 1 << 24;

int32 bits_per_pixel(color_space space)
{
    // Eight of these pixels share a byte, which a count of whole bytes per pixel cannot express.
    if (space == B_GRAY1)
        return 1;
    return int32(bytes_per_pixel(space)) * 8;
}

bool is_known_space(color_space space)
{
    // A space whose pixel size comes out as 0 is treated as unknown and refused.
    return bits_per_pixel(space) > 0;
}

uint32 flags_of(bool acceptsViews, bool needContiguous)
{
    return (acceptsViews ? uint32(B_BITMAP_ACCEPTS_VIEWS) : 0u) |
           (needContiguous ? uint32(B_BITMAP_IS_CONTIGUOUS) : 0u);
}

} // namespace

BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews, bool needContiguous)
{
    initialize(bounds, flags_of(acceptsViews, needContiguous), colorSpace, B_ANY_BYTES_PER_ROW);
}

// The screen argument has no effect.
BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow, screen_id)
{
    initialize(bounds, flags, colorSpace, bytesPerRow);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needContiguous)
{
    if (source == nullptr || !source->IsValid()) {
        m_init = B_BAD_VALUE;
        return;
    }
    // The source's stride is passed on, so both bitmaps have the same layout and one memcpy can
    // copy all rows, padding included.
    initialize(source->Bounds(), flags_of(acceptsViews, needContiguous), source->ColorSpace(),
               source->BytesPerRow());
    if (IsValid())
        memcpy(m_bits, source->m_bits, size_t(m_bits_length));
}

// The flags come from the caller, not from the source, so a copy accepts views only if asked to.
BBitmap::BBitmap(const BBitmap& source, uint32 flags) : BArchivable()
{
    if (!source.IsValid()) {
        m_init = B_BAD_VALUE;
        return;
    }
    initialize(source.Bounds(), flags, source.ColorSpace(), source.BytesPerRow());
    if (IsValid())
        memcpy(m_bits, source.m_bits, size_t(m_bits_length));
}

BBitmap::BBitmap(BMessage* archive) : BArchivable(archive)
{
    // Set first, so that each early return below leaves a bitmap that reports itself invalid.
    m_init = B_BAD_VALUE;
    if (archive == nullptr)
        return;
    BRect frame;
    int32 space = 0;
    if (archive->FindRect("_frame", &frame) != B_OK ||
        archive->FindInt32("_cspace", &space) != B_OK)
        return;
    // Flags and stride are optional: if absent, the bitmap gets no flags and the default stride.
    int32 flags = 0;
    archive->FindInt32("_bmflags", &flags);
    int32 rowBytes = B_ANY_BYTES_PER_ROW;
    archive->FindInt32("_rowbytes", &rowBytes);

    const void* data = nullptr;
    ssize_t size = 0;
    if (archive->FindData("_data", B_RAW_TYPE, &data, &size) != B_OK)
        return;

    // A negative stride other than "any" is corrupt, not a request for the
    // default.
    if (rowBytes < 0 && rowBytes != B_ANY_BYTES_PER_ROW)
        return;
    initialize(frame, uint32(flags), color_space(space), rowBytes);
    if (!IsValid())
        return;
    // The data must fill the bitmap exactly. More would run past the allocation and less would
    // make the copy read beyond the archive's data, so a mismatch frees the memory and reports
    // B_BAD_DATA.
    if (size != m_bits_length) {
        release();
        m_init = B_BAD_DATA;
        return;
    }
    memcpy(m_bits, data, size_t(size));
}

BBitmap::~BBitmap()
{
    release();
}

// Fields other than flags, colour space and status are filled in only on success, so a failed
// bitmap keeps no size and no bits.
void BBitmap::initialize(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow)
{
    m_flags = flags;
    m_color_space = colorSpace;
    m_init = B_BAD_VALUE;

    // The negated comparisons also refuse NaN edges.
    float spanX = bounds.right - bounds.left;
    float spanY = bounds.bottom - bounds.top;
    if (!(spanX >= 0) || !(spanY >= 0) || !(spanX < kMaxEdge) || !(spanY < kMaxEdge))
        return;
    if (!is_known_space(colorSpace))
        return;
    // Both edges belong to the bitmap: a span of 255 gives 256 pixels, and a fractional span of
    // 9.5 rounds up to 10 and gives 11.
    int32 width = int32(std::ceil(spanX)) + 1;
    int32 height = int32(std::ceil(spanY)) + 1;

    // Counted in bits and rounded up to whole bytes, so ten one-bit pixels need 2 bytes. The
    // default stride then rounds up to a multiple of 4: three 3-byte pixels take 9 bytes and get
    // 12.
    int64 minimumRow = (int64(width) * bits_per_pixel(colorSpace) + 7) / 8;
    int64 row = bytesPerRow;
    if (bytesPerRow == B_ANY_BYTES_PER_ROW) {
        row = (minimumRow + 3) & ~int64(3);
    } else {
        if (row < minimumRow)
            return;
        // Keeps each row of 4-byte pixels aligned, so that callers can go through it as uint32
        // values.
        if (bytes_per_pixel(colorSpace) == 4 && row % 4 != 0)
            return;
    }
    // Computed in 64 bits because the product can exceed 32: 30000 by 30000 pixels of 4 bytes is
    // 3.6 billion bytes. Lengths are kept as int32, so anything above that type's maximum is
    // refused.
    int64 length = row * height;
    if (length > std::numeric_limits<int32>::max()) {
        m_init = B_NO_MEMORY;
        return;
    }

    // aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become 128.
    // m_bits_length keeps the unrounded length.
    size_t allocation = (size_t(length) + kBitsAlignment - 1) & ~(kBitsAlignment - 1);
    m_bits = static_cast<uint8*>(std::aligned_alloc(kBitsAlignment, allocation));
    if (m_bits == nullptr) {
        m_init = B_NO_MEMORY;
        return;
    }
    if (flags & B_BITMAP_CLEAR_TO_WHITE) {
        // In a palette space the byte is an index, so white has to be looked up; in the others
        // white is all bits set.
        int fill =
            colorSpace == B_CMAP8 ? find_system_color_index(make_color(255, 255, 255)) : 0xff;
        memset(m_bits, fill, allocation);
    } else {
        memset(m_bits, 0, allocation);
    }

    m_width = width;
    m_height = height;
    m_bytes_per_row = int32(row);
    m_bits_length = int32(length);
    // The origin is dropped: a frame from 10 to 19 becomes 0 to 9.
    m_bounds = BRect(0, 0, float(width - 1), float(height - 1));
    m_init = B_OK;
    // Done last, when size, stride and memory are in place for the views to draw into.
    if (m_flags & B_BITMAP_ACCEPTS_VIEWS)
        setup_views();
}

// The views go first, while the memory they draw into still exists. m_init is left alone, so a
// caller that keeps the object must set it, as the archive constructor does.
void BBitmap::release()
{
    if (m_view_host != nullptr)
        cleanup_views();
    std::free(m_bits);
    m_bits = nullptr;
    m_bits_length = 0;
    m_bytes_per_row = 0;
    m_width = 0;
    m_height = 0;
    m_bounds = BRect();
}

BArchivable* BBitmap::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BBitmap"))
        return nullptr;
    // The constructor cannot return an error, so a bitmap that failed to load is deleted here and
    // the caller gets null.
    BBitmap* bitmap = new BBitmap(archive);
    if (!bitmap->IsValid()) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

status_t BBitmap::Archive(BMessage* archive, bool deep) const
{
    if (archive == nullptr)
        return B_BAD_VALUE;
    if (!IsValid())
        return m_init;
    // Each step runs only if the ones before succeeded, and the first error is returned. The
    // stride is stored along with the bits because the loader compares the data's size with stride
    // times height.
    status_t status = BArchivable::Archive(archive, deep);
    if (status == B_OK)
        status = archive->AddString("class", "BBitmap");
    if (status == B_OK)
        status = archive->AddRect("_frame", m_bounds);
    if (status == B_OK)
        status = archive->AddInt32("_cspace", int32(m_color_space));
    if (status == B_OK)
        status = archive->AddInt32("_bmflags", int32(m_flags));
    if (status == B_OK)
        status = archive->AddInt32("_rowbytes", m_bytes_per_row);
    if (status == B_OK)
        status = archive->AddData("_data", B_RAW_TYPE, m_bits, m_bits_length);
    return status;
}

// The bits stay in ordinary memory at a fixed address, so there is nothing to lock; the call only
// tells whether they exist.
status_t BBitmap::LockBits(uint32*)
{
    return IsValid() ? B_OK : B_NO_INIT;
}

void BBitmap::UnlockBits() {}

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space colorSpace)
{
    if (!IsValid() || data == nullptr || length <= 0 || offset < 0 || offset >= m_bits_length)
        return;
    if (colorSpace == m_color_space) {
        // In the same space the bytes are copied as they are, so the data must have this bitmap's
        // stride. The end is clipped: 100 bytes at offset 50 of 120 copy 70.
        memcpy(m_bits + offset, data, size_t(min_c(length, m_bits_length - offset)));
        return;
    }
    // Here the rows are taken as packed without padding, and the status is dropped because SetBits
    // returns nothing.
    ImportBits(data, length, B_ANY_BYTES_PER_ROW, offset, colorSpace);
}

status_t BBitmap::ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
                             color_space colorSpace)
{
    if (!IsValid())
        return B_NO_INIT;
    if (data == nullptr || length < 0 || offset < 0 || !is_known_space(colorSpace))
        return B_BAD_VALUE;
    int32 sourcePixel = int32(bytes_per_pixel(colorSpace));
    // "Any" means tightly packed source rows, unlike in initialize, where it means a stride
    // rounded up to 4.
    if (bytesPerRow == B_ANY_BYTES_PER_ROW)
        bytesPerRow = m_width * sourcePixel;
    if (bytesPerRow < m_width * sourcePixel)
        return B_BAD_VALUE;

    // The first pixel to write: whole pixels into the row; an offset that
    // falls into a row's padding starts the next row.
    int32 targetPixel = int32(bytes_per_pixel(m_color_space));
    // Refused before the division below, which needs a pixel of at least one byte.
    if (targetPixel == 0)
        return B_BAD_VALUE;
    int32 toY = offset / m_bytes_per_row;
    int32 toX = offset % m_bytes_per_row / targetPixel;
    // With three 3-byte pixels and a stride of 12, offset 10 gives column 3, which lies in the
    // padding, so writing starts at column 0 of the next row.
    if (toX >= m_width) {
        toX = 0;
        toY++;
    }
    // An offset past the last row leaves nothing to write and is not an error.
    if (toY >= m_height)
        return B_OK;
    // The width of -1 selects convert_from's stream mode.
    return convert_from(static_cast<const uint8*>(data), length, bytesPerRow, colorSpace, 0, 0, toX,
                        toY, -1, -1);
}

status_t BBitmap::ImportBits(const BBitmap* source)
{
    if (!IsValid())
        return B_NO_INIT;
    if (source == nullptr || !source->IsValid())
        return B_BAD_VALUE;
    // Only whole bitmaps of equal size are accepted; the stride and colour space may differ.
    if (source->m_width != m_width || source->m_height != m_height)
        return B_BAD_VALUE;
    return ImportBits(source, BPoint(0, 0), BPoint(0, 0), m_width, m_height);
}

status_t BBitmap::ImportBits(const BBitmap* source, BPoint from, BPoint to, int32 width,
                             int32 height)
{
    if (!IsValid())
        return B_NO_INIT;
    if (source == nullptr || !source->IsValid() || width < 0 || height < 0)
        return B_BAD_VALUE;
    // floor rounds down for negative values too: -0.5 becomes -1, where a plain cast would give 0.
    int32 fromX = int32(std::floor(from.x));
    int32 fromY = int32(std::floor(from.y));
    int32 toX = int32(std::floor(to.x));
    int32 toY = int32(std::floor(to.y));
    // Clip the rectangle against both bitmaps, moving both corners together.
    int32 shiftX = max_c(0, max_c(-fromX, -toX));
    // The shift is the larger amount by which either corner lies above or left of its bitmap. With
    // from.x -3, to.x 2 and width 10 it is 3, so reading starts at 0, writing at 5, and 7 columns
    // remain before the right edges are checked.
    int32 shiftY = max_c(0, max_c(-fromY, -toY));
    fromX += shiftX;
    toX += shiftX;
    fromY += shiftY;
    toY += shiftY;
    width = min_c(width - shiftX, min_c(source->m_width - fromX, m_width - toX));
    height = min_c(height - shiftY, min_c(source->m_height - fromY, m_height - toY));
    // A rectangle wholly outside either bitmap copies nothing and still succeeds.
    if (width <= 0 || height <= 0)
        return B_OK;
    return convert_from(source->m_bits, source->m_bits_length, source->m_bytes_per_row,
                        source->m_color_space, fromX, fromY, toX, toY, width, height);
}

// With width < 0 the source is a stream of pixels in rows of this bitmap's
// width, laid into the bitmap from (toX, toY) on, wrapping at the end of each
// row, until either the source's length or the bitmap ends. Otherwise it is a
// rectangle already clipped to both sides.
status_t BBitmap::convert_from(const uint8* source, int32 length, int32 sourceBytesPerRow,
                               color_space sourceSpace, int32 fromX, int32 fromY, int32 toX,
                               int32 toY, int32 width, int32 height)
{
    const int32 sourcePixel = int32(bytes_per_pixel(sourceSpace));
    const int32 targetPixel = int32(bytes_per_pixel(m_color_space));
    const bool raw = sourceSpace == m_color_space;
    if (sourcePixel == 0 || targetPixel == 0)
        return B_BAD_VALUE;
    // Equal spaces are copied byte for byte, so they need no conversion support; different ones
    // need it on both sides.
    if (!raw && (!BPrivate::is_convertible_space(sourceSpace) ||
                 !BPrivate::is_convertible_space(m_color_space)))
        return B_BAD_VALUE;
    const color_map* palette = system_colors();

    // Converts one pixel through the common form that read_pixel returns and write_pixel takes, so
    // no code is needed for each pair of spaces.
    auto copy_pixel = [&](const uint8* in, uint8* out) {
        if (raw)
            memcpy(out, in, size_t(sourcePixel));
        else
            BPrivate::write_pixel(out, m_color_space,
                                  BPrivate::read_pixel(in, sourceSpace, palette));
    };

    if (width >= 0) {
        for (int32 y = 0; y < height; y++) {
            // The row offset is computed in 64 bits so that a large stride times a large row
            // number cannot overflow.
            const uint8* in = source + int64(fromY + y) * sourceBytesPerRow + fromX * sourcePixel;
            uint8* out = m_bits + int64(toY + y) * m_bytes_per_row + toX * targetPixel;
            for (int32 x = 0; x < width; x++, in += sourcePixel, out += targetPixel)
                copy_pixel(in, out);
        }
        return B_OK;
    }

    // Pixels left from the start position to the end of the bitmap: in a 4 by 3 bitmap from (1, 1)
    // it is 12 - 5 = 7.
    int64 total = int64(m_width) * m_height - (int64(toY) * m_width + toX);
    int32 sourceX = 0;
    int64 sourceRow = 0;
    int32 x = toX;
    uint8* out = m_bits + int64(toY) * m_bytes_per_row + toX * targetPixel;
    for (int64 k = 0; k < total; k++) {
        int64 at = sourceRow + int64(sourceX) * sourcePixel;
        // Ends at the first pixel that does not fit whole into the source, so a trailing partial
        // pixel is never read.
        if (at + sourcePixel > length)
            break;
        copy_pixel(source + at, out);
        // Source and target count their columns separately, because the target may start in
        // mid-row and then the two wrap at different times.
        if (++sourceX == m_width) {
            sourceX = 0;
            sourceRow += sourceBytesPerRow;
        }
        out += targetPixel;
        if (++x == m_width) {
            x = 0;
            // The pointer stands just after the row's last pixel; this skips the padding.
            out += m_bytes_per_row - m_width * targetPixel;
        }
    }
    return B_OK;
}

// Fails at once, without waiting, for a bitmap that is invalid or takes no views; otherwise waits
// for the lock. Each success needs its own Unlock.
bool BBitmap::Lock()
{
    if (!(m_flags & B_BITMAP_ACCEPTS_VIEWS) || !IsValid())
        return false;
    m_lock.lock();
    // Owner and count are written only while the lock is held.
    m_lock_owner.store(std::this_thread::get_id());
    m_lock_count++;
    return true;
}

void BBitmap::Unlock()
{
    if (!IsLocked()) {
        assert(!"BBitmap::Unlock by a thread that does not hold the lock");
        return;
    }
    // The owner is cleared before the lock is released. Done afterwards, it could wipe out the id
    // of a thread that had just taken the lock.
    if (--m_lock_count == 0)
        m_lock_owner.store(std::thread::id());
    m_lock.unlock();
}

// True only for the thread that holds the lock, not whenever some thread does. The owner is read
// atomically, so any thread may ask without taking the lock.
bool BBitmap::IsLocked() const
{
    return m_lock_owner.load() == std::this_thread::get_id();
}
