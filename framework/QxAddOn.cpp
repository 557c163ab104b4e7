/*
 * Keeps the state shared by add-on objects and moves named parameter sets between an object and
 * its preference owner. Saving runs through the virtual Archive and loading through the virtual
 * UnArchive, so values a derived class adds there travel in the same message. One mutex guards the
 * name and the frame.
 */
#include "QxAddOn.h"

#include <cstdlib>
#include <cstring>

#include "QxPreferenceOwner.h"

static const char* const kDefaultsSet = "Defaults";

QxAddOn::QxAddOn(BMessage* archive) : BArchivable(archive)
{
    if (!archive)
        return;
    void* pointer = nullptr;
    // The owners travel as plain addresses, so such an archive is meaningful only inside the
    // process that filled it.
    if (archive->FindPointer(QX_RESOURCE_OWNER_KEY, &pointer) == B_OK)
        m_resource_owner = static_cast<QxResourceOwner*>(pointer);
    pointer = nullptr;
    if (archive->FindPointer(QX_PREFERENCE_OWNER_KEY, &pointer) == B_OK)
        m_preference_owner = static_cast<QxPreferenceOwner*>(pointer);
}

QxAddOn::~QxAddOn()
{
    free(m_name);
}

status_t QxAddOn::Archive(BMessage* archive, bool /*deep*/) const
{
    if (!archive)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(m_identity_lock);
    if (m_name)
        archive->AddString("name", m_name);
    archive->AddRect("windowframe", m_window_frame);
    return B_OK;
}

int32 QxAddOn::UnArchive(BMessage* archive)
{
    if (!archive)
        return 0;
    // Takes no lock here: SetName and SetWindowFrame each lock the mutex, which is not recursive.
    // A key that is absent leaves the current value alone.
    const char* name = nullptr;
    if (archive->FindString("name", &name) == B_OK)
        SetName(name);
    BRect frame;
    if (archive->FindRect("windowframe", &frame) == B_OK)
        SetWindowFrame(frame);
    return 0;
}

void QxAddOn::SetDefaultParameters()
{
    if (!m_preference_owner)
        return;
    BMessage defaults;
    m_preference_owner->LockPreferences();
    // FindMessage copies the set into defaults, so the preferences can be unlocked before
    // UnArchive, possibly an override, runs.
    status_t status = m_preference_owner->PreferencesToSave()->FindMessage(kDefaultsSet, &defaults);
    m_preference_owner->UnlockPreferences();
    if (status == B_OK)
        UnArchive(&defaults);
}

void QxAddOn::ChangeForWindow(std::function<void()> change, std::function<void()> shown)
{
    change();
    shown();
}

QxAddOnEditorView* QxAddOn::GetEditor()
{
    return nullptr;
}

const char* QxAddOn::Name() const
{
    std::lock_guard<std::mutex> guard(m_identity_lock);
    return m_name;
}

void QxAddOn::SetName(const char* name)
{
    std::lock_guard<std::mutex> guard(m_identity_lock);
    // Also protects SetName(Name()): without this test the string would be freed before strdup
    // reads it.
    if (name == m_name || (name && m_name && strcmp(name, m_name) == 0))
        return;
    free(m_name);
    m_name = name ? strdup(name) : nullptr;
}

BRect QxAddOn::WindowFrame() const
{
    std::lock_guard<std::mutex> guard(m_identity_lock);
    return m_window_frame;
}

void QxAddOn::SetWindowFrame(BRect frame)
{
    std::lock_guard<std::mutex> guard(m_identity_lock);
    m_window_frame = frame;
}

void QxAddOn::LoadParameters(const char* set)
{
    if (!m_preference_owner || !set)
        return;
    BMessage holder;
    if (m_preference_owner->GetPreference(set, &holder) != 0)
        return;
    BMessage parameters;
    // The set is nested under its own name inside holder, the same layout SaveParameters builds.
    if (holder.FindMessage(set, &parameters) == B_OK)
        UnArchive(&parameters);
}

void QxAddOn::SaveParameters(const char* set)
{
    if (!m_preference_owner || !set)
        return;
    BMessage* parameters = PreparePreferenceSetForSaving();
    BMessage holder;
    holder.AddMessage(set, parameters);
    // AddMessage stored a copy in holder, so the original is still ours to delete.
    delete parameters;
    m_preference_owner->SetPreference(&holder, true);
}

void QxAddOn::MakeDefaults()
{
    // Uses the set name that SetDefaultParameters looks up.
    SaveParameters(kDefaultsSet);
}

BMessage* QxAddOn::PreparePreferenceSetForSaving()
{
    BMessage* parameters = new BMessage('Para');
    Archive(parameters, true);
    return parameters;
}
