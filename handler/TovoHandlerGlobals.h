#pragma once

// The process-wide globals of the deformation document handler add-on,
// exported as plain C data symbols. The handler's constructor sets them
// once from the add-on's resources (a missing resource leaves its globals
// null); afterwards any thread may read them. They live until the add-on is
// unloaded, except distances, which the handler deletes with itself.

class BBitmap;
class BMessage;
class IMP_Distances;

extern "C" {

// "application/x-PLEK-tovotransformation": the MIME type of deformation
// documents and the handler's signature.
extern const char* TOVO_SIGNATURE;

// The archived editor window ("TovoDocumentWindow").
extern BMessage* texteditorwindowarchive;

// The distance table of radius 201 that every document's matter is given.
extern IMP_Distances* distances;

// 16 x 16 B_RGB32 icons of the brush modes (from "functions") and of
// smoothing, loading and saving brushes (from "other").
extern BBitmap* freehandbitmap;
extern BBitmap* linearbitmap;
extern BBitmap* sinebitmap;
extern BBitmap* expbitmap;
extern BBitmap* smoothbitmap;
extern BBitmap* loadbitmap;
extern BBitmap* savebitmap;

// 32 x 32 B_RGB32 icons, from "pencil", "linear", "sine", "exponential",
// "hammer", "leftarrow" and "rightarrow".
extern BBitmap* freehandbitmap32;
extern BBitmap* linearbitmap32;
extern BBitmap* sinebitmap32;
extern BBitmap* expbitmap32;
extern BBitmap* smoothbitmap32;
extern BBitmap* loadbitmap32;
extern BBitmap* savebitmap32;

// The 64 x 64 B_RGB32 "Background Bitmap".
extern BBitmap* backgroundbitmap;
}
