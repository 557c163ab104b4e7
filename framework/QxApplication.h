#pragma once

#include <vector>

#include <Application.h>
#include <EntryRef.h>
#include <List.h>
#include <Locker.h>
#include <Message.h>
#include <Messenger.h>

#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

class BMenu;
class BWindow;
class QxDocumentHandler;
class QxWindow;

// Commands of the application.
enum
{
    // Posted when the application cannot read its own file information: a
    // filter quits at once.
    QX_SHUT_DOWN = 'Qxsd',
    // The first document handler makes a new document.
    QX_NEW_DOCUMENT = 'Qxnd',
    // "refs": open each, the last one first.
    QX_OPEN_DOCUMENTS = 'Qxod',
    // "messenger" (a BMessenger): bring that window to the front.
    QX_ACTIVATE_WINDOW = 'Qxaw',
    // Write the application's preferences to its settings file now.
    QX_SAVE_PREFERENCES = 'Qxsp',
};

// The MIME type of document handler add-on files.
#define QX_DOCUMENT_HANDLER_MIME_TYPE "application/x-norvik-documenthandler"

// The application of a document program. At construction it finds its own
// file and folder, keeps the executable's resources, reads its settings
// (keyed by the signature) and loads every document handler of the
// "Document Handlers" folder next to the executable: regular files of type
// QX_DOCUMENT_HANDLER_MIME_TYPE, in name order, each exporting
//     extern "C" QxDocumentHandler* Instantiate(entry_ref* handlerFile,
//                                               entry_ref* applicationFolder);
// A file that cannot be loaded, lacks the entry point or whose Instantiate
// yields no handler is skipped (and unloaded).
//
// When it is ready and nothing was opened, the first handler makes a new
// document. Files given on the command line or dropped are offered to the
// handlers in order until one opens them.
//
// Every QxWindow registers in the window registry (guarded by
// "window_list_lock"); closing the last document window quits the
// application, and quitting asks every document window first. The registry
// lock is never held while a window is locked.
class QxApplication : public BApplication, public QxPreferenceOwner, public QxResourceOwner
{
public:
    explicit QxApplication(const char* signature);
    // An application whose file (and so whose folder of document handlers)
    // is applicationFile rather than the running executable: for programs
    // that keep their folder elsewhere, and for tests.
    QxApplication(const char* signature, const entry_ref* applicationFile);
    ~QxApplication() override;

    BMessage* Info() { return &m_info; }
    // 0, or -1 when the application could not find its own file.
    int32 Error() const { return m_error; }
    const char* ApplicationSignature() const { return m_signature; }
    // Both bases know the signature; it is the same string.
    const char* Signature() const { return BApplication::Signature(); }
    const entry_ref* ApplicationFile() const { return &m_application_file; }
    const entry_ref* ApplicationFolder() const { return &m_application_folder; }

    // The first handler whose Info "MIMEType" is type, or null.
    QxDocumentHandler* FindDocumentHandler(const char* type);
    int32 CountDocumentHandlers() const { return int32(m_handlers.size()); }
    QxDocumentHandler* DocumentHandlerAt(int32 index) const;
    void LoadDocumentHandlers();

    // The window registry. Any thread may call these.
    void AddWindow(BWindow* window);
    // Forgets the window (and windows that are gone); when no document
    // window is left, the application is asked to quit. Does nothing while
    // QuitRequested closes the windows.
    void RemoveWindow(BWindow* window);
    // Forgets the window whatever is going on; windows call it as they are
    // deleted.
    void ForgetWindow(BWindow* window);
    int32 CountRegisteredWindows();
    // A new "Window" menu the caller owns: the add-ons and preferences
    // windows, then each handler's document windows, with separators; one
    // disabled "None" when there are none.
    BMenu* GetWindowMenu();

    void ReadyToRun() override;
    void ArgvReceived(int32 argc, char** argv) override;
    void RefsReceived(BMessage* message) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    struct RegisteredWindow
    {
        BMessenger messenger;
        BWindow* window;
        // Null for windows that are not framework windows.
        QxWindow* qxWindow;
    };

    void init_application(const entry_ref* applicationFile);
    void open_documents(BMessage* message);
    void forget_gone_windows();

    char* m_signature = nullptr;
    int32 m_error = 0;
    // Set as soon as a document is made or an open is queued.
    bool m_opened = false;
    // Set only once a document was really made or opened: a queued open may
    // still fail.
    bool m_document_made = false;
    bool m_quitting = false;
    std::vector<RegisteredWindow> m_windows;
    BLocker m_window_list_lock;
    std::vector<QxDocumentHandler*> m_handlers;
    entry_ref m_application_file;
    entry_ref m_application_folder;
    BMessage m_info;
};
