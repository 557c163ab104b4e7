#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include <EntryRef.h>
#include <List.h>
#include <Messenger.h>
#include <OS.h>
#include <SupportDefs.h>

class BDirectory;
class BMessage;
class BWindow;
class QxAddOn;
class QxAddOnInfo;

// Flags of a QxAddOnHandler.
enum
{
    // Kept, not consulted.
    QX_ADD_ON_HANDLER_FLAG_0 = 0x1,
    // Files are listed during the scan but loaded on first use.
    QX_DEFER_LOADING = 0x2,
    // One instance of each add-on is made when its file is loaded.
    QX_INSTANTIATE_ON_LOAD = 0x4,
    // The scan runs on a looper of its own while the caller goes on.
    QX_SCAN_IN_BACKGROUND = 0x8,
};

// Notifications sent to a handler's target.
enum
{
    // "addonhandler": a background scan is about to start.
    QX_ADD_ON_HANDLER_CREATED = 'IAhc',
    // "addoninfo", "filename", "fullpath", "mangledpath": a file was listed.
    QX_ADD_ON_ADDED = 'IAdd',
    // Same fields: a file failed to load and left the list.
    QX_ADD_ON_REMOVED = 'IAdr',
    // The scan has finished.
    QX_ADD_ONS_FOUND = 'IAaf',
};

// Finds, loads and instantiates the add-ons of a folder tree (by default
// "AddOns" next to the running executable). Files are accepted by type:
// ELF files when no type is given, else files of exactly that MIME type.
// Each folder is walked in name order (so "1_Rubber" comes before
// "2_Clay"), sub-folders where they fall; links are ignored. A file whose
// leaf name was seen already is not taken, and all such names are reported
// in one warning after the scan. The files follow the add-on contract of
// QxAddOn.h.
//
// Threads: the list may grow on the scanning thread (a background scan)
// while other threads read it; FindAddOn and NewInstance wait for a
// background scan to finish before they give up on a name. Notifications
// are sent to the target from the scanning thread. AddOnLoaded runs there
// too. The destructor waits for a background scan to end, tells every
// loaded add-on it will unload, deletes the instances and owners (the
// add-ons' settings are written) and unloads the files.
class QxAddOnHandler
{
public:
    QxAddOnHandler(entry_ref* folder, const char* type, int32 flags, BMessenger* target);
    virtual ~QxAddOnHandler();

    // Opens the add-on's About window (or brings it to the front).
    virtual void AboutRequested(QxAddOnInfo* record);
    // A new, hidden About window for the record.
    virtual BWindow* PrepareAboutWindow(QxAddOnInfo* record);

    // Scans the folder; the constructor or the background loader calls it.
    void Initialize();
    void ScanDirectoryForAddOns(BDirectory* directory);
    // 0 when the record's file is loaded (or was already), -1 when it cannot
    // be: the record then leaves the list.
    int32 LoadAddOn(QxAddOnInfo* record);
    // The first record of that name (case-sensitive), or null.
    QxAddOnInfo* FindAddOn(const char* name);
    // A new object of the named add-on, given the record's owners in the
    // archive (a null archive stands for an empty one); null, after an
    // alert, when there is no such add-on.
    QxAddOn* NewInstance(const char* name, BMessage* archive);

    const entry_ref* AddOnsDirectoryRef() const { return &m_folder; }
    void InsertAddOn(QxAddOnInfo* record);
    QxAddOnInfo* AddOnAt(int32 index);
    int32 CountAddOns();
    // The records; read it only once the scan has finished.
    BList* AddOnList() { return &m_add_ons; }
    bool IsInitialized() const { return m_initialized; }
    int32 Flags() const { return m_flags; }

private:
    QxAddOnHandler(const QxAddOnHandler&) = delete;
    QxAddOnHandler& operator=(const QxAddOnHandler&) = delete;

    void notify(BMessage* message);
    void notify_record(uint32 what, QxAddOnInfo* record);
    bool accepts_file(const char* path);
    QxAddOnInfo* find_record(const char* name);
    void remove_record(QxAddOnInfo* record);
    void wait_for_scan();

    entry_ref m_folder;
    bool m_has_folder = false;
    char* m_type = nullptr;
    BList m_add_ons;
    // Records that failed to load, kept until the handler goes.
    BList m_removed;
    std::atomic<bool> m_initialized{false};
    int32 m_flags;
    std::string m_duplicates;
    int32 m_duplicate_count = 0;
    BMessenger m_target;
    thread_id m_loader_thread = -1;
    // Guards the two lists; never held while add-on code or notifications run.
    std::mutex m_list_lock;
    std::condition_variable m_scan_done;
};
