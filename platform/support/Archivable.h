#pragma once

#include "SupportDefs.h"

class BMessage;
class BArchivable;

typedef BArchivable* (*instantiation_func)(BMessage* archive);

// An object that can be stored into a message and rebuilt from one. Archive()
// records the class name in the "class" field; instantiate_object() finds the
// class's instantiation function in a registry by that name.
class BArchivable
{
public:
    BArchivable();
    explicit BArchivable(BMessage* archive);
    virtual ~BArchivable();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Perform(perform_code d, void* argument);

private:
    virtual void _ReservedArchivable1();
    virtual void _ReservedArchivable2();
    virtual void _ReservedArchivable3();
};

// Registers the instantiation function of a class by its name; the registry
// outlives every caller and any thread may use it. Returns false when the
// name is already taken by another function. An add-on that registers its
// classes unregisters them before it is unloaded.
bool register_instantiation_func(const char* className, instantiation_func func);
void unregister_instantiation_func(const char* className);

// The function registered for the archive's last "class" value, or null.
instantiation_func find_instantiation_func(BMessage* archive);
instantiation_func find_instantiation_func(const char* className);

// Builds an object from the archive through the registry; null when the
// archive names no registered class or the function yields nothing.
BArchivable* instantiate_object(BMessage* archive);

// True when archive's "class" field holds className.
bool validate_instantiation(BMessage* archive, const char* className);

// Registers a class's static Instantiate at load time:
// B_REGISTER_ARCHIVABLE(BBitmap) in one source file of the class.
#define B_REGISTER_ARCHIVABLE(ClassName)                                                           \
    [[maybe_unused]] static const bool s_registered_##ClassName =                                  \
        register_instantiation_func(#ClassName, &ClassName::Instantiate)
