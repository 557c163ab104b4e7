#include "HandlerResources.h"

#include <cstring>

#include <Bitmap.h>
#include <Message.h>
#include <QxResourceOwner.h>

#include "TovoHandlerGlobals.h"

namespace {

const uint32 kIconType = 'ICON';
const uint32 kArchiveType = 'ARCV';
const uint32 kIconBytes = 32 * 32;

BBitmap* load_icon(QxResourceOwner* resources, const char* name)
{
    uint32 size = 0;
    const void* bytes = resources->FindResource(name, kIconType, &size);
    return bytes ? bitmap_from_cmap8_icon(bytes, size) : nullptr;
}

// Cuts the strip into its four quadrants (in the order top left, top right,
// bottom left, bottom right; a null output skips that quadrant, one already
// set is kept). False when the strip is missing.
bool load_icon_strip(QxResourceOwner* resources, const char* name, BBitmap** quadrants[4])
{
    BBitmap* strip = load_icon(resources, name);
    if (strip == nullptr)
        return false;
    const int32 offsets[4] = {0, 64, 2048, 2112};
    for (int32 quadrant = 0; quadrant < 4; quadrant++) {
        if (quadrants[quadrant] != nullptr && *quadrants[quadrant] == nullptr)
            *quadrants[quadrant] = cut_icon_quadrant(strip, offsets[quadrant]);
    }
    delete strip;
    return true;
}

BMessage* load_archive(QxResourceOwner* resources, const char* name)
{
    if (resources->FindResource(name, kArchiveType) == nullptr)
        return nullptr;
    BMessage* archive = resources->FindArchivedObject(name, kArchiveType);
    // An archive without any fields counts as missing.
    if (archive->IsEmpty()) {
        delete archive;
        return nullptr;
    }
    return archive;
}

BBitmap* load_background_bitmap(QxResourceOwner* resources)
{
    BMessage* archive = load_archive(resources, "Background Bitmap");
    if (archive == nullptr)
        return nullptr;
    BBitmap* bitmap = dynamic_cast<BBitmap*>(BBitmap::Instantiate(archive));
    delete archive;
    if (bitmap != nullptr && !bitmap->IsValid()) {
        delete bitmap;
        bitmap = nullptr;
    }
    return bitmap;
}

} // namespace

BBitmap* bitmap_from_cmap8_icon(const void* bytes, uint32 size)
{
    // SetBits below is told to read 1024 bytes, so a shorter resource would be read past its end.
    if (bytes == nullptr || size != kIconBytes)
        return nullptr;
    BBitmap* icon = new BBitmap(BRect(0, 0, 31, 31), B_RGB32);
    icon->SetBits(bytes, int32(kIconBytes), 0, B_CMAP8);
    return icon;
}

BBitmap* cut_icon_quadrant(const BBitmap* icon, int32 offset)
{
    BBitmap* quadrant = new BBitmap(BRect(0, 0, 15, 15), B_RGB32);
    // The offset counts bytes, not pixels, so it is added to a byte pointer.
    const uint8* source = static_cast<const uint8*>(icon->Bits()) + offset;
    uint8* target = static_cast<uint8*>(quadrant->Bits());
    // Rows of 16 pixels (64 bytes) out of the strip's rows of 128 bytes.
    for (int32 row = 0; row < 16; row++)
        memcpy(target + row * quadrant->BytesPerRow(), source + row * icon->BytesPerRow(), 64);
    return quadrant;
}

bool load_handler_resources(QxResourceOwner* resources)
{
    if (resources == nullptr || resources->CountResourceFiles() == 0)
        return false;
    // The globals are the process's. The add-on instantiated once more finds
    // them loaded and keeps them: windows of the first handler may still
    // show them, and loading again would lose the first set.
    if (texteditorwindowarchive == nullptr)
        texteditorwindowarchive = load_archive(resources, "TovoDocumentWindow");
    if (backgroundbitmap == nullptr)
        backgroundbitmap = load_background_bitmap(resources);

    BBitmap** functions[4] = {&freehandbitmap, &linearbitmap, &sinebitmap, &expbitmap};
    bool haveFunctions = load_icon_strip(resources, "functions", functions);
    BBitmap** other[4] = {&smoothbitmap, &loadbitmap, &savebitmap, nullptr};
    bool haveOther = load_icon_strip(resources, "other", other);

    struct
    {
        const char* name;
        BBitmap** global;
    } singles[] = {
        {"pencil", &freehandbitmap32}, {"linear", &linearbitmap32}, {"sine", &sinebitmap32},
        {"exponential", &expbitmap32}, {"hammer", &smoothbitmap32}, {"leftarrow", &loadbitmap32},
        {"rightarrow", &savebitmap32},
    };
    for (const auto& single : singles) {
        if (*single.global == nullptr)
            *single.global = load_icon(resources, single.name);
    }

    return texteditorwindowarchive != nullptr && backgroundbitmap != nullptr && haveFunctions &&
           haveOther;
}
