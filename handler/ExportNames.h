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
