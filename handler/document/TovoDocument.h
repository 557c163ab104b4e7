#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <Path.h>
#include <QxDocument.h>
#include <Rubber.h>
#include <clay/Illumination.h>

#include "document/RecoveryFile.h"

class BBitmap;
class BList;
class BLocker;
class DecayFunction;
class DocumentHistory;
class RecoveryWriter;
class Matter;
class QxPreferenceView;
class Transformer;
class MatterDrawer;
class TransformerCanvas;

// The border, in cells, of every document's rubber.
#define TOVO_RUBBER_BORDER 200

// The document of the deformation handler: one image being deformed. It owns
// the source image (as loaded), the input copy (the matter's input) and the
// working image (what the canvas shows and the matter writes), the matter,
// the brush profile that its tools share and one instance of every loaded
// tool. Its file is the framework's document message with "imagefile" (the
// path of the image), "matter" (the rubber, compressed by FlattenRubber),
// "clay" (the heights, losslessly, FlattenClay), "lighting" (a message of
// the illumination and material keys and "layers", the clay layers shown),
// "tool" (the active tool's name), "brush" (the archived profile) and, when
// the picture has no file or its file is gone, "picture" (the source
// picture as PNG). A reader ignores names it does not know; a field that
// does not decode is left out (TakeLoadProblems names it) and the rest
// opens.
//
// A document read from a file holds its rubber, clay and lighting as stored
// fields until the first SetBitmap puts them into the new matter.
//
// The handler must provide TovoHandlerServices (the tools and the distance
// table); without it the document has no tools and its matter is unusable.
//
// Locks: the document lock ("document_lock", DocumentLock()) guards the
// matter, the images and the stored rubber. SetBitmap, Archive and
// UnArchive take it; the canvas holds it for the whole of a mouse gesture
// while a tool works; every tool is given it, and the tools' editors hand
// their edits over under it. Lock order: the document lock before any
// window's.
// SetActiveTransformer does not take it: it runs on the editor window's
// thread with the window locked, where the document lock may not be taken.
class TovoDocument : public QxDocument
{
public:
    // Makes one instance of every tool of the handler's tool add-on handler,
    // then, with a ref, loads the file.
    TovoDocument(QxDocumentHandler* handler, entry_ref* ref);
    // Deletes the tools (they borrow the matter; each first makes the
    // window changes still waiting for the lock), the profile, the matter
    // and the images. Not with the document lock held.
    ~TovoDocument() override;

    // A document without handler or file, then UnArchive(archive).
    static BArchivable* Instantiate(BMessage* archive);

    // Adds the BRect "DocumentWindow", (20, 50, 500, 500), when the
    // preferences to save have none.
    void SetDefaultPreferences() override;
    QxPreferenceView* GetPreferenceEditor(int32 index) override;
    void PreferenceChanged(const char* name) override;

    // "imagefile" (moved into the application folder when it names no file
    // and holds "/Tovo/") and the stored rubber from "matter"; a "matter"
    // that does not decode leaves no stored rubber. Returns 0.
    int32 UnArchive(BMessage* archive) override;
    // The framework's save: the file (which must exist) is replaced by the
    // archived document. 0 or -1. Under the document lock; a document saved
    // is clean until it differs from what was saved.
    int32 Save(entry_ref* ref) override;

    // Undo and redo, many levels deep (DocumentHistory). An action is named
    // before it starts (UndoAction, the framework's call) and recorded when
    // it ends (EndUndoAction), both under the document lock on the thread
    // that does it: the canvas around every tool press and light drag, the
    // illumination editor around its changes. What changed in between, and
    // only that, becomes one step.
    void UndoAction(const char* name) override;
    // true when the action changed the document and became a step.
    bool EndUndoAction();
    // Takes back the last step (brings back the last undone one), renders
    // the matter again and updates the dirty state; false when there was
    // none. Takes the document lock: never on a thread holding a window's
    // lock. The caller invalidates the canvas.
    void Undo() override;
    bool UndoStep();
    bool RedoStep();
    // "Undo name" / "Redo name", a new 128-character buffer the caller
    // deletes[]; null when there is nothing to undo (redo). Any thread.
    char* LastUndoOperation() override;
    char* LastRedoOperation();
    DocumentHistory* History() const { return m_history; }

