#pragma once

#include <atomic>
#include <memory>

#include <Messenger.h>

#include <QxDocumentHandler.h>

#include "HandlerMessages.h"
#include "TovoHandlerServices.h"
#include "document/RecoveryFile.h"

class BBitmap;
class QxAddOnHandler;
class TovoDocument;

// The document handler of deformation documents, made by the add-on's
// exported Instantiate. Its constructor describes the handler in Info(),
// reads the add-on's resources into the globals of TovoHandlerGlobals.h,
// builds the shared distance table, loads the tool add-ons of the
// application's "AddOns" folder (every one instantiated once) and writes the
// three preset brushes into its preferences when it has none; it then makes
// documents and their editor windows on request.
//
// Colour words ("color" of TOVO_NEW_PLAIN_COLOR, NewPlainColor): red in bits 24-31, green
// 16-23, blue 8-15; bits 0-7 are ignored. Pixels made from one are the bytes
// blue, green, red, 255.
//
// Threads: a looper; its commands run on its own thread, New() and Open()
// also on the application's (see QxDocumentHandler). Messages may be posted
// to it once Instantiate has returned. The tool add-on handler and the
// distance table are made by the constructor and live as long as the
// handler; any thread may read them.
class TovoDocumentHandler : public QxDocumentHandler, public TovoHandlerServices
{
public:
    TovoDocumentHandler(entry_ref* handlerFile, entry_ref* applicationFolder);
    ~TovoDocumentHandler() override;

    void MessageReceived(BMessage* message) override;
    // Page 0: "Undo", the memory bound of the documents' undo histories.
    QxPreferenceView* GetPreferenceEditor(int32 index) override;
    // An untitled document; its window loads the default image.
    int32 New() override;
    // A document read from the saved file. A file that is not a deformation
    // document but an image opens as a new document on that image; -1 when
    // it is neither.
    int32 Open(entry_ref* ref) override;
    // An untitled document on a width x height image of one colour (limited
    // to 1..4096 each).
    virtual int32 NewPlainColor(int32 width, int32 height, int32 color);
    // An untitled document on bitmap, which the new window and document own.
    virtual int32 OpenBitmap(BBitmap* bitmap);
    // A new document on the picture read from the file at picture: named
    // after the file (its window is titled so) and remembering its path.
    int32 OpenPicture(BBitmap* bitmap, const entry_ref* picture);

    QxAddOnHandler* GetTransformerHandler() override { return m_transformer_handler; }
    IMP_Distances* GetDistanceTable() override;

    // Whether the resources an editor window needs were all found.
    bool HasResources() const { return m_has_resources; }

    // For each recovery file that no running process keeps (a run that was
    // killed or crashed with unsaved changes), asks "Recover" or "Discard":
    // a recovered document opens in a window, unsaved, named "<name>
    // (recovered)", saving to the file it came from when that still exists,
    // and keeps the recovery file until it is saved or closed; a discarded
    // one's file is removed. When something was recovered, firstWindow (the
    // run's first window when it is a plain new document; invalid
    // otherwise) closes if nobody has touched it yet.
    // On the handler's thread; posted to it ("window") after the first
    // window of a run.
    void OfferRecovery(const BMessenger& firstWindow);
    // The document of a recovery file's message (RecoveryFile::Read), as
    // OfferRecovery makes it for its window: named after the name it had,
    // dirty, its file the one it came from when that exists. The caller owns
    // it.
    TovoDocument* RecoveredDocument(BMessage* archive);

private:
    int32 make_document_window(entry_ref* ref, BBitmap* bitmap, const entry_ref* picture = nullptr);
    // The editor window of document (which it takes), keeping its recovery
    // file in recovery (a new one when null); plainNew: a new document made
    // with nothing given, which recovered documents may replace.
    void show_document_window(TovoDocument* document, BBitmap* bitmap,
                              std::unique_ptr<RecoveryFile> recovery, bool plainNew = false);
    void open_image_file(BMessage* message);
    void add_preset_brushes();
    void show_add_ons_window(BMessage* message);

    QxAddOnHandler* m_transformer_handler = nullptr;
    bool m_has_resources = false;
    std::atomic<bool> m_recovery_offered{false};
    BMessenger m_add_ons_window;
};

// The pixel (bytes blue, green, red, 255) of a colour word.
uint32 tovo_pixel_from_color_word(int32 color);
// A new width x height B_RGB32 bitmap filled with the colour word's pixel.
BBitmap* tovo_new_plain_bitmap(int32 width, int32 height, int32 color);

extern "C" {
// The entry point of the document handler add-on contract.
QxDocumentHandler* Instantiate(entry_ref* handlerFile, entry_ref* applicationFolder);
}
