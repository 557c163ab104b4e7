/*
 * Starts the application, loads its document handlers and turns launch arguments, dropped files
 * and relaunches into documents. Construction finds the executable's folder, restores the last
 * panel folder and loads the handlers. Arguments and refs are not opened on arrival but posted
 * back to the application, so the opening happens in MessageReceived(), in queue order. Two flags
 * steer the start: m_opened says that an open was queued or a document made, m_document_made that
 * one really succeeded. The order of m_handlers matters throughout, as the first makes new
 * documents and opens are offered from front to back.
 */
#include "QxApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Directory.h>
#include <Entry.h>
#include <FilePanel.h>
#include <MessageFilter.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Window.h>
#include <image.h>

#include "QxAlert.h"
#include "QxDocumentHandler.h"

// The application setting that keeps the folder of the last panel choice.
static const char* const kLastPanelFolderKey = "LastPanelFolder";

// Must match the function a handler file exports, because the cast from the looked-up symbol
// checks nothing.
typedef QxDocumentHandler* (*instantiate_document_handler_func)(entry_ref* handlerFile,
                                                                entry_ref* applicationFolder);

// Calls Quit() directly, so QuitRequested() is not consulted, and skips the message so that it
// goes no further.
static filter_result quit_at_once(BMessage* /*message*/, BHandler** /*target*/,
                                  BMessageFilter* filter)
{
    if (BLooper* looper = filter->Looper())
        looper->Quit();
    return B_SKIP_MESSAGE;
}

QxApplication::QxApplication(const char* signature)
    : BApplication(signature), QxPreferenceOwner(signature), QxResourceOwner(nullptr),
      m_window_list_lock("window_list_lock")
{
    app_info info;
    bool found = GetAppInfo(&info) == B_OK;
    init_application(found ? &info.ref : nullptr);
}

QxApplication::QxApplication(const char* signature, const entry_ref* applicationFile)
    : BApplication(signature), QxPreferenceOwner(signature), QxResourceOwner(nullptr),
      m_window_list_lock("window_list_lock")
{
    init_application(applicationFile);
}

// Shared by both constructors. A null file, a missing one or one without a usable parent folder
// ends in the error path, which leaves m_handlers empty and so makes ReadyToRun() do nothing.
void QxApplication::init_application(const entry_ref* applicationFile)
{
    m_signature = strdup(BApplication::Signature() ? BApplication::Signature() : "");
    // Installed before anything can fail: MessageReceived() has no case for QX_SHUT_DOWN, so
    // without this filter the message posted below would not end the application.
    AddCommonFilter(new BMessageFilter(QX_SHUT_DOWN, quit_at_once));

    BEntry file;
    BEntry folder;
    if (!applicationFile || file.SetTo(applicationFile) != B_OK || !file.Exists() ||
        file.GetParent(&folder) != B_OK || folder.GetRef(&m_application_folder) != B_OK) {
        m_error = -1;
        PostMessage(QX_SHUT_DOWN);
        return;
    }
    m_application_file = *applicationFile;
    AddResourceFile(&m_application_file);
    // The panels start where the user last chose something, also in an
    // earlier run (while that folder still exists).
    LockPreferences();
    // The string belongs to the stored message, so the preferences stay locked until its last use.
    const char* lastFolder = PreferencesToSave()->GetString(kLastPanelFolderKey, nullptr);
    BEntry last(lastFolder != nullptr ? lastFolder : "", true);
    if (lastFolder != nullptr && last.IsDirectory())
        BFilePanel::SetLastChosenDirectory(lastFolder);
    UnlockPreferences();
    LoadDocumentHandlers();
}

QxApplication::~QxApplication()
{
    // Kept for the next run; the preference owner writes it as it goes.
    entry_ref lastFolder;
    BPath lastPath;
    if (BFilePanel::GetLastChosenDirectory(&lastFolder) == B_OK &&
        lastPath.SetTo(&lastFolder) == B_OK) {
        LockPreferences();
        // AddString() would append a second value behind the old one, and GetString() reads the
        // first, so the old folder would come back on each start unless it is removed here.
        PreferencesToSave()->RemoveName(kLastPanelFolderKey);
        PreferencesToSave()->AddString(kLastPanelFolderKey, lastPath.Path());
        UnlockPreferences();
    }
    {
        // The lock is dropped at the end of this block, before the handlers quit, so it is not
        // held while they shut down.
        BAutolock lock(m_window_list_lock);
        m_windows.clear();
    }
    for (QxDocumentHandler* handler : m_handlers) {
        // Quit() is called with the handler locked, and the pointer is not used again afterwards.
        if (handler->Lock())
            handler->Quit();
    }
    m_handlers.clear();
    free(m_signature);
}

