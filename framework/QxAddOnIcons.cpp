/*
 * Reads a file's icon resources and converts them to B_RGB32 bitmaps. LoadIcons clears both
 * outputs before its first check, so they are null on every error return. B_OK means that the
 * resources could be read, not that an icon was found.
 */
#include "QxAddOn.h"

#include <Bitmap.h>
#include <File.h>
#include <Resources.h>

// A side x side B_RGB32 bitmap from exactly side * side B_CMAP8 bytes of the
// resource, or null.
static BBitmap* icon_from_resource(BResources& resources, type_code type, const char* name,
                                   int32 side)
{
    size_t size = 0;
    const void* data = resources.LoadResource(type, name, &size);
    if (!data || size != size_t(side * side))
        return nullptr;
    BBitmap* icon = new BBitmap(BRect(0, 0, side - 1, side - 1), B_RGB32);
    if (icon->InitCheck() != B_OK) {
        delete icon;
        return nullptr;
    }
    // The source is named as B_CMAP8, so SetBits converts each byte to a 32-bit pixel.
    icon->SetBits(data, int32(size), 0, B_CMAP8);
    return icon;
}

status_t QxAddOn::LoadIcons(entry_ref* file, BBitmap** large, BBitmap** mini,
                            const char* resourceName)
{
    if (large)
        *large = nullptr;
    if (mini)
        *mini = nullptr;
    if (!file)
        return B_BAD_VALUE;
    BFile handle(file, B_READ_ONLY);
    status_t status = handle.InitCheck();
    if (status != B_OK)
        return status;
    BResources resources(&handle);
    status = resources.InitCheck();
    if (status != B_OK)
        return status;
    // Either output may be null to skip that size. One resourceName can serve both, since the type
    // codes keep them apart.
    if (large)
        *large = icon_from_resource(resources, 'ICON',
                                    resourceName ? resourceName : "BEOS:L:STD_ICON", 32);
    if (mini)
        *mini = icon_from_resource(resources, 'MICN',
                                   resourceName ? resourceName : "BEOS:M:STD_ICON", 16);
    return B_OK;
}
