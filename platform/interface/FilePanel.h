#pragma once

#include <cstddef>
#include <memory>

#include <EntryRef.h>
#include <Messenger.h>
#include <StorageDefs.h>

class BMessage;
class BWindow;

namespace BPrivate {
struct FilePanelState;
}

enum file_panel_mode
{
    B_OPEN_PANEL,
    B_SAVE_PANEL,
};

enum file_panel_button
{
    B_CANCEL_BUTTON,
    B_DEFAULT_BUTTON,
};

// Chooses files to open or a place and name to save, in a native file
// dialog. Show() returns at once; when the user chooses, the panel sends its
// message to its target: in open mode B_REFS_RECEIVED (or the message set)
// with one "refs" entry_ref per file; in save mode B_SAVE_REQUESTED (or the
// message set) with "directory" (entry_ref) and "name" (string). Cancelling
// sends B_CANCEL with "old_what". The default target is the application.
//
// Window() is the panel's own window (a looper with its own thread): its
// first child holds the "DirMenuField" menu field, and menu fields added
// there appear in the dialog as choices whose marked item follows the
// user's pick. Lock the window to change its views. The panel's results
// pass through that window's queue, so a target reading those menus after
// the result sees the final choice.
class BFilePanel
{
public:
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
               const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
               bool allowMultipleSelection = true, BMessage* message = nullptr,
               void* refFilter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();

    void Show();
    void Hide();
    bool IsShowing() const;
    virtual void WasHidden();
    virtual void SelectionChanged();
    virtual void SendMessage(const BMessenger* target, BMessage* message);

    BWindow* Window() const;
    BMessenger Messenger() const;
    file_panel_mode PanelMode() const;

    void SetTarget(BMessenger target);
    void SetMessage(BMessage* message);
    void SetSaveText(const char* text);
    // The save text: the one set last, or what the user had typed when a
    // choice in one of the panel's menu fields was made (before that
    // choice's message is sent). B_NAME_TOO_LONG when length is too short.
    status_t GetSaveText(char* buffer, size_t length) const;
    void SetButtonLabel(file_panel_button button, const char* label);
    void SetNodeFlavors(uint32 flavors);
    void SetPanelDirectory(const entry_ref* directory);
    void SetPanelDirectory(const char* path);
    // The folder the panel shows: the one given, then the folder of the
    // user's last choice in it.
    void GetPanelDirectory(entry_ref* directory) const;
    // The folder of the last choice made in any panel of the process (the
    // folder saved into, or of the first file opened); B_ENTRY_NOT_FOUND
    // before the first. Any thread.
    static status_t GetLastChosenDirectory(entry_ref* directory);
    // Sets what GetLastChosenDirectory reports (the folder remembered from
    // an earlier run); an empty or null path forgets it.
    static void SetLastChosenDirectory(const char* path);
    void SetHideWhenDone(bool hideWhenDone);
    bool HidesWhenDone() const;
    void Refresh();
    void Rewind();
    status_t GetNextSelectedRef(entry_ref* ref);

private:
    std::shared_ptr<BPrivate::FilePanelState> m_state;
};
