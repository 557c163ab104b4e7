#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

// Groups, and the interchange format of the bitmap group.
enum : uint32
{
    B_TRANSLATOR_ANY_TYPE = 0,
    B_TRANSLATOR_BITMAP = 'bits',
    B_TRANSLATOR_PICTURE = 'pict',
    B_TRANSLATOR_TEXT = 'TEXT',
    B_TRANSLATOR_SOUND = 'nois',
    B_TRANSLATOR_MIDI = 'midi',
    B_TRANSLATOR_MEDIA = 'mhi!',
    B_TRANSLATOR_NONE = 'none',
};

// Type codes of image formats. Formats Qt reads or writes that are not
// listed here get the first four letters of Qt's name for them, upper case,
// padded with blanks.
enum : uint32
{
    B_BMP_FORMAT = 'BMP ',
    B_GIF_FORMAT = 'GIF ',
    B_JPEG_FORMAT = 'JPEG',
    B_PNG_FORMAT = 'PNG ',
    B_PPM_FORMAT = 'PPM ',
    B_TGA_FORMAT = 'TGA ',
    B_TIFF_FORMAT = 'TIFF',
    B_WEBP_FORMAT = 'WEBP',
};

// The header of the bitmap interchange format ('bits'): this header, then
// dataSize bytes of rows, rowBytes each, in the colour space colors. In a
// stream every field is big-endian (the floats of bounds too), whatever the
// machine; this struct holds them in the machine's order.
struct TranslatorBitmap
{
    uint32 magic; // B_TRANSLATOR_BITMAP
    BRect bounds;
    uint32 rowBytes;
    color_space colors;
    uint32 dataSize;
};

enum
{
    B_TRANSLATOR_BITMAP_HEADER_SIZE = 32,
};
