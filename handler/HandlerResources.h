#pragma once

#include <SupportDefs.h>

class BBitmap;
class QxResourceOwner;

// Reads the handler's own resources into the globals of TovoHandlerGlobals.h:
// the archived editor window, the background bitmap and the icons ("functions"
// and "other" cut into their four 16 x 16 quadrants; the seven single icons
// as 32 x 32 bitmaps). A missing or malformed resource leaves its globals
// null. Called by the handler's constructor, before its windows exist;
// globals already loaded by an earlier handler of the process are kept.
//
// True when the parts an editor window cannot do without are there: the
// window archive, both icon strips and the background bitmap.
bool load_handler_resources(QxResourceOwner* resources);

// A new 32 x 32 B_RGB32 bitmap from a 32 x 32 B_CMAP8 icon of exactly 1024
// bytes (the system palette; its transparent index stays transparent), or
// null for any other size.
BBitmap* bitmap_from_cmap8_icon(const void* bytes, uint32 size);

// A new 16 x 16 B_RGB32 bitmap: the quadrant of a 32 x 32 B_RGB32 icon whose
// first pixel lies at byte offset (0 top left, 64 top right, 2048 bottom
// left, 2112 bottom right).
BBitmap* cut_icon_quadrant(const BBitmap* icon, int32 offset);
