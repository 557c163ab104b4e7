/*
 * Builds a list of add-on records from a folder tree and makes objects from them. Initialize runs
 * the scan, on the constructor's thread or on a QxAddOnLoader; an accepted file becomes a record
 * that is inserted, announced to the target and, unless loading is deferred, loaded. NewInstance
 * looks a record up, loads it if needed and calls its instantiate function. m_list_lock covers
 * both record lists and the setting of m_initialized, which FindAddOn and the destructor wait for
 * through m_scan_done. A record that fails to load moves to m_removed, so pointers already sent to
 * the target stay valid until the destructor.
 */
#include "QxAddOnHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Looper.h>
#include <Message.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Resources.h>
#include <image.h>

#include "QxAddOn.h"
#include "QxAddOnInfo.h"
#include "QxAlert.h"
#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

static const char* const kDuplicatesStart =
    "QxAddOnHandler warning\n\nThe following add-ons are found several times with the same "
    "name:\n\n";
// Names are noted while the list holds at most this many characters, so it
// stays within the 4096 of the warning.
static const size_t kDuplicatesLimit = 3839;

namespace {

// Runs a background scan on its own thread, then quits.
class QxAddOnLoader : public BLooper
{
public:
    explicit QxAddOnLoader(QxAddOnHandler* handler)
        : BLooper(nullptr, B_NORMAL_PRIORITY, 100), m_handler(handler)
    {
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'load') {
            BLooper::MessageReceived(message);
            return;
        }
        m_handler->Initialize();
        // A looper deletes itself when it quits, so the handler keeps only its thread id and never
        // deletes a loader that has run.
        PostMessage(B_QUIT_REQUESTED);
    }

private:
    QxAddOnHandler* m_handler;
};

// The path with the ordering prefix ("2_" of "2_Clay") of each component
// removed; the first component that starts with a digit but holds no "_"
// ends the stripping.
std::string strip_ordering_prefixes(const std::string& relative)
{
    // "2_Clay/3D/1_Soft" becomes "Clay/3D/1_Soft": "2_" goes, "3D" has no "_" and ends the
    // stripping, so "1_" stays. Everything up to the first "_" is cut, not just digits:
    // "3d_Shapes" gives "Shapes".
    std::string result;
    size_t start = 0;
    bool stripping = true;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        std::string component = relative.substr(start, end - start);
        if (stripping && !component.empty() && component[0] >= '0' && component[0] <= '9') {
            size_t underscore = component.find('_');
            if (underscore == std::string::npos)
                stripping = false;
            else
                component.erase(0, underscore + 1);
        }
        // Testing start as well keeps the slash when the first component was stripped to nothing,
        // as in "2_/Clay", which gives "/Clay".
        if (!result.empty() || start > 0)
            result += '/';
        result += component;
        start = end + 1;
    }
    return result;
}

// A B_CMAP8 icon of side x side from exactly side * side resource bytes.
BBitmap* cmap8_icon(BResources& resources, type_code type, const char* name, int32 side)
{
    size_t size = 0;
    const void* data = resources.LoadResource(type, name, &size);
    // The size must be 1024 bytes for side 32 and 256 for side 16; other data counts as no icon,
    // because ImportBits below is told that each row has side bytes.
    if (!data || size != size_t(side * side))
        return nullptr;
    BBitmap* icon = new BBitmap(BRect(0, 0, side - 1, side - 1), B_CMAP8);
    // The pixels are copied, so the bitmap outlives the resources that own data. The caller owns
    // the result.
    if (icon->InitCheck() != B_OK ||
        icon->ImportBits(data, int32(size), side, 0, B_CMAP8) != B_OK) {
        delete icon;
        return nullptr;
    }
    return icon;
}

} // namespace

