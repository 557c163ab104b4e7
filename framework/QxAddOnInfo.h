#pragma once

#include <EntryRef.h>
#include <Messenger.h>
#include <SupportDefs.h>
#include <image.h>

#include "QxAddOn.h"

class BBitmap;
class BMessage;
class QxAddOnHandler;
class QxPreferenceOwner;
class QxResourceOwner;

// One add-on file that a QxAddOnHandler accepted: its names, its icons, the
// entry points it exports, its Info message and its owners. The handler
// owns the record and everything marked owned; the record lives until the
// handler is destroyed (also when its file failed to load and it left the
// handler's list), so notifications that point at it stay safe to read.
class QxAddOnInfo
{
public:
    ~QxAddOnInfo();

    // The file's leaf name.
    const char* Filename() const { return m_filename; }
    // The leaf name until the add-on is loaded, then the add-on's "Name".
    const char* Name() const { return m_name; }
    const char* FullPath() const { return m_fullpath; }
    // The full path with the ordering prefixes ("2_") of the folders below
    // the add-ons folder removed.
    const char* MangledPath() const { return m_mangledpath; }
    const entry_ref* Ref() const { return &m_ref; }
    bool IsLoaded() const { return m_loaded; }
    image_id Image() const { return m_image; }

    // The exported Info message (not owned), or null.
    BMessage* Info() const { return m_info; }
    // The addresses of the exported icon variables, or null.
    BBitmap** LargeIcon() const { return m_large_icon; }
    BBitmap** MiniIcon() const { return m_mini_icon; }
    // The icons of the file's resources, as 32 x 32 and 16 x 16 B_CMAP8
    // bitmaps, or null; owned.
    BBitmap* FileLargeIcon() const { return m_file_large_icon; }
    BBitmap* FileMiniIcon() const { return m_file_mini_icon; }

    qx_instantiate_add_on_func InstantiateFunction() const { return m_instantiate; }
    qx_add_on_will_unload_func WillUnloadFunction() const { return m_will_unload; }
    qx_get_drag_representation_func DragRepresentationFunction() const
    {
        return m_drag_representation;
    }
    // The instance made at load time (handlers with flag bit 2), owned.
    QxAddOn* Instance() const { return m_instance; }
    QxResourceOwner* ResourceOwner() const { return m_resource_owner; }
    // Null when the Info has no "Signature".
    QxPreferenceOwner* PreferenceOwner() const { return m_preference_owner; }
    BMessenger* AboutWindow() { return &m_about_window; }

private:
    friend class QxAddOnHandler;
    QxAddOnInfo(const char* leaf, const char* fullpath, const char* mangledpath,
                const entry_ref& ref);
    QxAddOnInfo(const QxAddOnInfo&) = delete;
    QxAddOnInfo& operator=(const QxAddOnInfo&) = delete;

    void SetName(const char* name);
    // Takes the icons of the file's resources (either may be null).
    void SetFileIcons(BBitmap* large, BBitmap* mini)
    {
        m_file_large_icon = large;
        m_file_mini_icon = mini;
    }
    // Loads the image and binds its entry points, Info, icons and owners
    // (and makes the instance when instantiateOnLoad); 0 when loaded, else
    // the image is unloaded again and -1 returned. Called from the
    // handler's loading, which serialises loads of one record.
    int32 Load(bool instantiateOnLoad);
    // Tells a loaded add-on it goes, drops what the load made and unloads
    // the image.
    void Unload();
    // Tries the entry point at symbol index *next and on; 0 when one served.
    int32 bind_symbols(bool instantiateOnLoad, int32* next);
    // Drops what a load attempt made (owners, instance, entry points).
    void ForgetLoad();

    char* m_filename = nullptr;
    char* m_name = nullptr;
    char* m_fullpath = nullptr;
    char* m_mangledpath = nullptr;
    image_id m_image = -1;
    entry_ref m_ref;
    bool m_loaded = false;
    BMessage* m_info = nullptr;
    BBitmap** m_large_icon = nullptr;
    BBitmap** m_mini_icon = nullptr;
    qx_instantiate_add_on_func m_instantiate = nullptr;
    qx_add_on_will_unload_func m_will_unload = nullptr;
    qx_get_drag_representation_func m_drag_representation = nullptr;
    QxAddOn* m_instance = nullptr;
    BBitmap* m_file_large_icon = nullptr;
    BBitmap* m_file_mini_icon = nullptr;
    BMessenger m_about_window;
    QxResourceOwner* m_resource_owner = nullptr;
    QxPreferenceOwner* m_preference_owner = nullptr;
};