QxDocumentHandler* QxApplication::DocumentHandlerAt(int32 index) const
{
    if (index < 0 || index >= int32(m_handlers.size()))
        return nullptr;
    return m_handlers[size_t(index)];
}

// Compares the whole type, case included, and passes over handlers whose Info has no "MIMEType".
QxDocumentHandler* QxApplication::FindDocumentHandler(const char* type)
{
    if (!type)
        return nullptr;
    for (QxDocumentHandler* handler : m_handlers) {
        const char* handled = nullptr;
        if (handler->Info()->FindString("MIMEType", &handled) == B_OK && strcmp(handled, type) == 0)
            return handler;
    }
    return nullptr;
}

// Appends to m_handlers without looking for duplicates, so it should run once; construction
// already does that. A missing folder is not an error and just leaves the application without
// handlers.
void QxApplication::LoadDocumentHandlers()
{
    BDirectory applicationFolder(&m_application_folder);
    BEntry handlersEntry;
    if (applicationFolder.FindEntry("Document Handlers", &handlersEntry, true) != B_OK)
        return;
    BDirectory handlers(&handlersEntry);
    if (handlers.InitCheck() != B_OK)
        return;
    // The file system's order is arbitrary; the first handler is the one
    // that makes new documents, so the order must be stable.
    std::vector<std::string> names;
    BEntry entry;
    while (handlers.GetNextEntry(&entry, false) == B_OK)
        names.push_back(entry.Name());
    // Sorted by bytes, not by number: "10 Text" comes before "2 Image" because '1' is less than
    // '2'.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        // Links are not followed here, so a link to a handler file is not a regular file and is
        // skipped, although the folder itself may be a link.
        if (handlers.FindEntry(name.c_str(), &entry, false) != B_OK || !entry.IsFile())
            continue;
        BNode node(&entry);
        BNodeInfo nodeInfo(&node);
        char type[B_MIME_TYPE_LENGTH];
        if (nodeInfo.GetType(type) != B_OK || strcmp(type, QX_DOCUMENT_HANDLER_MIME_TYPE) != 0)
            continue;
        BPath path;
        entry_ref ref;
        if (entry.GetPath(&path) != B_OK || entry.GetRef(&ref) != B_OK)
            continue;
        image_id image = load_add_on(path.Path());
        if (image < 0) {
            printf("Cannot load the document handler %s: %s\n", path.Path(),
                   get_add_on_load_error());
            continue;
        }
        void* symbol = nullptr;
        if (get_image_symbol(image, "Instantiate", B_SYMBOL_TYPE_ANY, &symbol) != B_OK) {
            printf("The document handler %s exports no Instantiate\n", path.Path());
            unload_add_on(image);
            continue;
        }
        auto instantiate = reinterpret_cast<instantiate_document_handler_func>(symbol);
        // The file's ref lives only for this pass of the loop, so a handler that needs it later
        // must copy it; the folder ref is a member and stays.
        QxDocumentHandler* handler = instantiate(&ref, &m_application_folder);
        if (!handler) {
            printf("The document handler %s made no handler\n", path.Path());
            unload_add_on(image);
            continue;
        }
        // The image stays loaded from here on, since the handler's code lives in it.
        m_handlers.push_back(handler);
    }
}

// Marks the new-document request that stands in for the opens queued before
// the start: it makes a document only when none of them opened one.
static const char* const kUnlessOpenedKey = "qx:unless_opened";

