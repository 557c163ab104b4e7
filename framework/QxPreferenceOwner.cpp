/*
 * Keeps an owner's values in three messages guarded by one lock, and moves them between those
 * copies and a settings file. Construction from a signature reads the file into m_to_use and
 * copies that to m_to_save. Editing starts from a copy of m_to_use in m_to_edit, which Use and
 * Save copy back after reporting the differences. The destructor puts m_to_save in force and
 * writes it when it differs from m_file_contents. A file that exists but cannot be read is
 * renamed, and if that fails, writing stays blocked.
 */
#include "QxPreferenceOwner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <AtomicWrite.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Looper.h>
#include <Path.h>

#include "MessageFieldCopy.h"
#include "QxAlert.h"

// A settings file larger than this is not one of ours: reading it whole
// would only waste memory.
static const off_t kMaxSettingsFileSize = 64 * 1024 * 1024;

// Moves a settings file that cannot be read aside, to NAME.unreadable (or
// NAME.unreadable.2 and on: an earlier one is never replaced), so that the
// defaults written later do not destroy what the user may still want, and
// tells the user once. False when it could not be moved: then it must not be
// written over either.
static bool set_aside_unreadable_settings(const BPath& path)
{
    BEntry entry(path.Path());
    std::string kept;
    // Rename is told not to replace an existing file, so a taken name gives B_FILE_EXISTS and the
    // next number is tried. With NAME.unreadable and NAME.unreadable.2 present, the third attempt
    // yields NAME.unreadable.3. Another error ends the loop at once and leaves kept empty, which
    // becomes the false result.
    for (int32 attempt = 1; attempt <= 100 && kept.empty(); attempt++) {
        std::string name = std::string(path.Leaf()) + ".unreadable";
        if (attempt > 1)
            name += "." + std::to_string(attempt);
        status_t status = entry.Rename(name.c_str(), false);
        if (status == B_OK)
            kept = name;
        else if (status != B_FILE_EXISTS)
            break;
    }
    char* text = nullptr;
    int length;
    if (!kept.empty()) {
        length = asprintf(&text,
                          "The settings file %s could not be read, so the settings were reset "
                          "to their defaults.\n\nThe unreadable file was kept beside it as "
                          "%s.\n",
                          path.Path(), kept.c_str());
    } else {
        length = asprintf(&text,
                          "The settings file %s could not be read, so the settings were reset "
                          "to their defaults for now.\n\nThe file could not be moved aside "
                          "either; it is left as it is and the settings are not saved over "
                          "it.\n",
                          path.Path());
    }
    printf("%s", length >= 0 ? text : "A settings file could not be read\n");
    if (length >= 0)
        qx_alert_without_waiting("Qx error", text, "OK", QX_WARNING_ALERT);
    free(text);
    return !kept.empty();
}

QxPreferenceOwner::QxPreferenceOwner(const char* signature)
    : m_to_use(QX_PREFERENCES_WHAT), m_to_save(QX_PREFERENCES_WHAT), m_to_edit(QX_PREFERENCES_WHAT),
      m_file_contents(QX_PREFERENCES_WHAT), m_lock("preference_lock")
{
    // The owner frees this copy in its destructor. With a null signature m_signature stays null,
    // and ReadPreferences and WritePreferences both return B_NO_INIT without touching a file.
    if (signature)
        m_signature = strdup(signature);
    ReadPreferences();
}

QxPreferenceOwner::QxPreferenceOwner(entry_ref* ref)
    : m_to_use(QX_PREFERENCES_WHAT), m_to_save(QX_PREFERENCES_WHAT), m_to_edit(QX_PREFERENCES_WHAT),
      m_file_contents(QX_PREFERENCES_WHAT), m_lock("preference_lock")
{
    if (ref)
        m_ref = *ref;
}

// Quits the looper of a window that may already be gone.
static void quit_window(const BMessenger& window)
{
    if (!window.LockTarget())
        return;
    BLooper* looper = nullptr;
    window.Target(&looper);
    // Quit needs the looper locked and ends it, so no Unlock follows.
    if (looper)
        looper->Quit();
}

QxPreferenceOwner::~QxPreferenceOwner()
{
    quit_window(m_preferences_window);
    if (m_signature) {
        m_lock.Lock();
        // WritePreferences writes m_to_use, so m_to_save has to be copied there first. This is how
        // frames from StorePreferenceFrame reach the file; values that are only in m_to_use, such
        // as those applied with Use, are dropped here.
        m_to_use = m_to_save;
        bool changed = !messages_are_equal(m_to_use, m_file_contents);
        m_lock.Unlock();
        if (changed)
            WritePreferences();
    }
    free(m_signature);
}

