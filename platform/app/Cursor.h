#pragma once

#include <vector>

#include <Archivable.h>
#include <Point.h>

class BBitmap;

// Pointer shapes in the 68-byte cursor format.
extern const unsigned char B_HAND_CURSOR[];
extern const unsigned char B_I_BEAM_CURSOR[];

enum BCursorID
{
    B_CURSOR_ID_SYSTEM_DEFAULT = 1,
    B_CURSOR_ID_CONTEXT_MENU,
    B_CURSOR_ID_COPY,
    B_CURSOR_ID_CROSS_HAIR,
    B_CURSOR_ID_FOLLOW_LINK,
    B_CURSOR_ID_GRAB,
    B_CURSOR_ID_GRABBING,
    B_CURSOR_ID_HELP,
    B_CURSOR_ID_I_BEAM,
    B_CURSOR_ID_MOVE,
    B_CURSOR_ID_NO_CURSOR,
    B_CURSOR_ID_NOT_ALLOWED,
    B_CURSOR_ID_PROGRESS,
    B_CURSOR_ID_RESIZE_NORTH_SOUTH,
    B_CURSOR_ID_RESIZE_EAST_WEST,
    B_CURSOR_ID_RESIZE_NORTH_EAST_SOUTH_WEST,
    B_CURSOR_ID_RESIZE_NORTH_WEST_SOUTH_EAST,
    B_CURSOR_ID_ZOOM_IN,
    B_CURSOR_ID_ZOOM_OUT,
};

// A pointer shape: one of the system's (by id), one made from the 68-byte
// cursor format (16 x 16, one bit deep: size, depth, hot spot y, hot spot x,
// 32 bytes of bits where 1 is black, 32 bytes of mask where 1 is opaque), or
// one made from a 32-bit bitmap with its alpha (any size). The shape is
// copied; the caller keeps its data or bitmap.
class BCursor : public BArchivable
{
public:
    explicit BCursor(const void* cursorData);
    explicit BCursor(BCursorID id);
    BCursor(const BBitmap* bitmap, const BPoint& hotspot);
    BCursor(const BCursor& other);
    explicit BCursor(BMessage* archive);
    virtual ~BCursor();
    BCursor& operator=(const BCursor& other);

    status_t InitCheck() const { return m_init; }
    BCursorID ID() const { return m_id; }

    // Private to the layer: the shape as data, bitmap pixels or an id.
    const std::vector<unsigned char>& Data() const { return m_data; }
    const std::vector<uint32>& Pixels() const { return m_pixels; }
    int32 PixelWidth() const { return m_width; }
    int32 PixelHeight() const { return m_height; }
    BPoint Hotspot() const { return m_hotspot; }

private:
    BCursorID m_id = B_CURSOR_ID_SYSTEM_DEFAULT;
    std::vector<unsigned char> m_data;
    std::vector<uint32> m_pixels; // 0xAARRGGBB rows
    int32 m_width = 0;
    int32 m_height = 0;
    BPoint m_hotspot;
    status_t m_init = B_OK;
};

extern const BCursor* B_CURSOR_SYSTEM_DEFAULT;
extern const BCursor* B_CURSOR_I_BEAM;