    // Keeps a recovery file of the document while it has unsaved changes
    // (RecoveryWriter): in file (one taken over from an earlier run), or in
    // a new one of the recovery folder when file is null. Nothing when no
    // file can be made. Once, after the document is set up.
    void StartRecovery(std::unique_ptr<RecoveryFile> file);
    RecoveryWriter* Recovery() const { return m_recovery; }
    // Tells the recovery writer of a change made outside the history (a
    // fill of the picture).
    void NoteChange();
    // The framework's data, "imagefile" when set, "matter" when there is a
    // matter (or, before the first SetBitmap, the stored rubber as read).
    status_t Archive(BMessage* archive, bool deep = true) const override;

    // Installs new images and a matter for them; takes both bitmaps (a null
    // source keeps the current one). After an UndoAction (a new picture, a
    // fill) it is a step of the history, named by it, that keeps the images
    // and the matter it replaces, so it can be undone; a new working scale
    // (no source) is a step "Scale" that leaves the document as clean as it
    // was (scalings in a row make one step); otherwise (the first picture)
    // the history starts anew. The caller shows the working image. The first matter is fresh
    // (border TOVO_RUBBER_BORDER, every layer on: the rubber and the clay are shown together);
    // later ones are re-sampled from the old. A stored rubber then goes into the matter (re-sampled
    // when its size is not the matter's) and is dropped; the matter renders everything. Every tool
    // is given the matter, and TOVO_DOCUMENT_CHANGED is posted to the document window. B_RGB32
    // working images only.
    void SetBitmap(BBitmap* source, BBitmap* working);
    // Makes tool active (null for none). The layers stay as they are: a
    // tool of either kind works on a picture that shows both.
    void SetActiveTransformer(Transformer* tool);
    Transformer* ActiveTransformer() const { return m_active_tool; }
    int32 CountTransformers() const;
    // Null out of range.
    Transformer* TransformerAt(int32 index) const;
    // Stores the canvas (borrowed) and gives it to every tool.
    // The drawer that shows the matter's output (borrowed), given to every
    // matter of the document: renders write the shown image under its
    // drawing lock. SetView sets it to the view when that is a drawer.
    void SetOutputDrawer(MatterDrawer* drawer);
    void SetView(TransformerCanvas* view);
    TransformerCanvas* View() const { return m_view; }

    BBitmap* GetOriginalBitmap() const { return m_source; }
    BBitmap* GetWorkingBitmap() const { return m_working; }
    // The working-size picture before any deformation: the matter's input
    // (null without a picture). Under the document lock.
    BBitmap* GetInputBitmap() const { return m_input_copy; }
    Matter* GetMatter() const { return m_matter; }
    DecayFunction* GetDecayFunction() const { return m_profile; }
    BLocker* DocumentLock() const { return m_lock; }
    // The working image's width as a percentage of the source image's.
    float ScalePercent() const { return m_scale_percent; }
    // Empty (InitCheck() not B_OK) when unknown.
    const BPath& ImagePath() const { return m_image_path; }
    void SetImagePath(const char* path);

    // A picture that came inside the document file (null when none), given
    // to the caller: the editor window shows it rather than the image file.
    BBitmap* TakeStoredPicture();
    bool HasStoredPicture() const;
    // The name of the tool that was active when the document was saved;
    // empty when none was.
    const std::string& StoredToolName() const { return m_tool_name; }
    // What of the file read last could not be decoded and was left out, as
    // words for an alert ("the clay and the lighting"); empty when all was
    // read. Cleared by the call.
    std::string TakeLoadProblems();
    // The source picture was changed (filled with a
    // colour): it is no longer its image file's, so the image path is
    // cleared and the document carries the picture.
    void PictureChangedInPlace();

