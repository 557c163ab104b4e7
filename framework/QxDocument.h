#pragma once

#include <Archivable.h>
#include <EntryRef.h>
#include <Message.h>

#include "QxPreferenceOwner.h"

class QxDocumentHandler;
class QxDocumentWindow;

// What a document file holds: one flattened message of this kind.
#define QX_DOCUMENT_WHAT 'Doc!'

// A framework document: saved as one flattened 'Doc!' message (made by
// Archive(message, true)) that also keeps the document's preferences under
// "Preferences", with a one-level undo that a second Undo() redoes.
//
// Files are replaced atomically, typed with the handler's "MIMEType" and
// tagged with the application's signature. Loading a file that cannot be
// read, is of the wrong type, is truncated or is not a document shows an
// alert ("Qx error") and leaves the document as it was.
//
// The window that shows the document owns it. Not thread-safe: derived
// documents that are changed from several threads bring their own lock.
class QxDocument : public QxPreferenceOwner, public BArchivable
{
public:
    QxDocument(QxDocumentHandler* handler, entry_ref* ref);
    ~QxDocument() override;

    // Takes "Preferences" (both the values in use and those to save); derived
    // documents add their own data and call it. Returns 0.
    virtual int32 UnArchive(BMessage* archive);
    // 0 when the file was read; -1 after an alert.
    virtual int32 Load(entry_ref* ref);
    // Writes the document to ref (null: its own file), which must exist; 0,
    // or -1 after an alert, with the document's file then marked invalid.
    virtual int32 Save(entry_ref* ref);
    // What Save writes, in two halves, for copies such as recovery files
    // that must not become the document's file nor change its name or dirty
    // state: ArchiveCopy fills document with the 'Doc!' message Save would
    // write (extra's fields added when given); WriteArchive writes such a
    // message to path atomically, typed as the handler says. Callers that
    // guard the document with a lock need it only for ArchiveCopy. B_OK or
    // the error.
    status_t ArchiveCopy(BMessage* document, const BMessage* extra) const;
    status_t WriteArchive(const BMessage& document, const char* path) const;
    virtual bool IsSelected() { return m_selected; }
    // A new 128-character buffer the caller deletes[]: "Undo name" or
    // "Redo name"; null before the first UndoAction.
    virtual char* LastUndoOperation();
    // Records the state to go back to, before the caller changes the document.
    virtual void UndoAction(const char* name);
    // Goes back to the recorded state; the state left becomes the one a
    // further Undo() returns to.
    virtual void Undo();

    // With deep, adds the to-save preferences as "Preferences". Returns 0.
    status_t Archive(BMessage* archive, bool deep = true) const override;

    void MakeDirty(bool dirty) { m_dirty = dirty; }
    bool IsDirty() const { return m_dirty; }
    bool IsRefValid() const { return m_ref_valid; }
    const entry_ref* Ref() const { return &m_document_ref; }
    // Makes ref the document's file without reading it (a document brought
    // back from a copy saves to the file it came from); null: no file.
    void SetRef(const entry_ref* ref)
    {
        m_ref_valid = ref != nullptr;
        m_document_ref = ref != nullptr ? *ref : entry_ref();
    }
    // Copies the name and retitles the document window.
    void SetName(const char* name);
    const char* Name() const { return m_name; }
    QxDocumentWindow* DocumentWindow() const { return m_window; }
    void SetDocumentWindow(QxDocumentWindow* window) { m_window = window; }
    QxDocumentHandler* DocumentHandler() const { return m_handler; }
    void SetDocumentHandler(QxDocumentHandler* handler) { m_handler = handler; }

private:
    char* m_name = nullptr;
    entry_ref m_document_ref;
    bool m_ref_valid = false;
    bool m_dirty = false;
    bool m_selected = false;
    // True while the stored step is an undo, false for a redo.
    bool m_undo_direction = true;
    QxDocumentHandler* m_handler;
    QxDocumentWindow* m_window = nullptr;
    char* m_undo_name = nullptr;
    BMessage* m_undo_snapshot = nullptr;
};
