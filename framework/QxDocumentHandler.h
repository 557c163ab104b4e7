#pragma once

#include <EntryRef.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

class BWindow;
class QxDocumentWindow;

// Commands a document handler serves.
enum
{
    // Make a new document.
    QX_HANDLER_NEW = 'ANew',
    // "refs": open each.
    QX_HANDLER_OPEN = 'AOpe',
};

// The base of a document handler: the object a document handler add-on
// makes (see QxApplication.h for the file contract), which creates the
// documents of one kind and their windows. A looper (started by the
// constructor, so a derived constructor runs while it already may receive
// messages) with its own settings file, keyed by the signature, and the
// resources of its add-on file.
//
// Info() describes the handler to the framework: "Name", "MIMEType",
// "ShortName", "DocumentFolder", "Version", "Copyright", "Author" and
// "AuthorEMail" (see the About window and QxDocumentWindow).
//
// New() and Open() are called from the application's thread (a new
// document at start, files to open) or from the handler's own (its
// commands), so they must tolerate both. The application quits the
// handler (which deletes it) when it goes.
class QxDocumentHandler : public BLooper, public QxPreferenceOwner, public QxResourceOwner
{
public:
    QxDocumentHandler(const char* signature, entry_ref* handlerFile, entry_ref* applicationFolder);
    ~QxDocumentHandler() override;

    void MessageReceived(BMessage* message) override;

    // Base: an alert, and -1.
    virtual int32 New();
    // 0 when the document was opened. Base: an alert, and -1.
    virtual int32 Open(entry_ref* ref);
    // Called by derived handlers once a new document window is built: puts
    // the "Window" menu at the end of its key menu bar.
    virtual void FinishWindowInitialization(QxDocumentWindow* window);
    // Shows the About window (made once by PrepareAboutWindow).
    virtual void AboutRequested();
    // A new, hidden About window, centred on the screen.
    virtual BWindow* PrepareAboutWindow();

    BMessage* Info() { return &m_info; }
    // "Untitled-1", "Untitled-2", ...: the handler's buffer, overwritten by
    // the next call.
    const char* UntitledText();
    const entry_ref* HandlerFile() const { return &m_handler_file; }
    const entry_ref* ApplicationFolder() const { return &m_application_folder; }

private:
    entry_ref m_handler_file;
    entry_ref m_application_folder;
    BMessage m_info;
    uint32 m_untitled_counter = 1;
    char m_untitled_text[32];
    BMessenger m_about_window;
};

// The looper name of a handler: the signature when shorter than 32
// characters, else its last 31.
const char* qx_document_handler_looper_name(const char* signature);
