/*
 * Moves a document between memory, its file and a one-level undo store, using a flattened or
 * in-memory message of one kind for each. Load checks the bytes completely before UnArchive
 * changes anything; Save builds the message with ArchiveCopy, which calls the virtual Archive, and
 * hands it to WriteArchive. Undo uses the same Archive and UnArchive pair with deep false, so
 * preferences stay out of the undo step. Load and Save clear the dirty flag only when they
 * succeed.
 */
#include "QxDocument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <AtomicWrite.h>
#include <Entry.h>
#include <File.h>
#include <NodeInfo.h>
#include <Path.h>

#include "MessageFieldCopy.h"
#include "QxAlert.h"
#include "QxApplication.h"
#include "QxDocumentHandler.h"
#include "QxDocumentWindow.h"
#include "SaveFailureText.h"

// Every flattened message starts with these four bytes.
static bool starts_like_a_message(const char* bytes, size_t size)
{
    // The expected bytes come from flattening an empty message on the spot, so they match whatever
    // format this system writes.
    BMessage empty;
    ssize_t emptySize = empty.FlattenedSize();
    if (emptySize < 4 || size < 4)
        return false;
    std::vector<char> signature(size_t(emptySize), '\0');
    if (empty.Flatten(signature.data(), emptySize) != B_OK)
        return false;
    return memcmp(bytes, signature.data(), 4) == 0;
}

static void load_error(const char* text)
{
    qx_alert("Qx error", text, "OK", nullptr, nullptr, QX_STOP_ALERT);
}

QxDocument::QxDocument(QxDocumentHandler* handler, entry_ref* ref)
    : QxPreferenceOwner(ref), m_name(strdup("Noname")), m_handler(handler)
{
}

QxDocument::~QxDocument()
{
    free(m_name);
    free(m_undo_name);
    delete m_undo_snapshot;
}

void QxDocument::SetName(const char* name)
{
    // Passing the document's own Name() back must do nothing: the free below would release the
    // text before strdup could read it.
    if (!name || name == m_name)
        return;
    free(m_name);
    m_name = strdup(name);
    // The caller may be on another thread, so the window is locked for the title. If the lock
    // fails, the name has still changed.
    if (m_window && m_window->Lock()) {
        m_window->SetTitle(m_name);
        m_window->Unlock();
    }
}

int32 QxDocument::UnArchive(BMessage* archive)
{
    if (!archive)
        return 0;
    BMessage preferences;
    if (archive->FindMessage("Preferences", &preferences) == B_OK)
        SetPreferences(&preferences);
    return 0;
}

status_t QxDocument::Archive(BMessage* archive, bool deep) const
{
    if (!archive)
        return B_BAD_VALUE;
    if (deep) {
        QxDocument* self = const_cast<QxDocument*>(this);
        // The lock is held until AddMessage has copied the preferences into the archive.
        self->LockPreferences();
        archive->AddMessage("Preferences", self->PreferencesToSave());
        self->UnlockPreferences();
    }
    return B_OK;
}

int32 QxDocument::Load(entry_ref* ref)
{
    BFile file(ref, B_READ_ONLY);
    if (!ref || file.InitCheck() != B_OK) {
        load_error("File open error! Document could not be loaded.\n\nAction: make sure you try "
                   "to open an existing file.\n");
        return -1;
    }
    const char* type = nullptr;
    // The check applies only when the handler names a type. A file without a type is then refused
    // too, because GetType fails.
    if (m_handler && m_handler->Info()->FindString("MIMEType", &type) == B_OK) {
        BNodeInfo nodeInfo(&file);
        char fileType[B_MIME_TYPE_LENGTH];
        if (nodeInfo.GetType(fileType) != B_OK || strcmp(fileType, type) != 0) {
            load_error("File open error! Document has the wrong MIME type.\n\nAction: make sure "
                       "you open a valid document file.\n");
            return -1;
        }
    }
    off_t size = 0;
    if (file.GetSize(&size) != B_OK || size < 0) {
        load_error("File open error! Document could not be loaded.\n\nAction: make sure you try "
                   "to open an existing file.\n");
        return -1;
    }
    // The sum can wrap, so it is used only after the test below. With a 32-bit size_t, 4294967200
    // + 100 would give 4; that size is not below 4294967195, so nothing is allocated.
    size_t allocated = size_t(size) + 100;
    char* bytes = size_t(size) < size_t(-1) - 100 ? static_cast<char*>(malloc(allocated)) : nullptr;
    if (!bytes) {
        load_error("Memory allocation error! Document could not be loaded.\n\nAction: make sure "
                   "you have enough memory to load this document.\n");
        return -1;
    }
    std::unique_ptr<char, decltype(&free)> owned(bytes, &free);
    ssize_t got = file.ReadAt(0, bytes, size_t(size));
    BMessage document;
    // A file that reads short, is not a message, is cut off or holds a
    // message of another kind is refused whole: a half-read document must
    // never replace the one shown.
    if (got != ssize_t(size) || !starts_like_a_message(bytes, size_t(got)) ||
        document.Unflatten(bytes, got) != B_OK || document.what != QX_DOCUMENT_WHAT) {
        load_error("Invalid document file. File could not be loaded.\n\nAction: make sure you "
                   "open a valid document file.\n");
        return -1;
    }
    // The document changes only from here on, after the last check that can refuse the file. Ref()
    // already names the new file while UnArchive runs.
    m_ref_valid = true;
    m_document_ref = *ref;
    UnArchive(&document);
    m_dirty = false;
    BEntry entry(ref);
    SetName(entry.Name());
    return 0;
}

