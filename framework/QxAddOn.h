#pragma once

#include <functional>
#include <mutex>

#include <Archivable.h>
#include <EntryRef.h>
#include <Message.h>
#include <Messenger.h>
#include <Rect.h>

class BBitmap;
class QxAddOnEditorView;
class QxPreferenceOwner;
class QxResourceOwner;

// Archive keys through which the framework hands an add-on object its owners.
#define QX_RESOURCE_OWNER_KEY "_QxResourceOwner"
#define QX_PREFERENCE_OWNER_KEY "_QxPreferenceOwner"

// The base of every object an add-on makes.
//
// An add-on file exports, all extern "C", every name optionally followed by
// one common suffix (the one that follows "Instantiate"):
//   QxAddOn* Instantiate(BMessage* archive)      required: a new object
//   BMessage* Info                                the add-on's Info message
//   void AddOnLoaded(entry_ref* file)             optional, once after loading
//   void AddOnWillUnload()                        optional, before unloading
//   status_t GetDragRepresentation(BBitmap** image, BPoint* offset)
//                                                 optional, for the add-ons window
//   BBitmap* LargeIcon, BBitmap* MiniIcon         32 x 32 and 16 x 16 icons; when
//                                                 null at load they receive the
//                                                 icons of the file's resources
// The Info message ('Info') holds "Name" (required), "Author", "AuthorEMail",
// "Copyright", "Version" (int32 or string), "Signature" (the add-on then gets a
// preference owner with its own settings file), "Help", "Flags" (int32) and
// "HasEditor" (bool). Each object's constructor puts the same keys into its
// own Info (GetInfo()).
//
// An object belongs to whoever asked for it. The owners it is given are
// borrowed and outlive it. Not thread-safe: the caller serialises the use of
// one object.
class QxAddOn : public BArchivable
{
public:
    // Reads the owners from the archive (null when absent). A null archive
    // gives an object without owners.
    explicit QxAddOn(BMessage* archive);
    ~QxAddOn() override;

    // Adds "name" when set and always "windowframe"; returns 0.
    status_t Archive(BMessage* archive, bool deep = true) const override;
    // Takes "name" and "windowframe" when present; returns 0. A null archive
    // is ignored.
    virtual int32 UnArchive(BMessage* archive);
    // Applies the set "Defaults" of the preference owner's to-save copy, when
    // there is one. Derived constructors call it before applying an archive.
    virtual void SetDefaultParameters();
    // Changes the parameters as a whole for a window whose lock the caller
    // holds (an editor window's Revert, a set chosen in the parameter-set
    // menu): runs change, then shown, which shows the new values and locks
    // the window it shows them in itself. Base: both at once, on the
    // caller's thread. An add-on whose parameters are guarded by a lock that
    // a window's thread may not wait for may run them later, in order, on a
    // thread of its own that holds no window's lock.
    virtual void ChangeForWindow(std::function<void()> change, std::function<void()> shown);
    // A new editor view the caller owns, for an add-on whose Info has
    // "HasEditor"; base: null.
    virtual QxAddOnEditorView* GetEditor();

    BMessage* GetInfo() { return &m_info; }
    const BMessage* GetInfo() const { return &m_info; }
    // Null until set. The name and the frame may be set and read from any
    // thread (a change made for a window may run on another thread); a name
    // handed out stays valid until a different one is set.
    const char* Name() const;
    // Stores a copy; null clears the name; the same name again changes
    // nothing.
    void SetName(const char* name);
    // The frame of the add-on's editor window, (0, 0, -1, -1) until one closed.
    BRect WindowFrame() const;
    void SetWindowFrame(BRect frame);

    QxResourceOwner* ResourceOwner() const { return m_resource_owner; }
    void SetResourceOwner(QxResourceOwner* owner) { m_resource_owner = owner; }
    QxPreferenceOwner* PreferenceOwner() const { return m_preference_owner; }
    void SetPreferenceOwner(QxPreferenceOwner* owner) { m_preference_owner = owner; }

    // The messenger of the open editor view; the editor window sets it.
    BMessenger* EditorViewMessenger() { return &m_editor_messenger; }
    // The editor view the messenger targets, or null; valid while its window
    // is locked by the caller.
    QxAddOnEditorView* EditorView() const;

    // Named parameter sets, kept in the preference owner. Without a
    // preference owner they do nothing (PreparePreferenceSetForSaving still
    // returns the archive).
    void LoadParameters(const char* set);
    void SaveParameters(const char* set);
    void MakeDefaults();
    // A new 'Para' message the caller owns, filled by Archive(message, true).
    BMessage* PreparePreferenceSetForSaving();

    // The icons stored in a file's resources under name (null: the standard
    // icon names): a 32 x 32 'ICON' of exactly 1024 bytes and a 16 x 16
    // 'MICN' of exactly 256 bytes, both B_CMAP8, become new B_RGB32 bitmaps
    // the caller owns; a missing or malformed icon leaves its output null.
    static status_t LoadIcons(entry_ref* file, BBitmap** large, BBitmap** mini,
                              const char* resourceName = nullptr);

private:
    QxAddOn(const QxAddOn&) = delete;
    QxAddOn& operator=(const QxAddOn&) = delete;

    BMessage m_info;
    // Guards the name (the pointer) and the frame.
    mutable std::mutex m_identity_lock;
    char* m_name = nullptr;
    BRect m_window_frame;
    QxPreferenceOwner* m_preference_owner = nullptr;
    QxResourceOwner* m_resource_owner = nullptr;
    BMessenger m_editor_messenger;
};

// The entry points of the add-on file contract.
extern "C" {
typedef QxAddOn* (*qx_instantiate_add_on_func)(BMessage* archive);
typedef void (*qx_add_on_loaded_func)(entry_ref* file);
typedef void (*qx_add_on_will_unload_func)();
typedef status_t (*qx_get_drag_representation_func)(BBitmap** image, BPoint* offset);
}
