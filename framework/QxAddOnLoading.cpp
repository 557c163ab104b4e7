/*
 * Loads an add-on file and fills its record from the symbols it exports. LoadAddOn maps the file,
 * and load_from_symbols searches it for an entry point that yields an add-on name. An entry point
 * that yields none is dropped and the search goes on behind it; when no more are left the file is
 * unloaded and the record leaves the handler's list. The add-on's own functions are called along
 * the way, without m_list_lock held.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include <Message.h>
#include <image.h>

#include "QxAddOn.h"
#include "QxAddOnHandler.h"
#include "QxAddOnInfo.h"
#include "QxAlert.h"
#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

static bool starts_with(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

int32 QxAddOnHandler::LoadAddOn(QxAddOnInfo* record)
{
    if (!record)
        return -1;
    if (record->m_loaded)
        return 0;
    image_id image = load_add_on(record->FullPath());
    if (image >= 0) {
        // Must be set before the call below, which takes the image from the record.
        record->m_image = image;
        int32 next = 0;
        if (load_from_symbols(record, &next) == 0)
            return 0;
        // By now load_from_symbols has dropped the instance, owners and function pointers, so
        // nothing in the record refers to the image any more.
        unload_add_on(image);
        record->m_image = -1;
    } else {
        printf("Cannot load the add-on %s: %s\n", record->FullPath(), get_add_on_load_error());
    }
    remove_record(record);
    return -1;
}

int32 QxAddOnHandler::load_from_symbols(QxAddOnInfo* record, int32* next)
{
    image_id image = record->m_image;
    const char* filename = record->Filename();
    char name[251];
    for (;;) {
        // The next function whose name begins with "Instantiate": what
        // follows is the suffix of every other symbol.
        void* instantiate = nullptr;
        std::string suffix;
        bool found = false;
        // Ends when the index runs past the last symbol. On a match the index is moved on first,
        // so a retry starts behind the entry point that failed.
        for (;; (*next)++) {
            // Set anew for each symbol, because the call overwrites it with the length of the
            // name.
            int32 length = sizeof(name);
            int32 symbolType = 0;
            void* location = nullptr;
            if (get_nth_image_symbol(image, *next, name, &length, &symbolType, &location) != B_OK)
                break;
            // A name too long for the buffer is skipped, since its suffix would be cut off.
            if (length > int32(sizeof(name)) || symbolType != B_SYMBOL_TYPE_TEXT ||
                !starts_with(name, "Instantiate"))
                continue;
            // "InstantiateClay" gives the suffix "Clay", so its message is looked up as
            // "InfoClay"; a plain "Instantiate" gives an empty suffix and "Info".
            suffix = name + strlen("Instantiate");
            instantiate = location;
            found = true;
            (*next)++;
            break;
        }
        if (!found) {
            if (record->m_loaded && record->m_will_unload)
                record->m_will_unload();
            record->ForgetLoad();
            record->m_loaded = false;
            return -1;
        }
        // True only on a retry: the entry point that failed before is told it will unload while
        // its objects still exist.
        if (record->m_loaded && record->m_will_unload)
            record->m_will_unload();
        record->ForgetLoad();
        // Set before a name is found, so that a failure further down still leads to the matching
        // will-unload call.
        record->m_loaded = true;
        record->m_instantiate = reinterpret_cast<qx_instantiate_add_on_func>(instantiate);

        auto symbol = [&](const char* base, int32 type) -> void* {
            void* location = nullptr;
            std::string full = std::string(base) + suffix;
            if (get_image_symbol(image, full.c_str(), type, &location) != B_OK)
                return nullptr;
            return location;
        };
        // Called before Info and the icons are read, so values the add-on fills in there are seen
        // below.
        if (auto loaded =
                reinterpret_cast<qx_add_on_loaded_func>(symbol("AddOnLoaded", B_SYMBOL_TYPE_TEXT)))
            loaded(&record->m_ref);
        record->m_will_unload = reinterpret_cast<qx_add_on_will_unload_func>(
            symbol("AddOnWillUnload", B_SYMBOL_TYPE_TEXT));
        record->m_drag_representation = reinterpret_cast<qx_get_drag_representation_func>(
            symbol("GetDragRepresentation", B_SYMBOL_TYPE_TEXT));

        BMessage** infoVariable = static_cast<BMessage**>(symbol("Info", B_SYMBOL_TYPE_DATA));
        // A missing Info is not fatal in itself: with QX_INSTANTIATE_ON_LOAD the name comes from
        // the instance. Without that flag the name check at the end fails and the next entry point
        // is tried.
        if (!infoVariable) {
            qx_alert_format("", QX_WARNING_ALERT, "OK", "Info is not exported in add-on \"%s\"!\n",
                            filename);
        } else {
            record->m_info = *infoVariable;
        }

        record->m_large_icon = static_cast<BBitmap**>(symbol("LargeIcon", B_SYMBOL_TYPE_DATA));
        record->m_mini_icon = static_cast<BBitmap**>(symbol("MiniIcon", B_SYMBOL_TYPE_DATA));
        // An icon variable the add-on left null is pointed at the icon from the file's resources,
        // which the record goes on owning.
        if (record->m_large_icon && !*record->m_large_icon)
            *record->m_large_icon = record->m_file_large_icon;
        if (record->m_mini_icon && !*record->m_mini_icon)
            *record->m_mini_icon = record->m_file_mini_icon;

        record->m_resource_owner = new QxResourceOwner(&record->m_ref);
        const char* signature = nullptr;
        if (record->m_info && record->m_info->FindString("Signature", &signature) == B_OK)
            record->m_preference_owner = new QxPreferenceOwner(signature);

        const char* addOnName = nullptr;
        if (m_flags & QX_INSTANTIATE_ON_LOAD) {
            BMessage archive;
            archive.AddPointer(QX_RESOURCE_OWNER_KEY, record->m_resource_owner);
            // The pointer is null when Info has no "Signature", but the key is added all the same.
            archive.AddPointer(QX_PREFERENCE_OWNER_KEY, record->m_preference_owner);
            QxAddOn* instance = record->m_instantiate(&archive);
            if (instance && instance->GetInfo()->FindString("Name", &addOnName) == B_OK) {
                record->m_instance = instance;
                // SetName copies the string, which belongs to the instance's Info message.
                record->SetName(addOnName);
                return 0;
            }
            if (instance) {
                qx_alert_format("", QX_WARNING_ALERT, "OK",
                                "Name is not set in the constructor of \"%s\"!\n", filename);
                delete instance;
            }
            // The next pass frees the owners made for this entry point before it looks for
            // another.
            continue;
        }
        if (record->m_info && record->m_info->FindString("Name", &addOnName) == B_OK) {
            record->SetName(addOnName);
            return 0;
        }
        qx_alert_format("", QX_WARNING_ALERT, "OK",
                        "Name is not set in the add-on Info of \"%s\"!\n", filename);
    }
}
