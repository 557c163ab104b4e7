/*
 * Works out an export's file name by asking the installed translators which MIME type belongs to a
 * format code, then turning that type into an extension. The lookup runs only for a name that has
 * no extension yet. When it finds nothing usable, the result is an empty string, and the name
 * stays as it was.
 */
#include "ExportNames.h"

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

std::string mime_type_of(uint32 type)
{
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    translator_id* translators = nullptr;
    int32 count = 0;
    std::string found;
    if (roster->GetAllTranslators(&translators, &count) != B_OK)
        return found;
    // The first match with a non-empty MIME string ends the search; an empty one lets the next
    // translator try.
    for (int32 i = 0; i < count && found.empty(); i++) {
        const translation_format* formats = nullptr;
        int32 formatCount = 0;
        if (roster->GetOutputFormats(translators[i], &formats, &formatCount) != B_OK)
            continue;
        for (int32 j = 0; j < formatCount; j++) {
            if (formats[j].type == type && formats[j].group == B_TRANSLATOR_BITMAP) {
                found = formats[j].MIME;
                break;
            }
        }
    }
    delete[] translators;
    return found;
}

} // namespace

std::string tovo_extension_for_mime_type(const char* mimeType)
{
    if (mimeType == nullptr || strncmp(mimeType, "image/", 6) != 0)
        return "";
    const char* subtype = mimeType + 6;
    // The table is searched with the full subtype, before the x- is cut off: vnd.microsoft.icon
    // has dots and would be refused further down.
    for (const auto& entry : kExtensions) {
        if (strcmp(subtype, entry.subtype) == 0)
            return entry.extension;
    }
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
    // A leading dot alone makes no extension, so .photo goes on, and so does a name ending in its
    // dot; v1.2 is returned unchanged.
    if (dot != std::string::npos && dot > 0 && dot + 1 < file.size())
        return file;
    std::string extension = tovo_extension_for_mime_type(mime_type_of(type).c_str());
    if (extension.empty() || file.empty())
        return file;
    // A name ending in a dot gets no second one. The name is not empty here, so size() - 1 cannot
    // wrap.
    if (dot == file.size() - 1)
        return file + extension;
    return file + "." + extension;
}
