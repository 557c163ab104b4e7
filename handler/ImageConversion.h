#pragma once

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

// A new menu field "Format:" whose pop-up menu "formats" lists every image
// format that can be written, once each, with its message '4mat' ("index",
// the item's position; "type", the format's type code). The item of type is
// marked, the first one when type is 0. Given to the caller.
BMenuField* GetOutputImageFormatsMenu(uint32 type);