int32 QxDocument::Save(entry_ref* ref)
{
    // The reference is taken over before the checks, so after a failure Ref() names the refused
    // file and IsRefValid() is false.
    if (ref)
        m_document_ref = *ref;
    m_ref_valid = true;
    BEntry entry(&m_document_ref);
    BPath path;
    // IsFile is also false for a missing entry, so a save to a new place has to create the file
    // first, as save_to_place does.
    if (entry.InitCheck() != B_OK || !entry.IsFile() || entry.GetPath(&path) != B_OK) {
        m_ref_valid = false;
        load_error("File open error! Document cannot be saved.\n\nAction: make sure you try to "
                   "save an existing file.\n");
        return -1;
    }

    BMessage document;
    status_t status = ArchiveCopy(&document, nullptr);
    if (status == B_OK)
        status = WriteArchive(document, path.Path());
    if (status != B_OK) {
        m_ref_valid = false;
        load_error(save_failure_text(status).c_str());
        return -1;
    }

    // Opened after the write, so the signature goes on the file that is now at the path and not on
    // the one it replaced.
    BNode node(path.Path());
    BNodeInfo nodeInfo(&node);
    if (QxApplication* application = dynamic_cast<QxApplication*>(be_app))
        nodeInfo.SetPreferredApp(application->ApplicationSignature());
    m_dirty = false;
    SetName(path.Leaf());
    return 0;
}

status_t QxDocument::ArchiveCopy(BMessage* document, const BMessage* extra) const
{
    if (!document)
        return B_BAD_VALUE;
    document->MakeEmpty();
    document->what = QX_DOCUMENT_WHAT;
    status_t status = Archive(document, true);
    if (status != B_OK || !extra)
        return status;
    char* name = nullptr;
    type_code type = 0;
    // GetInfo fails past the last field, which ends the loop. A failed copy leaves document partly
    // filled, so callers must check the status before writing it.
    for (int32 index = 0; extra->GetInfo(B_ANY_TYPE, index, &name, &type) == B_OK; index++) {
        status = copy_message_field(*extra, name, document);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

status_t QxDocument::WriteArchive(const BMessage& document, const char* path) const
{
    ssize_t size = document.FlattenedSize();
    if (size <= 0)
        return B_ERROR;
    std::vector<char> bytes(static_cast<size_t>(size));
    status_t status = document.Flatten(bytes.data(), size);
    if (status != B_OK)
        return status;
    const char* type = nullptr;
    if (m_handler)
        m_handler->Info()->FindString("MIMEType", &type);
    return write_file_atomically(path, bytes.data(), bytes.size(), type);
}

void QxDocument::UndoAction(const char* name)
{
    free(m_undo_name);
    m_undo_name = strdup(name ? name : "");
    // A new action makes the stored step an undo again, even after Undo() had turned it into a
    // redo; that redo state is dropped.
    m_undo_direction = true;
    BMessage* snapshot = new BMessage(QX_DOCUMENT_WHAT);
    Archive(snapshot, false);
    delete m_undo_snapshot;
    m_undo_snapshot = snapshot;
}

void QxDocument::Undo()
{
    if (!m_undo_snapshot)
        return;
    m_undo_direction = !m_undo_direction;
    BMessage* current = new BMessage(QX_DOCUMENT_WHAT);
    // The present state must be archived before UnArchive overwrites it. With A recorded and B
    // shown, the first call stores B and restores A, and the label reads "Redo"; the second stores
    // A and restores B.
    Archive(current, false);
    UnArchive(m_undo_snapshot);
    delete m_undo_snapshot;
    m_undo_snapshot = current;
    m_dirty = true;
}

char* QxDocument::LastUndoOperation()
{
    if (!m_undo_name)
        return nullptr;
    // A long name is cut to fit: "Undo " and the ending zero take 6 bytes, which leaves 122 for
    // the name.
    char* text = new char[128];
    snprintf(text, 128, "%s %s", m_undo_direction ? "Undo" : "Redo", m_undo_name);
    return text;
}
