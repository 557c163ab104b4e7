/*
 * Moves pictures between files and B_RGB32 bitmaps through the installed translators, and lists
 * the formats they can write. Reading translates the file, detaches the bitmap and makes it
 * opaque; writing translates into memory first and passes the finished bytes to
 * write_file_atomically. Each direction comes in two forms over the same helpers: one reports
 * failures in alerts, the other in an error string for its caller. Both forms return 0 on success
 * and -1 on failure. The format list is built anew from the roster each time it is needed.
 */
#include "conversion/ImageConversion.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "HandlerMessages.h"
#include "conversion/ExportNames.h"

namespace {

// A writable image format as the formats menu lists it.
struct OutputFormat
{
    const translation_format* format;
    // Quality times capability as the translator rates itself; used only to choose between entries
    // of the same type.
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
            // The generic bitmap type is the translators' common exchange format, not a file
            // format to offer.
            if (format.group != B_TRANSLATOR_BITMAP || format.type == B_TRANSLATOR_BITMAP)
                continue;
            float merit = format.quality * format.capability;
            bool known = false;
            for (OutputFormat& other : kept) {
                if (other.format->type != format.type)
                    continue;
                known = true;
                // Replaced in place, so the type keeps its position in the list. With 0.5 * 0.8 =
                // 0.40 kept, an entry of 0.6 * 0.7 = 0.42 takes over; an equal merit leaves the
                // earlier one.
                if (merit > other.merit)
                    other = OutputFormat{&format, merit};
            }
            if (!known)
                kept.push_back(OutputFormat{&format, merit});
        }
    }
    // Frees only the ids. The kept entries point into the translators' own format tables, which
    // must stay loaded while the list is in use.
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
    // Takes over the bitmap passed in: it is either returned itself or deleted, on failure too, so
    // the caller may use only the result.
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
    // Sets the top byte of each word and leaves the colour: 0x00123456 becomes 0xFF123456. The
    // count comes from the buffer length, so padding at the row ends is covered as well.
    for (int32 i = 0; i < words; i++)
        word[i] |= 0xFF000000u;
    return bitmap;
}

// A name that stays inside its folder.
bool is_leaf_name(const char* name)
{
    // Refuses "a/b", "." and "..", any of which would make the path built from the folder point
    // elsewhere.
    return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The file's picture as a new opaque B_RGB32 bitmap, or null.
BBitmap* translate_file(BFile* file)
{
    BBitmapStream stream;
    BBitmap* bitmap = nullptr;
    // The order of the tests matters: the stream has a bitmap to give only after a successful
    // translation. Detaching makes the bitmap ours, so the stream's destructor does not delete it.
    if (BTranslatorRoster::Default()->Translate(file, nullptr, nullptr, &stream,
                                                B_TRANSLATOR_BITMAP) != B_OK ||
        stream.DetachBitmap(&bitmap) != B_OK || bitmap == nullptr)
        return nullptr;
    return opaque_rgb32(bitmap);
}

// The bitmap in the format type, in memory, so that a failed translation
// never touches a file. The bitmap stays the caller's.
bool translate_bitmap(BBitmap* bitmap, uint32 type, int32 quality, BMallocIO* output)
{
    BMessage extension;
    // Zero or less sends no quality setting and leaves the choice to the translator.
    if (quality > 0)
        extension.AddInt32("quality", quality);
    BBitmapStream stream(bitmap);
    status_t translated =
        BTranslatorRoster::Default()->Translate(&stream, nullptr, &extension, output, type);
    BBitmap* detached = nullptr;
    // The stream took ownership of the bitmap when it was constructed. Detaching it, whether or
    // not the translation worked, keeps the destructor from deleting the caller's bitmap.
    stream.DetachBitmap(&detached);
    return translated == B_OK && output->BufferLength() > 0;
}

// Returns the failure code itself, so that callers can report and leave in one statement.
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
    // The true follows a symbolic link to its target, so the checks and the path in later alerts
    // are about the real file.
    if (ref == nullptr || entry.SetTo(ref, true) != B_OK || !entry.Exists()) {
        tovo_alert("", "File does not exist!\n", "OK", B_INFO_ALERT);
        return -1;
    }
    BPath path;
    entry.GetPath(&path);
    const char* name = path.Path() != nullptr ? path.Path() : "";
    BFile file(&entry, B_READ_ONLY);
    // The folder test stands on its own because opening a folder for reading can succeed.
    if (file.InitCheck() != B_OK || entry.IsDirectory()) {
        alert_with_path(name, " cannot be opened!\n");
        return -1;
    }
    BBitmap* bitmap = translate_file(&file);
    if (bitmap == nullptr) {
        alert_with_path(name, " could not be identified as a bitmap! Please install support "
                              "for its image format.\n");
        return -1;
    }
    *result = bitmap;
    return 0;
}

int32 ConvertBBitmapToFile(BBitmap* bitmap, entry_ref* directory, const char* name, uint32 type)
{
    BEntry folder;
    // The name is checked before any path is built, and the folder may be given through a link.
    if (bitmap == nullptr || directory == nullptr || !is_leaf_name(name) ||
        folder.SetTo(directory, true) != B_OK || !folder.IsDirectory())
        return creation_error();
    BPath path;
    if (folder.GetPath(&path) != B_OK || path.Append(name) != B_OK)
        return creation_error();

    BMallocIO output;
    // Everything is translated before the disk is touched, so a failure here leaves a file already
    // at that path as it was.
    if (!translate_bitmap(bitmap, type, -1, &output)) {
        tovo_alert("Tovo error", "Image file translation error! The file was not written.", "OK",
                   B_STOP_ALERT);
        return -1;
    }
    std::string mimeType = mime_type_of(type);
    // The MIME type goes along with the data; null stands for a type no translator names.
    if (write_file_atomically(path.Path(), output.Buffer(), output.BufferLength(),
                              mimeType.empty() ? nullptr : mimeType.c_str()) != B_OK)
        return creation_error();
    return 0;
}

