#pragma once

#include <EntryRef.h>

#include "QxWindow.h"

class BFilePanel;
class BMessenger;
class QxDocument;
class QxDocumentHandler;

// Commands of a document window.
enum
{
    QX_DOCUMENT_NEW = 'ANew',
    QX_DOCUMENT_OPEN = 'AOpe',
    QX_DOCUMENT_PREFERENCES = 'APre',
    QX_DOCUMENT_QUIT = 'AQui',
    QX_DOCUMENT_SAVE = 'ASav',
    QX_DOCUMENT_SAVE_AS = 'ASvA',
    // From the window's own panels.
    QX_DOCUMENT_OPEN_PANEL_REFS = '_Aof',
    QX_DOCUMENT_SAVE_PANEL_PLACE = '_Asf',
};

// Options of a document window.
enum
{
    // The framework keeps a "Window" menu at the end of the key menu bar.
    QX_DOCUMENT_WINDOW_MENU = 0x1,
};

// The window of one framework document. It owns the document (deleted with
// the window) and serves the standard commands above, B_ABOUT_REQUESTED and
// files dropped on it (offered to the application to open). Closing a
// document with unsaved changes asks whether to save them. Frames are
// remembered in the document's preferences under "DocumentWindow".
class QxDocumentWindow : public QxWindow
{
public:
    // Titled with the document's name.
    QxDocumentWindow(BMessage* archive, QxDocument* document);
    QxDocumentWindow(BRect frame, window_type type, uint32 flags, QxDocument* document);
    ~QxDocumentWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    void MenusBeginning() override;

    uint32 Options() const { return m_options; }
    void SetOptions(uint32 options) { m_options = options; }
    QxDocument* Document() const { return m_document; }
    QxDocumentHandler* DocumentHandler() const { return m_handler; }

    // With QX_DOCUMENT_WINDOW_MENU and a key menu bar: gives the bar a last
    // "Window" menu with what the application lists now (a "Window" menu
    // already there gets the new items). Call it with the window locked.
    void UpdateWindowMenu();

protected:
    // The folder of the file the window shows, for the panels to start in:
    // here the document's own file's; false when there is none.
    virtual bool GetFileFolder(entry_ref* folder);
    // Where a new panel starts: GetFileFolder, else the folder of the last
    // choice made in any panel, else the user's pictures folder, else the
    // home folder. Each panel then opens again where it was last used.
    void get_panel_folder(entry_ref* folder);
    // *panel, made first when it is null: an open panel for files (several
    // at once) that starts in get_panel_folder, sends what with the refs to
    // target and has the given title and default button. The window keeps
    // and deletes the panel.
    BFilePanel* open_panel(BFilePanel** panel, const char* title, uint32 what, const char* button,
                           const BMessenger& target);

private:
    void init_document_window();
    void place_on_screen();
    void show_open_panel();
    void show_save_panel();
    void save_to_place(BMessage* message);

    QxDocument* m_document;
    QxDocumentHandler* m_handler;
    BFilePanel* m_open_panel = nullptr;
    BFilePanel* m_save_panel = nullptr;
    uint32 m_options = QX_DOCUMENT_WINDOW_MENU;
};
