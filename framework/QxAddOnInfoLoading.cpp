/*
 * Loads an add-on's image, binds the symbols it exports to the record and takes all of it down
 * again. Load opens the image and leaves the choice to bind_symbols, which tries one "Instantiate"
 * function after another until one yields an add-on with a "Name". An attempt that is given up,
 * like Unload, first tells the add-on it goes, then drops what the attempt made; the image is
 * unloaded last, because that code lives in it.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include <Message.h>
#include <image.h>

#include "QxAddOn.h"
#include "QxAddOnInfo.h"
#include "QxAlert.h"
#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

static bool starts_with(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

int32 QxAddOnInfo::Load(bool instantiateOnLoad)
{
    // Makes repeated calls harmless, so NewInstance can ask for a load each time.
    if (m_loaded)
        return 0;
    image_id image = load_add_on(FullPath());
    if (image < 0) {
        printf("Cannot load the add-on %s: %s\n", FullPath(), get_add_on_load_error());
        return -1;
    }
    // Set before binding, since bind_symbols reads the image from the record.
    m_image = image;
    int32 next = 0;
    if (bind_symbols(instantiateOnLoad, &next) == 0)
        return 0;
    unload_add_on(image);
    m_image = -1;
    return -1;
}

void QxAddOnInfo::Unload()
{
    if (!m_loaded)
        return;
    // The order matters: the add-on's function and the destructor of its instance are code in the
    // image, so both must have run before unload_add_on.
    if (m_will_unload)
        m_will_unload();
    ForgetLoad();
    unload_add_on(m_image);
    m_image = -1;
    m_loaded = false;
}

int32 QxAddOnInfo::bind_symbols(bool instantiateOnLoad, int32* next)
{
    image_id image = m_image;
    const char* filename = Filename();
    char name[251];
    for (;;) {
        // The next function whose name begins with "Instantiate": what
        // follows is the suffix of every other symbol.
        void* instantiate = nullptr;
        // A function "InstantiateClay" gives the suffix "Clay", and the other symbols looked up
        // are then "AddOnLoadedClay", "InfoClay" and so on. This lets one file export several
        // candidates.
        std::string suffix;
        bool found = false;
        for (;; (*next)++) {
            int32 length = sizeof(name);
            int32 symbolType = 0;
            void* location = nullptr;
            if (get_nth_image_symbol(image, *next, name, &length, &symbolType, &location) != B_OK)
                break;
            // A name longer than the buffer arrives cut off and would give a wrong suffix, so it
            // is skipped.
            if (length > int32(sizeof(name)) || symbolType != B_SYMBOL_TYPE_TEXT ||
                !starts_with(name, "Instantiate"))
                continue;
            suffix = name + strlen("Instantiate");
            instantiate = location;
            found = true;
            (*next)++;
            break;
        }
        if (!found) {
            // No candidate is left. m_loaded is true here only if an earlier one was bound and
            // given up, and that one still has to be told.
            if (m_loaded && m_will_unload)
                m_will_unload();
            ForgetLoad();
            m_loaded = false;
            return -1;
        }
        if (m_loaded && m_will_unload)
            m_will_unload();
        ForgetLoad();
        // Set before the add-on has proved usable, so that the next round or the exit above calls
        // its AddOnWillUnload.
        m_loaded = true;
        m_instantiate = reinterpret_cast<qx_instantiate_add_on_func>(instantiate);

        auto symbol = [&](const char* base, int32 type) -> void* {
            void* location = nullptr;
            std::string full = std::string(base) + suffix;
            if (get_image_symbol(image, full.c_str(), type, &location) != B_OK)
                return nullptr;
            return location;
        };
        if (auto loaded =
                reinterpret_cast<qx_add_on_loaded_func>(symbol("AddOnLoaded", B_SYMBOL_TYPE_TEXT)))
            loaded(&m_ref);
        m_will_unload = reinterpret_cast<qx_add_on_will_unload_func>(
            symbol("AddOnWillUnload", B_SYMBOL_TYPE_TEXT));
        m_drag_representation = reinterpret_cast<qx_get_drag_representation_func>(
            symbol("GetDragRepresentation", B_SYMBOL_TYPE_TEXT));

        // Read after AddOnLoaded has run, so an add-on may create its Info there. A missing Info
        // is not fatal yet: with instantiateOnLoad the name comes from the instance.
        BMessage** infoVariable = static_cast<BMessage**>(symbol("Info", B_SYMBOL_TYPE_DATA));
        if (!infoVariable) {
            qx_alert_format("", QX_WARNING_ALERT, "OK", "Info is not exported in add-on \"%s\"!\n",
                            filename);
        } else {
            m_info = *infoVariable;
        }

        m_large_icon = static_cast<BBitmap**>(symbol("LargeIcon", B_SYMBOL_TYPE_DATA));
        m_mini_icon = static_cast<BBitmap**>(symbol("MiniIcon", B_SYMBOL_TYPE_DATA));
        // An exported but null icon variable is filled with the file's icon, so the add-on sees it
        // too. The record still owns that bitmap.
        if (m_large_icon && !*m_large_icon)
            *m_large_icon = m_file_large_icon;
        if (m_mini_icon && !*m_mini_icon)
            *m_mini_icon = m_file_mini_icon;

        m_resource_owner = new QxResourceOwner(&m_ref);
        const char* signature = nullptr;
        if (m_info && m_info->FindString("Signature", &signature) == B_OK)
            m_preference_owner = new QxPreferenceOwner(signature);

        const char* addOnName = nullptr;
        if (instantiateOnLoad) {
            BMessage archive;
            archive.AddPointer(QX_RESOURCE_OWNER_KEY, m_resource_owner);
            archive.AddPointer(QX_PREFERENCE_OWNER_KEY, m_preference_owner);
            QxAddOn* instance = m_instantiate(&archive);
            // Only an instance with a "Name" is kept. Otherwise it is deleted here, since
            // m_instance does not hold it and ForgetLoad would miss it, and the next candidate is
            // tried.
            if (instance && instance->GetInfo()->FindString("Name", &addOnName) == B_OK) {
                m_instance = instance;
                SetName(addOnName);
                return 0;
            }
            if (instance) {
                qx_alert_format("", QX_WARNING_ALERT, "OK",
                                "Name is not set in the constructor of \"%s\"!\n", filename);
                delete instance;
            }
            continue;
        }
        // Without an instance the name has to come from the exported Info; if it is missing, the
        // loop goes on to the next candidate.
        if (m_info && m_info->FindString("Name", &addOnName) == B_OK) {
            SetName(addOnName);
            return 0;
        }
        qx_alert_format("", QX_WARNING_ALERT, "OK",
                        "Name is not set in the add-on Info of \"%s\"!\n", filename);
    }
}