int32 read_image_file(const char* path, BBitmap** result, std::string* error)
{
    struct stat info;
    int descriptor = -1;
    // The trial open is there for its errno, which gives the caller a reason such as a denied
    // permission; BFile opens the file again below. error must not be null, and is left alone on
    // success.
    if (path == nullptr || result == nullptr || stat(path, &info) != 0 ||
        (descriptor = open(path, O_RDONLY | O_CLOEXEC)) < 0) {
        *error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return -1;
    }
    close(descriptor);
    // Opening a folder read-only succeeds, so it needs a message of its own before translation is
    // tried.
    if (S_ISDIR(info.st_mode)) {
        *error = "is a folder, not a picture";
        return -1;
    }
    BFile file(path, B_READ_ONLY);
    BBitmap* bitmap = file.InitCheck() == B_OK ? translate_file(&file) : nullptr;
    if (bitmap == nullptr) {
        *error = "not a picture that can be read (damaged, or of a format no installed image "
                 "plug-in reads)";
        return -1;
    }
    *result = bitmap;
    return 0;
}

int32 write_image_file(BBitmap* bitmap, const char* path, uint32 type, int32 quality,
                       std::string* error)
{
    BMallocIO output;
    // The bitmap remains the caller's on every path, and quality counts only above zero.
    if (bitmap == nullptr || path == nullptr || !translate_bitmap(bitmap, type, quality, &output)) {
        *error = "the picture cannot be put into that format";
        return -1;
    }
    std::string mimeType = mime_type_of(type);
    status_t written = write_file_atomically(path, output.Buffer(), output.BufferLength(),
                                             mimeType.empty() ? nullptr : mimeType.c_str());
    if (written != B_OK) {
        // Only causes the user can act on get their own wording; other codes share the general
        // one.
        switch (written) {
        case B_PERMISSION_DENIED:
        case B_NOT_ALLOWED:
            *error = "cannot be written: permission denied";
            break;
        case B_DEVICE_FULL:
            *error = "cannot be written: the disk is full";
            break;
        case B_ENTRY_NOT_FOUND:
            *error = "cannot be written: no such folder";
            break;
        default:
            *error = "cannot be written";
            break;
        }
        return -1;
    }
    return 0;
}

BBitmap* as_rgb32(BBitmap* bitmap)
{
    // Null and bitmaps already in B_RGB32 come back as they are. Otherwise the argument is
    // deleted, so callers must go on with the returned pointer only.
    if (bitmap == nullptr || bitmap->ColorSpace() == B_RGB32)
        return bitmap;
    BBitmap* converted = new BBitmap(bitmap->Bounds(), B_RGB32);
    converted->ImportBits(bitmap);
    delete bitmap;
    return converted;
}

bool find_output_image_format(const char* name, uint32* type, std::string* extension)
{
    auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower((unsigned char)c));
        return text;
    };
    std::string wanted = lower(name != nullptr ? name : "");
    // Accepts an extension with its dot: ".JPG" becomes "jpg".
    if (!wanted.empty() && wanted[0] == '.')
        wanted.erase(0, 1);
    if (wanted.empty())
        return false;
    for (const OutputFormat& format : output_image_formats()) {
        std::string mime = format.format->MIME;
        std::string usual = tovo_extension_for_mime_type(mime.c_str());
        // For a MIME type outside "image/" this stays empty and cannot match, since wanted is not
        // empty here.
        std::string subtype = mime.compare(0, 6, "image/") == 0 ? mime.substr(6) : std::string();
        if (subtype.compare(0, 2, "x-") == 0)
            subtype.erase(0, 2);
        std::string label = lower(format.format->name);
        // Only the first word of the translator's format name counts: "PNG image" gives "png".
        // Without a space the whole name is used.
        label = label.substr(0, label.find(' '));
        // Any of three spellings will do: for "image/jpeg" both "jpg" and "jpeg" match. The first
        // format in list order wins, and the outputs are set only on a match.
        if (wanted == usual || wanted == subtype || wanted == label) {
            *type = format.format->type;
            *extension = usual;
            return true;
        }
    }
    return false;
}

BMenuField* GetOutputImageFormatsMenu(uint32 type)
{
    BPopUpMenu* menu = new BPopUpMenu("formats", true, true);
    std::vector<OutputFormat> formats = output_image_formats();
    for (size_t i = 0; i < formats.size(); i++) {
        BMessage* message = new BMessage(TOVO_EXPORT_FORMAT);
        message->AddInt32("index", (int32)i);
        // Stored as a signed value with the same 32 bits; a receiver casts it back to uint32.
        message->AddInt32("type", (int32)formats[i].format->type);
        BMenuItem* item = new BMenuItem(formats[i].format->name, message);
        menu->AddItem(item);
        // Type 0 asks for no particular format and marks the first one. A type that is not in the
        // list leaves every item unmarked.
        if (formats[i].format->type == type || (type == 0 && i == 0))
            item->SetMarked(true);
    }
    // Each object passes to the next, message to item, item to menu and menu to field, so the
    // caller has only the field to look after.
    BMenuField* field = new BMenuField(BRect(0, 0, 300, 25), nullptr, "Format:", menu,
                                       B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    field->SetDivider(be_plain_font->StringWidth("Format:") + 8);
    return field;
}
