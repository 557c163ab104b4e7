/*
 * Runs the looper behind one kind of document and answers commands to make, open and describe
 * documents. MessageReceived turns each command into a call of the virtual New, Open or
 * AboutRequested; the base New and Open merely show an alert. The About window runs in a thread of
 * its own, so only a messenger to it is kept, and the destructor quits it.
 */
#include "QxDocumentHandler.h"

#include <cstdio>
#include <cstring>

#include <Window.h>

#include "QxAboutWindow.h"
#include "QxAlert.h"
#include "QxDocumentWindow.h"

const char* qx_document_handler_looper_name(const char* signature)
{
    // Looper names hold at most 31 characters. The result points into signature, with no copy: a
    // 40-character one is entered at its tenth character (40 - 31 = 9).
    if (!signature)
        return nullptr;
    size_t length = strlen(signature);
    return length < 32 ? signature : signature + length - 31;
}

QxDocumentHandler::QxDocumentHandler(const char* signature, entry_ref* handlerFile,
                                     entry_ref* applicationFolder)
    : BLooper(qx_document_handler_looper_name(signature), B_NORMAL_PRIORITY, 100),
      QxPreferenceOwner(signature), QxResourceOwner(handlerFile)
{
    if (handlerFile)
        m_handler_file = *handlerFile;
    if (applicationFolder)
        m_application_folder = *applicationFolder;
    m_untitled_text[0] = '\0';
    Run();
}

QxDocumentHandler::~QxDocumentHandler()
{
    // LockTarget fails when the window is already gone; Quit needs the lock it takes.
    if (m_about_window.LockTarget()) {
        BLooper* looper = nullptr;
        m_about_window.Target(&looper);
        looper->Quit();
    }
}

void QxDocumentHandler::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case QX_HANDLER_NEW:
        New();
        break;
    case QX_HANDLER_OPEN: {
        entry_ref ref;
        for (int32 index = 0; message->FindRef("refs", index, &ref) == B_OK; index++)
            Open(&ref);
        break;
    }
    case B_ABOUT_REQUESTED:
        AboutRequested();
        break;
    default:
        BLooper::MessageReceived(message);
        break;
    }
}

int32 QxDocumentHandler::New()
{
    qx_alert("", "You should override the QxDocumentHandler::New method!", "OK");
    return -1;
}

int32 QxDocumentHandler::Open(entry_ref* /*ref*/)
{
    qx_alert("", "You should override the QxDocumentHandler::Open method!", "OK");
    return -1;
}

void QxDocumentHandler::FinishWindowInitialization(QxDocumentWindow* window)
{
    if (window)
        window->UpdateWindowMenu();
}

const char* QxDocumentHandler::UntitledText()
{
    snprintf(m_untitled_text, sizeof(m_untitled_text), "Untitled-%u", m_untitled_counter++);
    return m_untitled_text;
}

void QxDocumentHandler::AboutRequested()
{
    // The messenger turns invalid once the window is gone, so the next request builds a new one.
    if (!m_about_window.IsValid()) {
        BWindow* window = PrepareAboutWindow();
        if (!window)
            return;
        m_about_window = BMessenger(window);
        window->Show();
        return;
    }
    show_about_window(m_about_window);
}

BWindow* QxDocumentHandler::PrepareAboutWindow()
{
    return make_handler_about_window(&m_info);
}
