/*
 * Turns each source of a pointer shape into one value object: a system id, a copy of 68-byte
 * cursor data, or 32-bit pixels taken from a bitmap. Constructors report failure through
 * InitCheck() instead of throwing. The id keeps its system default for data and bitmap shapes, so
 * ID() alone does not tell that a custom shape is held; Data() and Pixels() do.
 */
#include "Cursor.h"

#include <cstring>

#include <Bitmap.h>

// The default pointer, an arrow with its hot spot at the tip.
const unsigned char B_HAND_CURSOR[] = {
    0x10, 0x01, 0x00, 0x00, 0x80, 0x00, 0xc0, 0x00, 0xa0, 0x00, 0x90, 0x00, 0x88, 0x00,
    0x84, 0x00, 0x82, 0x00, 0x81, 0x00, 0x80, 0x80, 0x80, 0x40, 0x83, 0xe0, 0x92, 0x00,
    0xa9, 0x00, 0xc9, 0x00, 0x84, 0x80, 0x07, 0x80, 0x80, 0x00, 0xc0, 0x00, 0xe0, 0x00,
    0xf0, 0x00, 0xf8, 0x00, 0xfc, 0x00, 0xfe, 0x00, 0xff, 0x00, 0xff, 0x80, 0xff, 0xc0,
    0xff, 0xe0, 0xfe, 0x00, 0xef, 0x00, 0xcf, 0x00, 0x87, 0x80, 0x07, 0x80};

// The text cursor, hot spot in its middle.
const unsigned char B_I_BEAM_CURSOR[] = {
    0x10, 0x01, 0x08, 0x07, 0x0e, 0xe0, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0e, 0xe0, 0x0e, 0xe0, 0x01, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0e, 0xe0};

static const BCursor s_default_cursor(B_CURSOR_ID_SYSTEM_DEFAULT);
static const BCursor s_i_beam_cursor(B_CURSOR_ID_I_BEAM);
const BCursor* B_CURSOR_SYSTEM_DEFAULT = &s_default_cursor;
const BCursor* B_CURSOR_I_BEAM = &s_i_beam_cursor;

BCursor::BCursor(const void* cursorData)
{
    const unsigned char* data = static_cast<const unsigned char*>(cursorData);
    // Compared by address, not content: the two built-in arrays become system ids, while a copy of
    // their bytes elsewhere is kept as custom data.
    if (data == B_HAND_CURSOR) {
        m_id = B_CURSOR_ID_SYSTEM_DEFAULT;
    } else if (data == B_I_BEAM_CURSOR) {
        m_id = B_CURSOR_ID_I_BEAM;
    } else if (data == nullptr || data[0] != 16 || data[1] != 1) {
        m_init = B_BAD_VALUE;
    } else {
        // 4 header bytes + 32 of bits + 32 of mask = 68. Only the first two are checked, so the
        // caller must supply all 68. The hot spot stays in bytes 2 and 3; m_hotspot is not set
        // from it.
        m_data.assign(data, data + 68);
    }
}

BCursor::BCursor(BCursorID id) : m_id(id) {}

// Any size; the bitmap's alpha shapes the cursor (a B_RGB32 one is opaque,
// B_CMAP8 goes through the system palette with its transparent index).
BCursor::BCursor(const BBitmap* bitmap, const BPoint& hotspot) : m_hotspot(hotspot)
{
    if (bitmap == nullptr || !bitmap->IsValid()) {
        m_init = B_BAD_VALUE;
        return;
    }
    BBitmap converted(bitmap->Bounds(), B_RGBA32);
    if (converted.ImportBits(bitmap) != B_OK) {
        m_init = B_BAD_VALUE;
        return;
    }
    // Bounds are inclusive: 0 to 15 is 16 pixels, hence the + 1.
    m_width = converted.Bounds().IntegerWidth() + 1;
    m_height = converted.Bounds().IntegerHeight() + 1;
    m_pixels.resize(size_t(m_width) * size_t(m_height));
    const uint8* row = static_cast<const uint8*>(converted.Bits());
    // Steps by BytesPerRow(), as bitmap rows may be padded; m_pixels is packed without gaps.
    for (int32 y = 0; y < m_height; y++, row += converted.BytesPerRow()) {
        const uint32* pixels = reinterpret_cast<const uint32*>(row);
        for (int32 x = 0; x < m_width; x++) {
            uint32 pixel = pixels[x];
            // Asks the source bitmap, since the converted one is B_RGBA32 whatever came in.
            if (bitmap->ColorSpace() == B_RGB32)
                pixel |= 0xff000000;
            m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = pixel;
        }
    }
}

BCursor::BCursor(const BCursor& other) = default;
BCursor& BCursor::operator=(const BCursor& other) = default;

// Archives are not supported: the result always fails InitCheck().
BCursor::BCursor(BMessage*) : m_init(B_BAD_VALUE) {}

BCursor::~BCursor() = default;