// Runs after the launch arguments and refs have been received, so m_opened already tells whether
// any file was queued. With one file named, the queue holds its open and then the fallback; if the
// open succeeds, MessageReceived() drops the fallback, otherwise it makes an empty document.
void QxApplication::ReadyToRun()
{
    if (m_handlers.empty())
        return;
    if (!m_opened) {
        PostMessage(QX_NEW_DOCUMENT);
        return;
    }
    // Opens are queued (the files named at the start); this request comes
    // after them, so a launch whose files all fail still gets a window
    // instead of a process running with none.
    if (!m_document_made) {
        BMessage fallback(QX_NEW_DOCUMENT);
        fallback.AddBool(kUnlessOpenedKey, true);
        PostMessage(&fallback);
    }
}

void QxApplication::ArgvReceived(int32 argc, char** argv)
{
    // Index 0 is the program itself. Each file gets its own message, so files open in the order
    // given, and names that are skipped leave m_opened alone: a launch with only bad names still
    // gets a new document.
    for (int32 index = 1; index < argc; index++) {
        BEntry entry(argv[index], false);
        entry_ref ref;
        if (entry.InitCheck() == B_OK && entry.IsDirectory()) {
            qx_alert_format("", QX_INFO_ALERT, "OK",
                            "Cannot open %s. It is a folder, not a file.\n\nAction: name the "
                            "files inside it that you want to open.\n",
                            entry.Name());
            continue;
        }
        if (entry.InitCheck() != B_OK || !entry.IsFile() || entry.GetRef(&ref) != B_OK)
            continue;
        BMessage open(QX_OPEN_DOCUMENTS);
        open.AddRef("refs", &ref);
        PostMessage(&open);
        m_opened = true;
    }
}

void QxApplication::RefsReceived(BMessage* message)
{
    if (!message)
        return;
    // The message is copied because its what changes; the refs travel along as they are.
    BMessage open(*message);
    open.what = QX_OPEN_DOCUMENTS;
    PostMessage(&open);
    m_opened = true;
}

void QxApplication::open_documents(BMessage* message)
{
    if (m_handlers.empty())
        return;
    type_code type = 0;
    int32 count = 0;
    if (message->GetInfo("refs", &type, &count) != B_OK)
        return;
    // Goes from the last ref to the first: three refs are opened as 2, 1, 0. Files that no longer
    // exist are passed over without an alert.
    for (int32 index = count - 1; index >= 0; index--) {
        entry_ref ref;
        if (message->FindRef("refs", index, &ref) != B_OK)
            continue;
        BEntry entry(&ref);
        if (entry.InitCheck() != B_OK || !entry.Exists())
            continue;
        bool opened = false;
        for (QxDocumentHandler* handler : m_handlers) {
            // An answer of 0 means the handler took the file; anything else offers it to the next
            // one. Only here and where a new document is made may m_document_made be set, as the
            // fallback relies on it.
            if (handler->Open(&ref) == 0) {
                opened = true;
                m_opened = true;
                m_document_made = true;
                break;
            }
        }
        if (!opened)
            qx_alert_format("", QX_INFO_ALERT, "OK",
                            "Cannot open %s. None of the document handlers are able to open "
                            "it.\n",
                            entry.Name());
    }
}

void QxApplication::MessageReceived(BMessage* message)
{
    switch (message->what) {
    // Launched again without files: the user wants a window.
    case B_SILENT_RELAUNCH:
    case QX_NEW_DOCUMENT:
        // Only the fallback from ReadyToRun() carries this key. For a plain request or a relaunch
        // GetBool() yields false, so a document is made however many exist.
        if (message->GetBool(kUnlessOpenedKey, false) && m_document_made)
            break;
        if (!m_handlers.empty()) {
            m_opened = true;
            m_document_made = true;
            m_handlers.front()->New();
        }
        break;
    case QX_OPEN_DOCUMENTS:
        open_documents(message);
        break;
    case QX_ACTIVATE_WINDOW: {
        BMessenger window;
        // LockTarget() fails when the window is gone, and then nothing happens. When it succeeds
        // the looper is locked, which Activate() needs, and must be unlocked even if it is not a
        // window.
        if (message->FindMessenger("messenger", &window) == B_OK && window.LockTarget()) {
            BLooper* looper = nullptr;
            window.Target(&looper);
            if (BWindow* target = dynamic_cast<BWindow*>(looper))
                target->Activate();
            looper->Unlock();
        }
        break;
    }
    case QX_SAVE_PREFERENCES:
        WritePreferences();
        break;
    default:
        BApplication::MessageReceived(message);
        break;
    }
}
