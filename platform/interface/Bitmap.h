#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include <Archivable.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BMessage;
class BView;

namespace BPrivate {
class BitmapViewHost;
}

enum
{
    B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
    B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
    B_BITMAP_IS_AREA = 0x00000004,
    B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
    B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
    B_BITMAP_IS_OFFSCREEN = 0x00000020,
    B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
    B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
    B_BITMAP_NO_SERVER_LINK = 0x00000100,
};

enum : int32
{
    B_ANY_BYTES_PER_ROW = -1,
};

// An image in memory: height rows of BytesPerRow() bytes each, the first at
// Bits(). Bounds() always has left and top 0; a bitmap made from bounds with
// other edges has the same pixel size, ceil(right - left) + 1 by
// ceil(bottom - top) + 1.
//
// Rows are padded to a multiple of four bytes unless the creator asked for a
// larger stride; so a 32-bit row is exactly 4 * width bytes by default and a
// B_CMAP8 row of width 5 is 8 bytes. New bits are cleared to zero (to white
// with B_BITMAP_CLEAR_TO_WHITE).
//
// A bitmap whose bounds are empty, whose colour space is unknown, whose
// stride is too small or whose size does not fit in memory has no bits:
// InitCheck() says why, Bits() is null, BitsLength() and BytesPerRow() are 0.
//
// Threads: the pixel memory is plain memory; whoever shares a bitmap between
// threads arranges their order. Bitmaps that accept views serialise drawing
// through Lock()/Unlock().
//
// Archive fields (all written by Archive, read by the archive constructor):
//   "class"     string  "BBitmap"
//   "_frame"    BRect   the bounds, (0, 0, width - 1, height - 1)
//   "_cspace"   int32   the colour_space value
//   "_bmflags"  int32   the creation flags
//   "_rowbytes" int32   BytesPerRow()
//   "_data"     B_RAW_TYPE, exactly BitsLength() bytes: the rows as in memory
// A missing "_bmflags" reads as 0 and a missing "_rowbytes" as the default
// stride; anything else missing or inconsistent leaves the bitmap invalid.
class BBitmap : public BArchivable
{
public:
    BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews = false,
            bool needContiguous = false);
    BBitmap(BRect bounds, uint32 flags, color_space colorSpace,
            int32 bytesPerRow = B_ANY_BYTES_PER_ROW, screen_id screen = B_MAIN_SCREEN_ID);
    // Copies of another bitmap's bounds, colour space, stride and bits; the
    // copy shares nothing with the source. An invalid source gives an invalid
    // copy.
    BBitmap(const BBitmap* source, bool acceptsViews = false, bool needContiguous = false);
    BBitmap(const BBitmap& source, uint32 flags = 0);
    explicit BBitmap(BMessage* archive);
    ~BBitmap() override;

    BBitmap& operator=(const BBitmap&) = delete;

    static BArchivable* Instantiate(BMessage* archive);
    status_t Archive(BMessage* archive, bool deep = true) const override;

    status_t InitCheck() const { return m_init; }
    bool IsValid() const { return m_init == B_OK; }

    BRect Bounds() const { return m_bounds; }
    void* Bits() const { return m_bits; }
    int32 BitsLength() const { return m_bits_length; }
    int32 BytesPerRow() const { return m_bytes_per_row; }
    color_space ColorSpace() const { return m_color_space; }
    uint32 Flags() const { return m_flags; }

    // The bits never move; these only answer B_OK (or B_NO_INIT).
    status_t LockBits(uint32* state = nullptr);
    void UnlockBits();

    // Writes length bytes of data, in colorSpace, into the bits from the
    // pixel at byte offset of the bitmap's own memory (a multiple of the
    // bitmap's bytes per pixel). Data in the bitmap's own colour space is
    // copied byte for byte, row padding included. Data in another space is
    // a run of packed rows (width pixels each, no padding) converted pixel
    // by pixel and laid row after row from that pixel on. Copying stops at
    // the end of the data or of the bitmap.
    //
    // Conversions between B_CMAP8 (through the system palette), B_GRAY8,
    // B_RGB24 (blue, green, red in memory), B_RGB32 and B_RGBA32. Into a
    // 32-bit space, B_CMAP8's transparent index gives
    // B_TRANSPARENT_MAGIC_RGBA32 and every other source without alpha gives
    // alpha 255; into B_CMAP8, alpha below 128 gives the transparent index.
    // Offsets or lengths below zero do nothing.
    void SetBits(const void* data, int32 length, int32 offset, color_space colorSpace);

    // Like SetBits with a source stride of bytesPerRow (B_ANY_BYTES_PER_ROW:
    // packed rows of the source space); any source space is converted.
    status_t ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
                        color_space colorSpace);
    // Converts the source's pixels into this bitmap; the two must have the
    // same size.
    status_t ImportBits(const BBitmap* source);
    // Converts width x height pixels from the source at from to this bitmap
    // at to; the rectangle is clipped to both bitmaps.
    status_t ImportBits(const BBitmap* source, BPoint from, BPoint to, int32 width, int32 height);

    // ---- The view side: bitmaps created with B_BITMAP_ACCEPTS_VIEWS ----
    // Views added to such a bitmap draw into its bits. Lock() must be held
    // around drawing; it is recursive and owned by a thread. On a bitmap that
    // does not accept views Lock() fails and the child calls do nothing.
    void AddChild(BView* view);
    bool RemoveChild(BView* view);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* viewName) const;
    BView* FindView(BPoint point) const;
    bool Lock();
    void Unlock();
    // True when the calling thread holds the lock.
    bool IsLocked() const;

private:
    void initialize(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow);
    void release();
    status_t convert_from(const uint8* source, int32 length, int32 sourceBytesPerRow,
                          color_space sourceSpace, int32 fromX, int32 fromY, int32 toX, int32 toY,
                          int32 width, int32 height);

    // The view side's own state, created and destroyed by its hooks (defined
    // with the view classes): setup_views() runs at the end of every
    // constructor of a bitmap that accepts views, cleanup_views() in the
    // destructor before the bits are freed.
    void setup_views();
    void cleanup_views();

    BRect m_bounds;
    uint8* m_bits = nullptr;
    int32 m_bits_length = 0;
    int32 m_bytes_per_row = 0;
    int32 m_width = 0;
    int32 m_height = 0;
    color_space m_color_space = B_NO_COLOR_SPACE;
    uint32 m_flags = 0;
    status_t m_init = B_NO_INIT;

    // Recursive lock of the view side.
    std::recursive_mutex m_lock;
    std::atomic<std::thread::id> m_lock_owner{};
    int32 m_lock_count = 0;
    BPrivate::BitmapViewHost* m_view_host = nullptr;
};