status_t QxPreferenceOwner::GetSettingsPath(const char* signature, BPath* path)
{
    if (!signature || !path)
        return B_BAD_VALUE;
    // "application/x-vnd.norvik-Qx" gives "x-vnd.norvik-Qx", "a/b/c" gives "b_c", and a signature
    // without a slash is used whole.
    const char* slash = strchr(signature, '/');
    std::string name = slash ? slash + 1 : signature;
    // Only the first "/" separates the type's group; any further one would
    // reach into (or out of) other folders.
    std::replace(name.begin(), name.end(), '/', '_');
    // These names would stand for the settings folder itself or its parent, not for a file in it.
    if (name.empty() || name == "." || name == "..")
        return B_BAD_VALUE;
    BPath folder;
    status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &folder, true);
    if (status != B_OK)
        return status;
    status = folder.Append(name.c_str());
    if (status != B_OK)
        return status;
    *path = folder;
    return B_OK;
}

void QxPreferenceOwner::remember_file_contents(const BMessage& contents)
{
    // Both callers hold m_lock, and call this only after a read or write has succeeded.
    m_file_contents = contents;
}

status_t QxPreferenceOwner::ReadPreferences()
{
    BAutolock lock(m_lock);
    status_t status = B_NO_INIT;
    BPath path;
    if (m_signature && (status = GetSettingsPath(m_signature, &path)) == B_OK) {
        BFile file(path.Path(), B_READ_ONLY);
        off_t size = 0;
        status = file.InitCheck();
        // No file yet: the defaults, and nothing to tell.
        const bool exists = status != B_ENTRY_NOT_FOUND;
        if (status == B_OK)
            status = file.GetSize(&size);
        if (status == B_OK && (size <= 0 || size > kMaxSettingsFileSize))
            status = B_BAD_DATA;
        if (status == B_OK) {
            std::vector<char> bytes(static_cast<size_t>(size));
            ssize_t got = file.ReadAt(0, bytes.data(), bytes.size());
            BMessage contents;
            if (got != ssize_t(size))
                status = got < 0 ? status_t(got) : B_IO_ERROR;
            else
                status = contents.Unflatten(bytes.data(), got);
            if (status == B_OK && contents.what != QX_PREFERENCES_WHAT)
                status = B_BAD_DATA;
            // Only a message that was read whole, could be unflattened and has the right what
            // replaces m_to_use. After a failure the values already there remain.
            if (status == B_OK) {
                m_to_use = contents;
                remember_file_contents(contents);
            }
        }
        // An empty file or one that cannot be opened counts as existing and is moved aside too. A
        // failure to work out the path never gets here.
        if (status != B_OK && exists) {
            file.Unset();
            m_keep_settings_file = !set_aside_unreadable_settings(path);
        }
    }
    // Done after a failure as well, so both copies start out equal.
    m_to_save = m_to_use;
    return status;
}

status_t QxPreferenceOwner::WritePreferences()
{
    BAutolock lock(m_lock);
    BPath path;
    status_t status = m_signature ? GetSettingsPath(m_signature, &path) : B_NO_INIT;
    // The unreadable file is still in place under its own name, and writing would destroy it.
    if (status == B_OK && m_keep_settings_file)
        status = B_NOT_ALLOWED;
    if (status == B_OK) {
        ssize_t size = m_to_use.FlattenedSize();
        // A negative size is an error code; it must not reach the vector as a length.
        if (size < 0)
            status = status_t(size);
        std::vector<char> bytes(size > 0 ? size_t(size) : 0);
        if (status == B_OK)
            status = m_to_use.Flatten(bytes.data(), size);
        if (status == B_OK)
            status = write_file_atomically(path.Path(), bytes.data(), bytes.size());
        // Updated only once the write has succeeded. After a failed write the old contents stay
        // remembered, so the destructor still sees a difference and tries again.
        if (status == B_OK)
            remember_file_contents(m_to_use);
    }
    m_to_save = m_to_use;
    return status;
}

void QxPreferenceOwner::SetPreference(BMessage* message, bool alsoSave)
{
    if (!message)
        return;
    BAutolock lock(m_lock);
    // The message may be one of the owner's own copies.
    BMessage values(*message);
    char* name = nullptr;
    type_code type = 0;
    for (int32 field = 0; values.GetInfo(B_ANY_TYPE, field, &name, &type) == B_OK; field++) {
        // Adding to a BMessage field appends to the values it has, so the old field must go first.
        // The name points into values, which the loop leaves unchanged.
        m_to_use.RemoveName(name);
        copy_message_field(values, name, &m_to_use);
        if (alsoSave) {
            m_to_save.RemoveName(name);
            copy_message_field(values, name, &m_to_save);
        }
    }
}

void QxPreferenceOwner::SetPreferences(BMessage* message)
{
    if (!message)
        return;
    BAutolock lock(m_lock);
    BMessage values(*message);
    // The what is copied along with the fields. ReadPreferences rejects a file whose what is not
    // QX_PREFERENCES_WHAT, so the message passed in has to carry it.
    m_to_use = values;
    m_to_save = values;
}

