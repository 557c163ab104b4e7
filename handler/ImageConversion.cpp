/*
 * Turns image files into bitmaps and bitmaps into image files through the translator roster, and
 * builds the menu of formats that can be written. The menu and the MIME type given to a saved file
 * come from the same scan of the translators, so both follow one rule for which translator stands
 * for a type. The conversions return 0 on success and -1 on failure, and alert the user unless the
 * caller gave no place for the result.
 */
#include "ImageConversion.h"

#include <cstring>
#include <string>
#include <vector>

#include <AtomicWrite.h>
#include <Bitmap.h>
#include <BitmapStream.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Font.h>
#include <MallocIO.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <Path.h>
#include <PopUpMenu.h>
#include <TranslatorRoster.h>

#include "HandlerAlerts.h"

namespace {

// A writable image format as the formats menu lists it.
struct OutputFormat
{
    // Points into the array that GetOutputFormats hands out, which belongs to the translator and
    // is not freed here.
    const translation_format* format;
    float merit;
};

// Every image format some translator writes, the best translator's entry for
// each type, in the order first met.
std::vector<OutputFormat> output_image_formats()
{
    std::vector<OutputFormat> kept;
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    translator_id* translators = nullptr;
    int32 count = 0;
    if (roster->GetAllTranslators(&translators, &count) != B_OK)
        return kept;
    for (int32 i = 0; i < count; i++) {
        const translation_format* formats = nullptr;
        int32 formatCount = 0;
        if (roster->GetOutputFormats(translators[i], &formats, &formatCount) != B_OK)
            continue;
        for (int32 j = 0; j < formatCount; j++) {
            const translation_format& format = formats[j];
            // The roster's own bitmap format is left out: translators use it to exchange images,
            // and it is not a file format to offer.
            if (format.group != B_TRANSLATOR_BITMAP || format.type == B_TRANSLATOR_BITMAP)
                continue;
            // Quality 0.5 with capability 0.6 gives 0.30 and loses to 0.4 with 0.8, which gives
            // 0.32.
            float merit = format.quality * format.capability;
            bool known = false;
            for (OutputFormat& other : kept) {
                if (other.format->type != format.type)
                    continue;
                known = true;
                // The better entry takes the old one's place, so the list keeps its order; on a
                // tie the entry met first stays.
                if (merit > other.merit)
                    other = OutputFormat{&format, merit};
            }
            if (!known)
                kept.push_back(OutputFormat{&format, merit});
        }
    }
    // Only the list of ids is the caller's to free.
    delete[] translators;
    return kept;
}

// The MIME type of a writable format, empty when unknown.
std::string mime_type_of(uint32 type)
{
    for (const OutputFormat& format : output_image_formats()) {
        if (format.format->type == type)
            return format.format->MIME;
    }
    return std::string();
}

void alert_with_path(const char* path, const char* text)
{
    std::string message = std::string(path) + text;
    tovo_alert("", message.c_str(), "OK", B_INFO_ALERT);
}

// A copy of bitmap as opaque B_RGB32: the deformation core reads 32-bit words
// without alpha.
BBitmap* opaque_rgb32(BBitmap* bitmap)
{
    // Takes over the bitmap passed in: it is either returned or deleted, also on failure, so the
    // caller must go on with the result alone.
    if (bitmap->ColorSpace() != B_RGB32) {
        BBitmap* converted = new BBitmap(bitmap->Bounds(), B_RGB32);
        if (!converted->IsValid() || converted->ImportBits(bitmap) != B_OK) {
            delete converted;
            delete bitmap;
            return nullptr;
        }
        delete bitmap;
        bitmap = converted;
    }
    uint32* word = (uint32*)bitmap->Bits();
    const int32 words = bitmap->BitsLength() / 4;
    // Only the top byte changes: 0x00112233 becomes 0xFF112233.
    for (int32 i = 0; i < words; i++)
        word[i] |= 0xFF000000u;
    return bitmap;
}

// A name that stays inside its folder.
bool is_leaf_name(const char* name)
{
    // The name is appended to the folder's path, so a/b or .. would lead out of that folder.
    return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

int32 creation_error()
{
    tovo_alert("Tovo error", "Image file creation error.", "Cancel", B_STOP_ALERT);
    return -1;
}

} // namespace

int32 ConvertFileToBBitmap(entry_ref* ref, BBitmap** result)
{
    if (result == nullptr)
        return -1;
    BEntry entry;
    // The true makes the entry follow symbolic links, so the file behind a link is the one opened.
    if (ref == nullptr || entry.SetTo(ref, true) != B_OK || !entry.Exists()) {
        tovo_alert("", "File does not exist!\n", "OK", B_INFO_ALERT);
        return -1;
    }
    BPath path;
    entry.GetPath(&path);
    const char* name = path.Path() != nullptr ? path.Path() : "";
    BFile file(&entry, B_READ_ONLY);
    if (file.InitCheck() != B_OK || entry.IsDirectory()) {
        alert_with_path(name, " cannot be opened!\n");
        return -1;
    }
    BBitmapStream stream;
    BBitmap* bitmap = nullptr;
    // The order matters: DetachBitmap passes ownership from the stream to this function, and only
    // then may opaque_rgb32 delete or replace the bitmap. The caller's result is written only
    // after every step has succeeded.
    if (BTranslatorRoster::Default()->Translate(&file, nullptr, nullptr, &stream,
                                                B_TRANSLATOR_BITMAP) != B_OK ||
        stream.DetachBitmap(&bitmap) != B_OK || bitmap == nullptr ||
        (bitmap = opaque_rgb32(bitmap)) == nullptr) {
        alert_with_path(name, " could not be identified as a bitmap! Please install the "
                              "appropriate Translation Kit add-on.\n");
        return -1;
    }
    *result = bitmap;
    return 0;
}

int32 ConvertBBitmapToFile(BBitmap* bitmap, entry_ref* directory, const char* name, uint32 type)
{
    BEntry folder;
    if (bitmap == nullptr || directory == nullptr || !is_leaf_name(name) ||
        folder.SetTo(directory, true) != B_OK || !folder.IsDirectory())
        return creation_error();
    BPath path;
    if (folder.GetPath(&path) != B_OK || path.Append(name) != B_OK)
        return creation_error();

    // Translated into memory first, so that a failed translation leaves an
    // existing file alone.
    BMallocIO output;
    status_t translated;
    {
        BBitmapStream stream(bitmap);
        translated =
            BTranslatorRoster::Default()->Translate(&stream, nullptr, nullptr, &output, type);
        // The stream takes over the bitmap it is given and would delete it in its destructor.
        // Detaching it first, also after a failed translation, keeps the caller's bitmap alive.
        BBitmap* detached = nullptr;
        stream.DetachBitmap(&detached);
    }
    // A translator that reports success but writes nothing counts as failed, so no empty file
    // replaces an existing one.
    if (translated != B_OK || output.BufferLength() == 0) {
        tovo_alert("Tovo error", "Image file translation error! The file was not written.", "OK",
                   B_STOP_ALERT);
        return -1;
    }
    std::string mimeType = mime_type_of(type);
    if (write_file_atomically(path.Path(), output.Buffer(), output.BufferLength(),
                              mimeType.empty() ? nullptr : mimeType.c_str()) != B_OK)
        return creation_error();
    return 0;
}

BMenuField* GetOutputImageFormatsMenu(uint32 type)
{
    BPopUpMenu* menu = new BPopUpMenu("formats", true, true);
    std::vector<OutputFormat> formats = output_image_formats();
    for (size_t i = 0; i < formats.size(); i++) {
        BMessage* message = new BMessage('4mat');
        message->AddInt32("index", (int32)i);
        message->AddInt32("type", (int32)formats[i].format->type);
        BMenuItem* item = new BMenuItem(formats[i].format->name, message);
        menu->AddItem(item);
        // Type 0 marks the first format; a type that is not in the list leaves nothing marked by
        // this loop.
        if (formats[i].format->type == type || (type == 0 && i == 0))
            item->SetMarked(true);
    }
    BMenuField* field = new BMenuField(BRect(0, 0, 300, 25), nullptr, "Format:", menu,
                                       B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    // Places the menu 8 pixels after the label, whatever the size of the plain font.
    field->SetDivider(be_plain_font->StringWidth("Format:") + 8);
    return field;
}
