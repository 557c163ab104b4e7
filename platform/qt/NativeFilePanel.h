#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

// The native half of BFilePanel: a Qt file dialog. Every call on the Qt
// thread only; the object itself may be made and destroyed anywhere while
// no dialog exists.

// A menu field of the panel's window shown as a choice in the dialog.
struct FileDialogChoice
{
    std::string label;
    std::vector<std::string> items;
    int32 marked = -1;
};

// What one showing of the dialog asks.
struct FileDialogRequest
{
    bool save = false;
    std::string title;
    std::string directory;
    std::string save_text;
    std::string accept_label; // empty: the dialog's own
    std::string cancel_label;
    bool directories = false; // an open panel choosing folders
    bool multiple = false;
    bool modal = false;
};

class NativeFilePanel
{
public:
    // The dialog closed: accepted or not, with the paths (UTF-8) selected.
    using Finished = std::function<void(bool accepted, const std::vector<std::string>& paths)>;
    // The user picked item index of choice number choice; typed is the
    // name typed so far in a save dialog, null otherwise.
    using ChoiceMade = std::function<void(size_t choice, int32 index, const char* typed)>;

    NativeFilePanel();
    ~NativeFilePanel();
    NativeFilePanel(const NativeFilePanel&) = delete;
    NativeFilePanel& operator=(const NativeFilePanel&) = delete;

    bool Exists() const;
    // Makes the dialog with its choices (kept for its whole life) and the
    // calls it makes; the callbacks live as long as the dialog.
    void Create(const std::vector<FileDialogChoice>& choices, bool save, Finished finished,
                ChoiceMade chosen);
    // Shows the dialog (made before) as the request asks and raises it.
    void Show(const FileDialogRequest& request);
    // The calls below do nothing while no dialog exists.
    void SetVisible(bool visible);
    void SelectFile(const std::string& name);
    void SetDirectory(const std::string& folder);
    // Deletes the dialog once the Qt thread's current event is done.
    void Destroy();

private:
    struct Dialog;
    std::unique_ptr<Dialog> m_dialog;
};

} // namespace BPrivate