int32 QxPreferenceOwner::GetPreference(const char* name, BMessage* out)
{
    if (!name || !out)
        return -1;
    BAutolock lock(m_lock);
    type_code type = 0;
    if (m_to_use.GetInfo(name, &type) != B_OK)
        return -1;
    // Reached only when m_to_use has the field. On a miss out keeps its own value, so a caller can
    // fill in a default beforehand.
    out->RemoveName(name);
    return copy_message_value(m_to_use, name, 0, out) == B_OK ? 0 : -1;
}

void QxPreferenceOwner::StorePreferenceFrame(const char* key, BRect frame)
{
    if (!key)
        return;
    BAutolock lock(m_lock);
    // Removing the old frame keeps one value under the key. m_to_use is left alone, so a moved
    // window does not count as a changed preference.
    m_to_save.RemoveName(key);
    m_to_save.AddRect(key, frame);
}

// Walks the fields of m_to_use and compares them value by value with m_to_edit. A field that
// exists only in m_to_edit is not reported, nor is a value that m_to_edit lacks under the same
// name, type and index. A name is added once per differing value: if two of its three values
// differ, PreferenceChanged is called twice with it.
void QxPreferenceOwner::FindChangedPreferences()
{
    std::vector<std::string> changed;
    m_lock.Lock();
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 field = 0; m_to_use.GetInfo(B_ANY_TYPE, field, &name, &type, &count) == B_OK;
         field++) {
        for (int32 index = 0; index < count; index++) {
            const void* used = nullptr;
            const void* edited = nullptr;
            ssize_t usedSize = 0;
            ssize_t editedSize = 0;
            if (m_to_use.FindData(name, type, index, &used, &usedSize) != B_OK ||
                m_to_edit.FindData(name, type, index, &edited, &editedSize) != B_OK)
                continue;
            if (usedSize != editedSize || memcmp(used, edited, size_t(usedSize)) != 0)
                changed.push_back(name);
        }
    }
    m_lock.Unlock();

    // The names were copied into strings because the field names belong to m_to_use, which may
    // change once the lock is released.
    for (const std::string& changedName : changed)
        PreferenceChanged(changedName.c_str());
    if (!changed.empty())
        refresh_windows_to_notify();
}

void QxPreferenceOwner::Use()
{
    // Has to come before the assignment, or the two copies would be equal and nothing reported.
    // PreferenceChanged therefore runs while m_to_use still holds the old values and m_to_edit the
    // new ones.
    FindChangedPreferences();
    BAutolock lock(m_lock);
    m_to_use = m_to_edit;
}

void QxPreferenceOwner::Save()
{
    FindChangedPreferences();
    {
        // Both copies change under one lock, so no other holder sees them half updated. Unlike
        // Use, this sets m_to_save too, which makes the values outlast the owner when it has a
        // file.
        BAutolock lock(m_lock);
        m_to_use = m_to_edit;
        m_to_save = m_to_edit;
    }
    if (m_signature)
        WritePreferences();
}

void QxPreferenceOwner::Revert()
{
    // Changes only m_to_edit; the caller must refresh its pages to show the restored values.
    StartEditing();
}

void QxPreferenceOwner::StartEditing()
{
    BAutolock lock(m_lock);
    m_to_edit = m_to_use;
}

void QxPreferenceOwner::SetDefaultPreferences()
{
    BAutolock lock(m_lock);
    // Copies from m_to_use to m_to_save; the values in effect do not change.
    m_to_save = m_to_use;
}

QxPreferenceView* QxPreferenceOwner::GetPreferenceEditor(int32 /*index*/)
{
    return nullptr;
}

void QxPreferenceOwner::PreferenceChanged(const char* /*name*/) {}

void QxPreferenceOwner::AddWindowToNotify(const BMessenger& window)
{
    BAutolock lock(m_lock);
    // Duplicates are not checked for: a window added twice is listed and counted twice, and one
    // RemoveWindowToNotify drops both entries.
    m_windows_to_notify.push_back(window);
}

void QxPreferenceOwner::RemoveWindowToNotify(const BMessenger& window)
{
    BAutolock lock(m_lock);
    std::erase_if(m_windows_to_notify, [&](const BMessenger& messenger) {
        return messenger == window || !messenger.IsValid();
    });
}

int32 QxPreferenceOwner::CountWindowsToNotify()
{
    BAutolock lock(m_lock);
    // Windows that closed without being removed are dropped first, so they do not count.
    std::erase_if(m_windows_to_notify,
                  [](const BMessenger& messenger) { return !messenger.IsValid(); });
    return int32(m_windows_to_notify.size());
}
