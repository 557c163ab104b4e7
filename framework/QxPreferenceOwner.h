#pragma once

#include <functional>
#include <vector>

#include <EntryRef.h>
#include <Locker.h>
#include <Message.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BPath;
class QxPreferenceView;

// The 'what' of every preference message and settings file.
#define QX_PREFERENCES_WHAT 'Pref'

// A set of named, typed preference values, in three copies:
//   to use   the values in effect;
//   to save  what goes to the settings file at the end (window frames are
//            stored here as the windows move);
//   to edit  the working copy of a preferences window.
// A preferences window edits the last and then applies it (Use), makes it
// permanent (Save) or throws it away (Revert).
//
// An owner made from a signature keeps its values in a settings file of its
// own, in the user settings folder, named by the signature's text after its
// first "/": read at construction, written by Save(), WritePreferences() and
// the destructor (which first makes the to-save copy the one in use). The
// file is replaced atomically, so a crash never leaves half a file. A settings
// file that cannot be read as one preference message is ignored (the owner
// starts with its defaults) and stays as it is until the owner writes
// values that differ from what it started with. An owner made from an
// entry_ref (a document) has no file: its document stores its values.
//
// Threads: the framework's own operations on the three copies (the ones
// below and the window frames that windows store from their own threads)
// hold the owner's preference lock; code that reads or changes the messages
// through the accessors while other threads may use them holds it too
// (LockPreferences). PreferenceChanged and the refreshing of preferences
// windows run without that lock.
class QxPreferenceOwner
{
public:
    explicit QxPreferenceOwner(const char* signature);
    explicit QxPreferenceOwner(entry_ref* ref);
    virtual ~QxPreferenceOwner();

    // Base: the to-save copy becomes the one in use.
    virtual void SetDefaultPreferences();
    // The index-th editor page of this owner, a new view the caller owns, or
    // null past the last (base: none).
    virtual QxPreferenceView* GetPreferenceEditor(int32 index);
    // Called by FindChangedPreferences for each value that Use or Save
    // changes (base: nothing).
    virtual void PreferenceChanged(const char* name);

    // Reads the settings file into to-use (kept when the file is missing or
    // unreadable), then to-save := to-use. B_OK when the file was read.
    status_t ReadPreferences();
    // Writes to-use to the settings file, then to-save := to-use. An error
    // (nothing written) when the owner has no file or it cannot be written.
    status_t WritePreferences();

    // For every field of message: the field of that name in to-use (and in
    // to-save with alsoSave) is replaced by a copy of all its values.
    void SetPreference(BMessage* message, bool alsoSave);
    // to-use := to-save := message.
    void SetPreferences(BMessage* message);
    // Replaces the field name of out by the first value of the field name of
    // to-use; 0, or -1 when to-use has no such field.
    int32 GetPreference(const char* name, BMessage* out);

    // Compares to-use with to-edit, calls PreferenceChanged for each value
    // that differs, and refreshes the pages of this owner in every
    // preferences window that shows them.
    void FindChangedPreferences();
    void Use();
    void Save();
    void Revert();
    void StartEditing();
    // Activates the owner's preferences window, or opens one. place, if
    // given, says where a new window goes when no frame of it is remembered
    // (its left-top for its frame); called on the caller's thread.
    void OpenPreferencesWindow(const std::function<BPoint(BRect)>& place = {});

    BMessage* PreferencesToUse() { return &m_to_use; }
    BMessage* PreferencesToSave() { return &m_to_save; }
    BMessage* PreferencesToEdit() { return &m_to_edit; }
    bool LockPreferences() { return m_lock.Lock(); }
    void UnlockPreferences() { m_lock.Unlock(); }

    // Stores a window frame in the to-save copy under key.
    void StorePreferenceFrame(const char* key, BRect frame);

    // Null for owners without a settings file.
    const char* Signature() const { return m_signature; }
    const entry_ref* Ref() const { return &m_ref; }
    // The settings file of a signature, B_BAD_VALUE when the signature names
    // none (an empty name, "." or "..").
    static status_t GetSettingsPath(const char* signature, BPath* path);

    // The owner's open preferences window.
    BMessenger* PreferencesWindowMessenger() { return &m_preferences_window; }
    // Preferences windows that show pages of this owner (invalid messengers
    // are dropped when the owner next looks).
    void AddWindowToNotify(const BMessenger& window);
    void RemoveWindowToNotify(const BMessenger& window);
    int32 CountWindowsToNotify();

private:
    QxPreferenceOwner(const QxPreferenceOwner&) = delete;
    QxPreferenceOwner& operator=(const QxPreferenceOwner&) = delete;

    void refresh_windows_to_notify();
    void remember_file_contents(const BMessage& contents);

    BMessage m_to_use;
    BMessage m_to_save;
    BMessage m_to_edit;
    entry_ref m_ref;
    BMessenger m_preferences_window;
    char* m_signature = nullptr;
    std::vector<BMessenger> m_windows_to_notify;
    // What the settings file holds as far as the owner knows (what it read or
    // last wrote); the destructor writes only when to-save differs from it.
    BMessage m_file_contents;
    // The settings file could not be read nor moved aside: it is never
    // written over.
    bool m_keep_settings_file = false;
    BLocker m_lock;
};
