#pragma once

#include <link.h>

#include <string>
#include <vector>

#include <SupportDefs.h>

// Reading the dynamic symbol table of a loaded object; private to the
// platform library.
namespace BPrivate {

struct exported_symbol
{
    const char* name;
    int32 kind;
    // Where the symbol lies; null for symbols whose address only the loader
    // can tell (thread-local and indirect functions).
    void* address;
};

// The symbols the object defines and exports (global or weak, default or
// protected visibility, functions and variables), in table order. The names
// point into the loaded object and stay valid while it is loaded.
status_t read_exported_symbols(const struct link_map* map, std::vector<exported_symbol>* symbols);

} // namespace BPrivate