    bool HasStoredRubber() const { return m_stored_rubber != nullptr; }
    int32 StoredRubberWidth() const { return m_stored_rubber_width; }
    int32 StoredRubberHeight() const { return m_stored_rubber_height; }
    int32 StoredImageWidth() const { return m_stored_image_width; }
    int32 StoredImageHeight() const { return m_stored_image_height; }
    // The size of the picture the stored clay was made for; 0 x 0 when no
    // clay is stored.
    int32 StoredClayImageWidth() const { return std::max(0, m_stored_clay_width - 1); }
    int32 StoredClayImageHeight() const { return std::max(0, m_stored_clay_height - 1); }
    // Forgets the stored rubber (a document given a new image starts from
    // the identity).
    void DropStoredRubber();

private:
    void drop_stored_rubber();
    void apply_stored_rubber_to_matter();
    void relocate_image_path();
    // TovoDocumentFields.cpp: the clay, lighting, tool, brush and picture.
    void unarchive_fields(BMessage* archive);
    void archive_fields(BMessage* archive) const;
    bool picture_needs_embedding() const;
    const std::vector<uint8>* embedded_picture() const;
    void apply_stored_fields();
    void drop_stored_fields();
    void source_replaced(BBitmap* source);
    bool step_history(bool redo);
    // The picture step's swap: the images, the matter, the scale and the
    // image path exchanged with those the step holds.
    Matter* swap_picture(class HistoryPicture* picture);
    void render_after_history();
    // The document is dirty exactly when the history is not at the saved
    // state; a change made dirty by other means is never taken for saved.
    void forget_saved_when_dirty();
    void apply_history_limit();
    void update_dirty();

    Matter* m_matter = nullptr;
    DecayFunction* m_profile;
    float m_scale_percent = 100;
    BPath m_image_path;
    BLocker* m_lock;
    BBitmap* m_source = nullptr;
    // Owns m_source, which picture steps of the history may share (a new
    // scale keeps the source).
    std::shared_ptr<BBitmap> m_source_owner;
    BBitmap* m_input_copy = nullptr;
    BBitmap* m_working = nullptr;
    BList* m_tools;
    TransformerCanvas* m_view = nullptr;
    MatterDrawer* m_output_drawer = nullptr;
    Transformer* m_active_tool = nullptr;
    rubber_t* m_stored_rubber = nullptr;
    int32 m_stored_rubber_width = 0;
    int32 m_stored_rubber_height = 0;
    int32 m_stored_image_width = 0;
    int32 m_stored_image_height = 0;
    // The "matter" bytes the stored rubber came from, written back by
    // Archive while no matter exists, so that saving before the first
    // SetBitmap keeps the deformation.
    std::vector<uint8> m_stored_bytes;

    // Read from the file and not yet given to the matter (the clay and the
    // lighting wait for the first SetBitmap, the picture for the window).
    float* m_stored_clay = nullptr;
    int32 m_stored_clay_width = 0;
    int32 m_stored_clay_height = 0;
    std::vector<uint8> m_stored_clay_bytes;
    // The freeze mask read, until the matter takes it (empty: none), and
    // the bytes it was read from.
    std::vector<uint8> m_stored_freeze;
    int32 m_stored_freeze_width = 0;
    int32 m_stored_freeze_height = 0;
    std::vector<uint8> m_stored_freeze_bytes;
    bool m_has_stored_lighting = false;
    illumination_t m_stored_illumination = {};
    material_t m_stored_material = {};
    uint32 m_stored_layers = 0;
    std::string m_tool_name;
    BBitmap* m_stored_picture = nullptr;
    // The source picture as PNG, made when a save first needs it and kept
    // for the picture m_picture_png_of (read from the file or made).
    mutable std::vector<uint8> m_picture_png;
    mutable const BBitmap* m_picture_png_of = nullptr;
    bool m_picture_png_waiting = false;
    std::vector<std::string> m_load_problems;
    DocumentHistory* m_history;
    RecoveryWriter* m_recovery = nullptr;
    // The handler's bound setting last given to the history, in megabytes.
    int32 m_limit_setting = -1;
    // The name of the action under way (UndoAction).
    char* m_action_name = nullptr;
};
