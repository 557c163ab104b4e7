// The first image of an editor window: the one it was given, the image file
// of a reopened document, the default image or a plain one.
#include "window/TovoEditorWindow.h"

#include <algorithm>
#include <string>

#include <Bitmap.h>
#include <Directory.h>
#include <Entry.h>
#include <InterfaceDefs.h>
#include <Path.h>

#include "HandlerAlerts.h"
#include "conversion/ImageConversion.h"
#if __has_include("ScaleBitmap.h")
#include "conversion/ScaleBitmap.h"
// Without the scaler, show_stored_image falls back to a copy at the image's own size.
#define TOVO_HAVE_SCALER 1
#endif
#include "TovoDocumentHandler.h"
#include "document/TovoDocument.h"

namespace {

// Relative to the application's folder, where load_default_image looks it up.
const char* const kDefaultImage = "Transformations/Default Image";

// Gives the document a shown bitmap separate from its source when no scaling is done.
BBitmap* copy_of(BBitmap* bitmap)
{
    return new BBitmap(bitmap);
}

} // namespace

// Both bitmaps are handed over here: the canvas is set not to own what it shows, so callers must
// not delete either one afterwards. The window is sized and the picture fitted last, once the
// canvas has its bitmap.
void TovoEditorWindow::show_image(BBitmap* source, BBitmap* shown)
{
    SetCanvasBitmap(shown);
    m_tovo_document->SetBitmap(source, shown);
    SetOptimalWindowSize();
    FitLargePicture();
}

// Load problems are collected after the image is chosen, so the window has a picture, from
// whichever source, before the alert appears.
void TovoEditorWindow::load_first_image(BBitmap* bitmap)
{
    choose_first_image(bitmap);
    std::string problems = m_tovo_document->TakeLoadProblems();
    if (!problems.empty()) {
        std::string text = "Part of this document could not be read and is left out: " + problems +
                           ". The rest opens as it was saved.";
        tovo_alert("", text.c_str(), "OK", B_WARNING_ALERT);
    }
}

// A picture of a reopened document, at the size its rubber was stored for.
void TovoEditorWindow::show_stored_image(BBitmap* image)
{
    // The converted pointer replaces the old one, which is not used again.
    image = as_rgb32(image);
    BBitmap* shown = nullptr;
#ifdef TOVO_HAVE_SCALER
    // The size is passed less one, the way BRect edges count: a stored width of 640 goes over as
    // 639.
    if (m_tovo_document->HasStoredRubber()) {
        // The rubber was stored for the image at the size it was shown then.
        shown = as_rgb32(ScaleBitmap(image, float(m_tovo_document->StoredImageWidth() - 1),
                                     float(m_tovo_document->StoredImageHeight() - 1), 1));
    }
#endif
    if (shown == nullptr)
        shown = copy_of(image);
    show_image(image, shown);
}

// Tries the sources in turn and stops at the first that gives a picture: the bitmap passed in, the
// picture inside the document, the file at its image path, the default image, the plain one. Takes
// over bitmap, which may be null.
void TovoEditorWindow::choose_first_image(BBitmap* bitmap)
{
    // Holding Option skips every source and starts plain; the bitmap is deleted because this
    // method owns it.
    if (modifiers() & B_OPTION_KEY) {
        delete bitmap;
        show_plain_image();
        return;
    }
    if (bitmap != nullptr) {
        bitmap = as_rgb32(bitmap);
        // The stored rubber was made for another picture, so it goes before the new one is set.
        m_tovo_document->DropStoredRubber();
        show_image(bitmap, copy_of(bitmap));
        return;
    }
    // A picture saved inside the document is the one it was worked on.
    if (BBitmap* inside = m_tovo_document->TakeStoredPicture()) {
        show_stored_image(inside);
        return;
    }
    const BPath& imagePath = m_tovo_document->ImagePath();
    if (imagePath.InitCheck() == B_OK && imagePath.Path()[0] != '\0') {
        BEntry entry(imagePath.Path(), true);
        entry_ref ref;
        BBitmap* image = nullptr;
        // After either alert the code falls through to the default image, so the window is not
        // left empty.
        if (!entry.Exists() || entry.GetRef(&ref) != B_OK) {
            tovo_alert("", "The image file is not found!", "OK", B_INFO_ALERT);
        } else if (ConvertFileToBBitmap(&ref, &image) != 0 || image == nullptr) {
            tovo_alert("", "The image file is not valid!", "OK", B_INFO_ALERT);
        } else {
            show_stored_image(image);
            return;
        }
    }
    if (!load_default_image())
        show_plain_image();
}

// Returns false without an alert when the handler or the file is missing; a file that is there but
// cannot be converted is reported. The caller then shows the plain image.
bool TovoEditorWindow::load_default_image()
{
    QxDocumentHandler* handler = m_tovo_document->DocumentHandler();
    if (handler == nullptr)
        return false;
    BDirectory folder(handler->ApplicationFolder());
    BEntry entry;
    entry_ref ref;
    if (folder.InitCheck() != B_OK || folder.FindEntry(kDefaultImage, &entry, true) != B_OK ||
        !entry.Exists() || entry.GetRef(&ref) != B_OK)
        return false;
    BBitmap* image = nullptr;
    if (ConvertFileToBBitmap(&ref, &image) != 0 || image == nullptr) {
        tovo_alert("", "Default Image is not a valid image file!", "OK", B_INFO_ALERT);
        return false;
    }
    image = as_rgb32(image);
    show_image(image, copy_of(image));
    BPath path(&entry);
    if (path.InitCheck() == B_OK)
        m_tovo_document->SetImagePath(path.Path());
    return true;
}

void TovoEditorWindow::show_plain_image()
{
    // BRect edges are inclusive, so this is 256 by 256 pixels.
    BBitmap* plain = new BBitmap(BRect(0, 0, 255, 255), B_RGB32);
    uint32* bits = static_cast<uint32*>(plain->Bits());
    // BitsLength counts bytes and the fill runs in 32-bit pixels: 262144 bytes make 65536 of them.
    std::fill(bits, bits + plain->BitsLength() / 4, 0xFFDBD898u);
    m_tovo_document->DropStoredRubber();
    show_image(plain, copy_of(plain));
}

bool TovoEditorWindow::GetFileFolder(entry_ref* folder)
{
    if (QxDocumentWindow::GetFileFolder(folder))
        return true;
    // The picture's folder, unless the picture is one of the application's
    // own (the default image): that folder is not the user's.
    const BPath& picture = m_tovo_document->ImagePath();
    if (picture.InitCheck() != B_OK || picture.Path() == nullptr)
        return false;
    BPath application;
    if (DocumentHandler() != nullptr &&
        application.SetTo(DocumentHandler()->ApplicationFolder()) == B_OK) {
        // The closing slash keeps a sibling folder from matching: with the application in
        // /apps/Tovo, a picture in /apps/Tovo Pictures still counts as the user's.
        std::string inside = std::string(application.Path()) + "/";
        if (std::string(picture.Path()).compare(0, inside.size(), inside) == 0)
            return false;
    }
    BPath parent;
    if (picture.GetParent(&parent) != B_OK)
        return false;
    BEntry entry(parent.Path(), true);
    return entry.IsDirectory() && entry.GetRef(folder) == B_OK;
}
