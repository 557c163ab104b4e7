#pragma once

// The text manifest that lists the resources of one executable or add-on.
//
// One resource a line; blank lines and lines starting with # are skipped:
//
//     TYPE  ID  NAME  SOURCE
//
//   TYPE    a four-character code in single quotes ('ICON'), or a number
//           (decimal, or hexadecimal after 0x)
//   ID      a signed 32-bit decimal number
//   NAME    text in double quotes, shorter than 256 bytes; \" and \\ stand
//           for a quote and a backslash ("" for no name)
//   SOURCE  the resource's bytes: either the quoted path of a file, relative
//           to the manifest's folder (then to each search folder in turn)
//           or absolute; or the word text followed by quoted text, whose
//           bytes and a terminating NUL are the resource
//
// Example:
//     'ICON'  101  "functions"   "icons/functions.cmap8"
//     'MIMS'  1    "BEOS:TYPE"   text "application/x-norvik-documenthandler"
//
// No two resources may share a type and an id, or a type and a non-empty name.

#include <string>
#include <vector>

#include <SupportDefs.h>

struct manifest_entry
{
    type_code type;
    int32 id;
    std::string name;
    // Exactly one of the two is set: the file found for the source, or the
    // bytes of a text source (with its NUL).
    std::string file;
    std::vector<uint8> text;
    int line;
};

// Parses manifest text. Relative file sources are looked up in the given
// folders in order (the first one is normally the manifest's own folder);
// a file that is in none of them is an error. On failure, error says which
// line is wrong and why.
bool parse_resource_manifest(const std::string& text, const std::vector<std::string>& folders,
                             std::vector<manifest_entry>* entries, std::string* error);
