#pragma once

#include <string>

#include <SupportDefs.h>

class BBitmap;
class BMenuField;
struct entry_ref;

// Reading and writing ordinary image files through the translation kit's
// default roster. Each failure shows its alert (tovo_alert, HandlerAlerts.h)
// and returns -1; no document or file is changed then.
//
// Threads: any thread, with no lock held that the Qt thread takes (the
// alerts wait for the user); each call uses only its own objects.

// Reads the file at ref (links followed) into a new opaque B_RGB32 bitmap,
// *result, given to the caller. 0 or -1.
int32 ConvertFileToBBitmap(entry_ref* ref, BBitmap** result);

// Writes bitmap as the file name (a leaf name) in the folder directory, in
// the translator format type; an existing file is replaced, atomically, so a
// failure leaves it as it was. The bitmap stays the caller's. 0 or -1.
int32 ConvertBBitmapToFile(BBitmap* bitmap, entry_ref* directory, const char* name, uint32 type);

// The same two without alerts, for batch work: a failure's reason goes to
// *error as a short phrase without the path ("no such file").
//
// Reads the picture file at path (links followed). 0 or -1.
int32 read_image_file(const char* path, BBitmap** result, std::string* error);
// Writes bitmap to path (replaced atomically) in the translator format type;
// quality (1..100) is for lossy formats, -1 for their default. 0 or -1.
int32 write_image_file(BBitmap* bitmap, const char* path, uint32 type, int32 quality,
                       std::string* error);

// bitmap as B_RGB32, which the document works on (pictures from translators
// or the scaler may carry alpha): bitmap itself when it is, else a converted
// copy, bitmap then deleted. Null stays null.
BBitmap* as_rgb32(BBitmap* bitmap);

// The writable format that name stands for: its usual extension ("jpg"), its
// MIME subtype ("jpeg") or the first word of its name, in any case. *type
// gets its type code, *extension its usual extension (may be empty).
// false when no installed writer knows the name.
bool find_output_image_format(const char* name, uint32* type, std::string* extension);

// A new menu field "Format:" whose pop-up menu "formats" lists every image
// format that can be written, once each, with its message TOVO_EXPORT_FORMAT ("index",
// the item's position; "type", the format's type code). The item of type is
// marked, the first one when type is 0. Given to the caller.
BMenuField* GetOutputImageFormatsMenu(uint32 type);
