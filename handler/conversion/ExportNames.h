#pragma once

#include <string>

#include <SupportDefs.h>

// The file name an export writes: name as given when it has an extension,
// else name with the usual extension of the translator format type (from
// the format's MIME type, "image/png" giving ".png"; nothing is added for a
// format whose type is unknown).
std::string tovo_export_file_name(const char* name, uint32 type);

// The usual extension (without the dot) of an image MIME type, or empty.
std::string tovo_extension_for_mime_type(const char* mimeType);

// The name the export panel suggests for a document named documentName: its
// name without the extension ("photo.jpg" and "photo.tovo" give "photo"),
// with the usual extension of format type.
std::string tovo_export_suggestion(const char* documentName, uint32 type);

// The writable format whose usual extension name has ("picture.JPEG" gives
// the JPEG format); 0 when the name has none or no such format exists.
uint32 tovo_format_for_file_name(const char* name);