QxAddOnHandler::QxAddOnHandler(entry_ref* folder, const char* type, int32 flags, BMessenger* target)
    : m_flags(flags)
{
    if (type)
        m_type = strdup(type);
    if (target)
        m_target = *target;

    if (folder) {
        m_folder = *folder;
    } else {
        // An executable /boot/apps/Paint/Paint leads to /boot/apps/Paint/AddOns. AddOns itself may
        // be a link, which is followed here, while links met during the scan are skipped.
        char executable[B_PATH_NAME_LENGTH];
        BPath parent;
        BEntry application;
        if (get_executable_path(executable, sizeof(executable)) != B_OK ||
            application.SetTo(executable) != B_OK || application.GetPath(&parent) != B_OK ||
            parent.GetParent(&parent) != B_OK) {
            qx_alert("error!", "QxAddOnHandler error\n\nCannot find main application.\n\n", "OK",
                     nullptr, nullptr, QX_STOP_ALERT);
            return;
        }
        BDirectory applicationFolder(parent.Path());
        BEntry addOns;
        if (applicationFolder.FindEntry("AddOns", &addOns, true) != B_OK || !addOns.IsDirectory() ||
            addOns.GetRef(&m_folder) != B_OK) {
            qx_alert("error!", "QxAddOnHandler error\n\nCannot find AddOns directory.\n\n", "OK",
                     nullptr, nullptr, QX_STOP_ALERT);
            return;
        }
    }
    // Still false after either alert above; Initialize then does nothing, and lookups find an
    // empty list without waiting.
    m_has_folder = true;

    if (!(m_flags & QX_SCAN_IN_BACKGROUND)) {
        Initialize();
        return;
    }
    // Sent before the loader exists, so the target hears of the handler before it hears of the
    // first file.
    BMessage created(QX_ADD_ON_HANDLER_CREATED);
    created.AddPointer("addonhandler", this);
    notify(&created);
    QxAddOnLoader* loader = new QxAddOnLoader(this);
    // The message waits in the looper's queue until Run starts the thread.
    loader->PostMessage('load');
    m_loader_thread = loader->Run();
    // Without a thread the scan runs here instead. The negative id then tells wait_for_scan and
    // the destructor that there is nothing to wait for.
    if (m_loader_thread < 0) {
        delete loader;
        Initialize();
    }
}

int32 QxAddOnHandler::LoadAddOn(QxAddOnInfo* record)
{
    if (!record)
        return -1;
    if (record->Load(m_flags & QX_INSTANTIATE_ON_LOAD) == 0)
        return 0;
    // The record leaves the list but is not deleted, so the caller's pointer stays readable.
    remove_record(record);
    return -1;
}

QxAddOnHandler::~QxAddOnHandler()
{
    wait_for_scan();
    // m_initialized is set before Initialize has sent its last notification and shown its warning,
    // so the thread itself must end too before the members go.
    if (m_loader_thread >= 0) {
        status_t ignored;
        wait_for_thread(m_loader_thread, &ignored);
    }
    for (int32 index = 0; index < m_add_ons.CountItems(); index++) {
        QxAddOnInfo* record = static_cast<QxAddOnInfo*>(m_add_ons.ItemAtFast(index));
        record->Unload();
        delete record;
    }
    // These need no Unload: a failed Load has already unloaded its image.
    for (int32 index = 0; index < m_removed.CountItems(); index++)
        delete static_cast<QxAddOnInfo*>(m_removed.ItemAtFast(index));
    free(m_type);
}

void QxAddOnHandler::notify(BMessage* message)
{
    if (m_target.IsValid())
        m_target.SendMessage(message, (BHandler*)nullptr, -1);
}

void QxAddOnHandler::notify_record(uint32 what, QxAddOnInfo* record)
{
    BMessage message(what);
    // The pointer means something only inside this team; the strings are copied into the message
    // and can be read anywhere.
    message.AddPointer("addoninfo", record);
    message.AddString("filename", record->Filename());
    message.AddString("fullpath", record->FullPath());
    message.AddString("mangledpath", record->MangledPath());
    notify(&message);
}

void QxAddOnHandler::Initialize()
{
    if (!m_has_folder)
        return;
    m_duplicates = kDuplicatesStart;
    m_duplicate_count = 0;
    {
        std::lock_guard<std::mutex> guard(m_list_lock);
        m_add_ons.MakeEmpty();
    }
    BDirectory folder(&m_folder);
    if (folder.InitCheck() == B_OK)
        ScanDirectoryForAddOns(&folder);
    {
        // Set even when the folder could not be opened, or waiting threads would never wake. The
        // lock keeps the change from falling between a waiter's test and its sleep, where the
        // wake-up would be lost.
        std::lock_guard<std::mutex> guard(m_list_lock);
        m_initialized = true;
    }
    m_scan_done.notify_all();
    BMessage found(QX_ADD_ONS_FOUND);
    notify(&found);

    if (m_duplicate_count > 0) {
        // Cuts the ", " after the last name: "Clay, Rubber, " ends as "Clay, Rubber".
        m_duplicates.resize(m_duplicates.size() - 2);
        m_duplicates += "\n\nAction: to avoid confusion make sure the add-on files have one "
                        "instance. \n\n";
        qx_alert("error!", m_duplicates.c_str(), "Continue", nullptr, nullptr, QX_WARNING_ALERT);
    }
}

