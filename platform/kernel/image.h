#pragma once

#include <sys/param.h>
#include <sys/types.h>

#include <OS.h>

// Add-on images: shared objects loaded at run time with dlopen. An add-on's
// entry points and data symbols are found by their exact (for C++, mangled)
// names; every exported entry point of the add-on contract is extern "C".
// All calls may be made from any thread.

typedef int32 image_id;

enum image_type
{
    B_APP_IMAGE = 1,
    B_LIBRARY_IMAGE,
    B_ADD_ON_IMAGE,
    B_SYSTEM_IMAGE,
};

// Kinds of symbol: functions are text, variables data.
enum
{
    B_SYMBOL_TYPE_DATA = 0x1,
    B_SYMBOL_TYPE_TEXT = 0x2,
    B_SYMBOL_TYPE_ANY = 0x5,
};

struct image_info
{
    image_id id;
    image_type type;
    int32 sequence;
    int32 init_order;
    dev_t device;
    ino_t node;
    char name[MAXPATHLEN];
    // The first executable and the first writable segment.
    void* text;
    void* data;
    int32 text_size;
    int32 data_size;
};

// Loads the shared object at path (made absolute against the current folder,
// never looked up in the library path), binding every symbol now and keeping
// its symbols out of the global scope. Returns a positive id, or
// B_ENTRY_NOT_FOUND (no such file), B_NOT_AN_EXECUTABLE (not an ELF file) or
// B_MISSING_LIBRARY (the loader refused it; see get_add_on_load_error). Each
// load gets its own id, also for a file that is loaded already.
image_id load_add_on(const char* path);
// The loader's message for the calling thread's last failed load_add_on, or
// "" when it has none.
const char* get_add_on_load_error();
status_t unload_add_on(image_id image);

// The address of the symbol the image itself exports (symbols of the
// libraries it uses are not found) under the exact name, when its kind
// matches symbolType. B_MISSING_SYMBOL when there is none.
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);

// The n-th symbol (from 0) the image exports and defines, in the order of its
// dynamic symbol table. nameBuffer receives the name, cut to fit and
// terminated; *nameLength holds the buffer's size on entry and the length the
// whole name needs (with its NUL) on return. *symbolType is
// B_SYMBOL_TYPE_TEXT or B_SYMBOL_TYPE_DATA. B_BAD_INDEX after the last one.
status_t get_nth_image_symbol(image_id image, int32 n, char* nameBuffer, int32* nameLength,
                              int32* symbolType, void** location);

status_t get_image_info(image_id image, image_info* info);
// Walks the loaded add-ons (team 0 or the running one); *cookie starts at 0.
// B_ENTRY_NOT_FOUND after the last.
status_t get_next_image_info(team_id team, int32* cookie, image_info* info);

// The absolute path of the file whose image holds address: the running
// executable, a library or an add-on, so that code can find the resources
// of its own file. B_BAD_ADDRESS when no loaded file holds it.
status_t get_image_path_for_address(const void* address, char* path, size_t size);
// The absolute path of the running executable.
status_t get_executable_path(char* path, size_t size);
