#include "Archivable.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include <Message.h>

namespace {

struct Registry
{
    std::mutex mutex;
    std::unordered_map<std::string, instantiation_func> functions;
};

// Made on first use, so that static initialisers of any library or add-on
// may register, and never destroyed, so that destructors running at exit
// (add-ons unregistering their classes) still find it.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

} // namespace

static const char* const kClassField = "class";

BArchivable::BArchivable() = default;

BArchivable::BArchivable(BMessage* /*archive*/) {}

BArchivable::~BArchivable() = default;

// Each class that can be archived adds its own name after its base class's,
// so the base has nothing to add.
status_t BArchivable::Archive(BMessage* archive, bool /*deep*/) const
{
    return archive ? B_OK : B_BAD_VALUE;
}

BArchivable* BArchivable::Instantiate(BMessage* /*archive*/)
{
    return nullptr;
}

status_t BArchivable::Perform(perform_code /*d*/, void* /*argument*/)
{
    return B_ERROR;
}

void BArchivable::_ReservedArchivable1() {}
void BArchivable::_ReservedArchivable2() {}
void BArchivable::_ReservedArchivable3() {}

bool register_instantiation_func(const char* className, instantiation_func func)
{
    if (!className || !func)
        return false;
    Registry& classes = registry();
    std::lock_guard<std::mutex> guard(classes.mutex);
    auto [entry, added] = classes.functions.emplace(className, func);
    // Registering the same function twice (from two sources) is harmless.
    return added || entry->second == func;
}

void unregister_instantiation_func(const char* className)
{
    if (!className)
        return;
    Registry& classes = registry();
    std::lock_guard<std::mutex> guard(classes.mutex);
    classes.functions.erase(className);
}

instantiation_func find_instantiation_func(const char* className)
{
    if (!className)
        return nullptr;
    Registry& classes = registry();
    std::lock_guard<std::mutex> guard(classes.mutex);
    auto found = classes.functions.find(className);
    return found == classes.functions.end() ? nullptr : found->second;
}

// The last "class" value: the most derived class.
static const char* archived_class(const BMessage* archive)
{
    type_code type = 0;
    int32 count = 0;
    if (!archive || archive->GetInfo(kClassField, &type, &count) != B_OK || type != B_STRING_TYPE)
        return nullptr;
    const char* className = nullptr;
    archive->FindString(kClassField, count - 1, &className);
    return className;
}

instantiation_func find_instantiation_func(BMessage* archive)
{
    return find_instantiation_func(archived_class(archive));
}

BArchivable* instantiate_object(BMessage* archive)
{
    // Called without the registry's lock: the function may register classes.
    instantiation_func func = find_instantiation_func(archive);
    return func ? func(archive) : nullptr;
}

bool validate_instantiation(BMessage* archive, const char* className)
{
    if (!archive || !className)
        return false;
    const char* value = nullptr;
    for (int32 i = 0; archive->FindString(kClassField, i, &value) == B_OK; i++) {
        if (std::strcmp(value, className) == 0)
            return true;
    }
    return false;
}