bool QxAddOnHandler::accepts_file(const char* path)
{
    BNode node(path);
    BNodeInfo nodeInfo(&node);
    char type[B_MIME_TYPE_LENGTH];
    // A file without a type attribute is refused, whatever its contents.
    if (nodeInfo.InitCheck() != B_OK || nodeInfo.GetType(type) != B_OK)
        return false;
    return strcmp(type, m_type ? m_type : B_ELF_EXECUTABLE_MIME_TYPE) == 0;
}

void QxAddOnHandler::ScanDirectoryForAddOns(BDirectory* directory)
{
    if (!directory)
        return;
    // The file system's order is arbitrary; names give a stable one that
    // ordering prefixes can steer.
    std::vector<std::string> names;
    directory->Rewind();
    BEntry entry;
    while (directory->GetNextEntry(&entry, false) == B_OK)
        names.push_back(entry.Name());
    // Plain character order, so "10_Clay" comes before "2_Clay"; prefixes need equal lengths, such
    // as "02_" and "10_", to sort by number.
    std::sort(names.begin(), names.end());

    BPath addOnsFolder(&m_folder);
    std::string folderPath = addOnsFolder.Path() ? addOnsFolder.Path() : "";
    for (const std::string& name : names) {
        // Names were gathered beforehand, so an entry may have vanished by now; it is passed over.
        if (directory->FindEntry(name.c_str(), &entry, false) != B_OK)
            continue;
        if (entry.IsSymLink())
            continue;
        if (entry.IsDirectory()) {
            BDirectory subfolder(&entry);
            if (subfolder.InitCheck() == B_OK)
                ScanDirectoryForAddOns(&subfolder);
            continue;
        }
        if (!entry.IsFile())
            continue;
        BPath path;
        entry_ref ref;
        if (entry.GetPath(&path) != B_OK || entry.GetRef(&ref) != B_OK)
            continue;

        // Owned by this loop until SetFileIcons hands them to the record, so each skip below has
        // to delete them.
        BBitmap* largeIcon = nullptr;
        BBitmap* miniIcon = nullptr;
        {
            BFile file(&entry, B_READ_ONLY);
            BResources resources(&file);
            if (file.InitCheck() == B_OK && resources.InitCheck() == B_OK) {
                largeIcon = cmap8_icon(resources, 'ICON', "BEOS:L:STD_ICON", 32);
                miniIcon = cmap8_icon(resources, 'MICN', "BEOS:M:STD_ICON", 16);
            }
        }

        std::string full = path.Path();
        bool duplicate = false;
        {
            // Compares leaf names with the files listed so far, in whatever folder. A file that
            // failed to load has left the list and does not block a later one of its name. The
            // type is checked only afterwards, so a file of another type also counts as a
            // duplicate.
            std::lock_guard<std::mutex> guard(m_list_lock);
            for (int32 index = 0; index < m_add_ons.CountItems() && !duplicate; index++) {
                auto* record = static_cast<QxAddOnInfo*>(m_add_ons.ItemAtFast(index));
                duplicate = strcmp(record->Filename(), name.c_str()) == 0;
            }
        }
        if (duplicate) {
            if (m_duplicates.size() <= kDuplicatesLimit) {
                m_duplicates += name + ", ";
                m_duplicate_count++;
            }
            delete largeIcon;
            delete miniIcon;
            continue;
        }

        std::string mangled = full;
        // Comparing with the slash included keeps a sibling such as "AddOnsOld" from matching
        // "AddOns". Below /boot/AddOns, the file 2_Clay/1_Soft gets the mangled path
        // /boot/AddOns/Clay/Soft.
        if (!folderPath.empty() && full.compare(0, folderPath.size() + 1, folderPath + "/") == 0)
            mangled =
                folderPath + "/" + strip_ordering_prefixes(full.substr(folderPath.size() + 1));
        if (!accepts_file(full.c_str())) {
            delete largeIcon;
            delete miniIcon;
            continue;
        }
        QxAddOnInfo* record = new QxAddOnInfo(name.c_str(), full.c_str(), mangled.c_str(), ref);
        record->SetFileIcons(largeIcon, miniIcon);
        // Listed and announced before loading, so a failed load reports the removal of a record
        // the target already knows.
        InsertAddOn(record);
        notify_record(QX_ADD_ON_ADDED, record);
        if (!(m_flags & QX_DEFER_LOADING))
            LoadAddOn(record);
    }
}

