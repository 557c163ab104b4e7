/*
 * Maps translator format types to file name extensions and back, with MIME types as the link
 * between them. From type to name, the type is looked up among the installed translators and its
 * MIME string alone decides the extension. From name to type the search runs the other way: the
 * extension of each writable format is worked out in turn until one equals the name's. Nothing is
 * cached, so every lookup walks the default roster again.
 */
#include "conversion/ExportNames.h"

#include <cctype>
#include <cstring>

#include <TranslationDefs.h>
#include <TranslatorRoster.h>

namespace {

// Subtypes whose usual extension is not the subtype itself.
const struct
{
    const char* subtype;
    const char* extension;
} kExtensions[] = {
    {"jpeg", "jpg"},
    {"tiff", "tif"},
    {"x-tga", "tga"},
    {"x-targa", "tga"},
    {"x-portable-pixmap", "ppm"},
    {"x-portable-graymap", "pgm"},
    {"x-portable-bitmap", "pbm"},
    {"x-xpixmap", "xpm"},
    {"x-xbitmap", "xbm"},
    {"vnd.microsoft.icon", "ico"},
    {"x-icon", "ico"},
    {"x-ms-bmp", "bmp"},
    {"vnd.wap.wbmp", "wbmp"},
};

// Every bitmap output format of the installed translators, in order.
template <typename Visit> void each_output_format(Visit visit)
{
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    translator_id* translators = nullptr;
    int32 count = 0;
    if (roster->GetAllTranslators(&translators, &count) != B_OK)
        return;
    // Set once visit returns true; it ends both loops without returning, so the id array below is
    // still freed.
    bool done = false;
    for (int32 i = 0; i < count && !done; i++) {
        const translation_format* formats = nullptr;
        int32 formatCount = 0;
        if (roster->GetOutputFormats(translators[i], &formats, &formatCount) != B_OK)
            continue;
        for (int32 j = 0; j < formatCount && !done; j++) {
            if (formats[j].group == B_TRANSLATOR_BITMAP && formats[j].type != B_TRANSLATOR_BITMAP)
                done = visit(formats[j]);
        }
    }
    delete[] translators;
}

std::string lower_case(std::string text)
{
    // The cast matters: tolower is undefined for negative values, which a plain char holds for
    // bytes above 127.
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

std::string mime_type_of(uint32 type)
{
    std::string found;
    // A matching entry with an empty MIME string does not stop the search, so a later translator
    // can still name the type.
    each_output_format([&](const translation_format& format) {
        if (format.type == type)
            found = format.MIME;
        return !found.empty();
    });
    return found;
}

} // namespace

std::string tovo_extension_for_mime_type(const char* mimeType)
{
    if (mimeType == nullptr || strncmp(mimeType, "image/", 6) != 0)
        return "";
    const char* subtype = mimeType + 6;
    for (const auto& entry : kExtensions) {
        if (strcmp(subtype, entry.subtype) == 0)
            return entry.extension;
    }
    // Must follow the table, whose entries are spelled with their "x-": "x-xbitmap" gives "xbm"
    // there, while an unlisted "x-pcx" becomes "pcx" here.
    if (strncmp(subtype, "x-", 2) == 0)
        subtype += 2;
    // Subtypes with suffixes ("svg+xml") or parameters are no extension.
    if (*subtype == '\0' || strpbrk(subtype, "+;. ") != nullptr)
        return "";
    return subtype;
}

std::string tovo_export_file_name(const char* name, uint32 type)
{
    std::string file = name != nullptr ? name : "";
    size_t dot = file.rfind('.');
    // A dot counts only with text on both sides, so ".profile" and "photo." both go on to get an
    // extension.
    if (dot != std::string::npos && dot > 0 && dot + 1 < file.size())
        return file;
    std::string extension = tovo_extension_for_mime_type(mime_type_of(type).c_str());
    if (extension.empty() || file.empty())
        return file;
    // "photo." already ends in the dot and becomes "photo.png", not "photo..png".
    if (dot == file.size() - 1)
        return file + extension;
    return file + "." + extension;
}

std::string tovo_export_suggestion(const char* documentName, uint32 type)
{
    std::string stem = documentName != nullptr ? documentName : "";
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.erase(dot);
    return tovo_export_file_name(stem.c_str(), type);
}

uint32 tovo_format_for_file_name(const char* name)
{
    const char* dot = name != nullptr ? strrchr(name, '.') : nullptr;
    if (dot == nullptr || dot == name || dot[1] == '\0')
        return 0;
    std::string extension = lower_case(dot + 1);
    // Spellings of the same extension.
    if (extension == "jpeg" || extension == "jpe")
        extension = "jpg";
    else if (extension == "tiff")
        extension = "tif";
    uint32 found = 0;
    // The first translator in roster order wins when several formats share an extension.
    each_output_format([&](const translation_format& format) {
        if (tovo_extension_for_mime_type(format.MIME) == extension)
            found = format.type;
        return found != 0;
    });
    return found;
}
