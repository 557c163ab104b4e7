/*
 * Owns a record's strings and file icons and undoes the results of a load. The destructor does not
 * free the instance or the owners, so ForgetLoad has to run before a loaded record is deleted.
 */
#include "QxAddOnInfo.h"

#include <cstdlib>
#include <cstring>

#include <Bitmap.h>

#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

QxAddOnInfo::QxAddOnInfo(const char* leaf, const char* fullpath, const char* mangledpath,
                         const entry_ref& ref)
    : m_filename(strdup(leaf)), m_name(strdup(leaf)), m_fullpath(strdup(fullpath)),
      m_mangledpath(strdup(mangledpath)), m_ref(ref)
{
}

QxAddOnInfo::~QxAddOnInfo()
{
    free(m_filename);
    free(m_name);
    free(m_fullpath);
    free(m_mangledpath);
    delete m_file_large_icon;
    delete m_file_mini_icon;
}

void QxAddOnInfo::SetName(const char* name)
{
    // Passing m_name itself would otherwise make strdup read freed memory.
    if (!name || name == m_name)
        return;
    free(m_name);
    m_name = strdup(name);
}

void QxAddOnInfo::ForgetLoad()
{
    // The instance goes first, because it was handed pointers to both owners.
    delete m_instance;
    m_instance = nullptr;
    delete m_resource_owner;
    m_resource_owner = nullptr;
    delete m_preference_owner;
    m_preference_owner = nullptr;
    m_info = nullptr;
    m_large_icon = nullptr;
    m_mini_icon = nullptr;
    m_instantiate = nullptr;
    m_will_unload = nullptr;
    m_drag_representation = nullptr;
}