void QxAddOnHandler::InsertAddOn(QxAddOnInfo* record)
{
    if (!record)
        return;
    std::lock_guard<std::mutex> guard(m_list_lock);
    m_add_ons.AddItem(record);
}

QxAddOnInfo* QxAddOnHandler::AddOnAt(int32 index)
{
    std::lock_guard<std::mutex> guard(m_list_lock);
    // Null when index is out of range, which can also happen after CountAddOns if a record was
    // removed in between.
    return static_cast<QxAddOnInfo*>(m_add_ons.ItemAt(index));
}

int32 QxAddOnHandler::CountAddOns()
{
    std::lock_guard<std::mutex> guard(m_list_lock);
    return m_add_ons.CountItems();
}

void QxAddOnHandler::remove_record(QxAddOnInfo* record)
{
    {
        // Both steps share one lock, so other threads never see the record in neither list. The
        // lock is released before the notification goes out.
        std::lock_guard<std::mutex> guard(m_list_lock);
        m_add_ons.RemoveItem(record);
        m_removed.AddItem(record);
    }
    notify_record(QX_ADD_ON_REMOVED, record);
}

QxAddOnInfo* QxAddOnHandler::find_record(const char* name)
{
    std::lock_guard<std::mutex> guard(m_list_lock);
    for (int32 index = 0; index < m_add_ons.CountItems(); index++) {
        auto* record = static_cast<QxAddOnInfo*>(m_add_ons.ItemAtFast(index));
        // Name() changes on loading: with deferred loading an add-on is found by its leaf name
        // until its first load, and by its own "Name" afterwards.
        if (strcmp(record->Name(), name) == 0)
            return record;
    }
    return nullptr;
}

void QxAddOnHandler::wait_for_scan()
{
    if (m_loader_thread < 0)
        return;
    std::unique_lock<std::mutex> guard(m_list_lock);
    // Waiting releases the lock, so the scan can go on inserting records. A scan that has already
    // finished returns at once.
    m_scan_done.wait(guard, [this] { return m_initialized.load(); });
}

QxAddOnInfo* QxAddOnHandler::FindAddOn(const char* name)
{
    if (!name)
        return nullptr;
    QxAddOnInfo* record = find_record(name);
    // An add-on that is already listed is returned without waiting for the rest of the scan.
    if (record || m_initialized)
        return record;
    wait_for_scan();
    return find_record(name);
}

QxAddOn* QxAddOnHandler::NewInstance(const char* name, BMessage* archive)
{
    QxAddOnInfo* record = FindAddOn(name);
    if (record && LoadAddOn(record) != 0)
        record = nullptr;
    QxAddOn* instance = nullptr;
    if (record) {
        BMessage empty;
        if (!archive)
            archive = &empty;
        // AddPointer would append behind an existing entry, and a reader taking the first would
        // get the owners of an earlier object. A caller's archive is changed by this.
        archive->RemoveName(QX_RESOURCE_OWNER_KEY);
        archive->RemoveName(QX_PREFERENCE_OWNER_KEY);
        archive->AddPointer(QX_RESOURCE_OWNER_KEY, record->ResourceOwner());
        archive->AddPointer(QX_PREFERENCE_OWNER_KEY, record->PreferenceOwner());
        instance = record->InstantiateFunction()(archive);
    }
    if (instance)
        return instance;
    // Reached for an unknown name, a failed load and an instantiate function that returned null
    // alike.
    qx_alert_format("Qx error!", QX_STOP_ALERT, "OK",
                    "QxAddOnHandler error\n\nAdd-on '%s' is not found.\n\nAction: make sure the "
                    "add-on resides in the AddOns directory hierarchy. Note that add-on names "
                    "are case sensitive maybe this is the problem.\n",
                    name ? name : "");
    return nullptr;
}
