/*
 * Loads shared objects as add-ons through the dynamic loader and hands out numbers for them.
 * load_add_on enters each loaded object in a map under s_lock, and the calls that take an image id
 * look it up there. Symbol queries read the object's export list when it is first needed and keep
 * it with the map entry. dlopen runs without s_lock because constructors in the add-on may call
 * back into these functions.
 */
#include "image.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ImageSymbols.h"

namespace {

// One successful load. Loading the same file twice makes two of these with separate ids, each
// owning one dlopen reference.
struct loaded_image
{
    void* handle = nullptr;
    struct link_map* map = nullptr;
    std::string path;
    int32 sequence = 0;
    // Read on first use; the loaded object does not change.
    bool symbolsRead = false;
    std::vector<BPrivate::exported_symbol> symbols;
};

// Guards the map, both counters and the symbol lists cached in the images. s_loadError needs no
// lock, as each thread has its own.
std::mutex s_lock;
std::map<image_id, std::shared_ptr<loaded_image>> s_images;
image_id s_nextId = 1;
int32 s_sequence = 0;
thread_local std::string s_loadError;

// Callers hold s_lock. The shared pointer keeps the record alive even after its map entry is
// erased, which unload_add_on relies on.
std::shared_ptr<loaded_image> find_image(image_id image)
{
    auto found = s_images.find(image);
    return found == s_images.end() ? nullptr : found->second;
}

// Called with s_lock held.
const std::vector<BPrivate::exported_symbol>& symbols_of(loaded_image& image)
{
    if (!image.symbolsRead) {
        BPrivate::read_exported_symbols(image.map, &image.symbols);
        image.symbolsRead = true;
    }
    return image.symbols;
}

void* address_of(const loaded_image& image, const BPrivate::exported_symbol& symbol)
{
    if (symbol.address)
        return symbol.address;
    // Thread-local variables and indirect functions: only the loader knows.
    // The image is first in its own search scope, so this is its own symbol.
    return dlsym(image.handle, symbol.name);
}

bool is_elf_file(const char* path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char magic[4] = {};
    ssize_t length = read(fd, magic, sizeof(magic));
    close(fd);
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape. A file shorter than four bytes fails the length test.
    return length == 4 && memcmp(magic,
                                 "\x7f"
                                 "ELF",
                                 4) == 0;
}

} // namespace

image_id load_add_on(const char* path)
{
    s_loadError.clear();
    if (!path || !*path)
        return B_BAD_VALUE;
    // A name without a slash would make dlopen search the library path.
    char* absolute = realpath(path, nullptr);
    if (!absolute)
        return errno_to_status(errno);
    std::string resolved = absolute;
    free(absolute);
    struct stat info;
    if (stat(resolved.c_str(), &info) != 0)
        return errno_to_status(errno);
    // Directories and devices are turned away here, before the loader sees them; they leave no
    // load error text.
    if (!S_ISREG(info.st_mode))
        return B_NOT_AN_EXECUTABLE;

    // Not under s_lock: the add-on's constructors may load add-ons too.
    void* handle = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Fetched and copied at once, since later loader calls may replace or clear the message.
        const char* message = dlerror();
        s_loadError = message ? message : "the loader refused the file";
        // A file with the ELF mark that still would not load is reported as lacking a library;
        // s_loadError holds the loader's actual reason.
        return is_elf_file(resolved.c_str()) ? B_MISSING_LIBRARY : B_NOT_AN_EXECUTABLE;
    }
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        s_loadError = "the loader gave no information about the file";
        dlclose(handle);
        return B_MISSING_LIBRARY;
    }

    auto image = std::make_shared<loaded_image>();
    image->handle = handle;
    image->map = map;
    image->path = resolved;
    std::lock_guard<std::mutex> guard(s_lock);
    if (s_nextId == INT32_MAX) {
        dlclose(handle);
        return B_NO_MEMORY;
    }
    image_id id = s_nextId++;
    image->sequence = ++s_sequence;
    s_images[id] = image;
    return id;
}

// The pointer belongs to the calling thread's string and holds until that thread calls load_add_on
// again. The text is empty if the last load succeeded or failed before dlopen.
const char* get_add_on_load_error()
{
    return s_loadError.c_str();
}

status_t unload_add_on(image_id image)
{
    std::shared_ptr<loaded_image> loaded;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        loaded = find_image(image);
        if (!loaded)
            return B_BAD_IMAGE_ID;
        // Erased before dlclose, so no other thread can look the image up while it is being
        // unloaded. The id stays gone even if dlclose then fails.
        s_images.erase(image);
    }
    // Outside the lock: destructors of the add-on may unload add-ons too.
    if (dlclose(loaded->handle) != 0)
        return B_ERROR;
    return B_OK;
}

status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location)
{
    if (!name || !location)
        return B_BAD_VALUE;
    // Held for the whole lookup: symbols_of may fill the cached list, and unload_add_on cannot
    // erase and close the image in the meantime.
    std::lock_guard<std::mutex> guard(s_lock);
    std::shared_ptr<loaded_image> loaded = find_image(image);
    if (!loaded)
        return B_BAD_IMAGE_ID;
    for (const BPrivate::exported_symbol& symbol : symbols_of(*loaded)) {
        if (strcmp(symbol.name, name) != 0)
            continue;
        // The first symbol with this name decides; one of the wrong kind ends the search, and
        // location is left untouched.
        if (symbolType != B_SYMBOL_TYPE_ANY && symbol.kind != symbolType)
            return B_MISSING_SYMBOL;
        void* address = address_of(*loaded, symbol);
        if (!address)
            return B_MISSING_SYMBOL;
        *location = address;
        return B_OK;
    }
    return B_MISSING_SYMBOL;
}

status_t get_nth_image_symbol(image_id image, int32 n, char* nameBuffer, int32* nameLength,
                              int32* symbolType, void** location)
{
    if (!nameBuffer || !nameLength || *nameLength <= 0 || !symbolType || !location)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(s_lock);
    std::shared_ptr<loaded_image> loaded = find_image(image);
    if (!loaded)
        return B_BAD_IMAGE_ID;
    const std::vector<BPrivate::exported_symbol>& symbols = symbols_of(*loaded);
    if (n < 0 || static_cast<size_t>(n) >= symbols.size())
        return B_BAD_INDEX;
    const BPrivate::exported_symbol& symbol = symbols[static_cast<size_t>(n)];
    size_t length = strlen(symbol.name);
    // nameLength is the buffer size on entry and the full length with its terminator on return.
    // For the name "create" and a size of 4, three characters and a zero are copied and 7 is
    // returned, so the caller can tell that the name was cut.
    size_t copied =
        length < static_cast<size_t>(*nameLength) ? length : static_cast<size_t>(*nameLength) - 1;
    memcpy(nameBuffer, symbol.name, copied);
    nameBuffer[copied] = '\0';
    *nameLength = static_cast<int32>(length + 1);
    *symbolType = symbol.kind;
    *location = address_of(*loaded, symbol);
    return B_OK;
}

namespace {

struct segment_search
{
    ElfW(Addr) base;
    const char* name;
    image_info* info;
    bool found;
};

// Called by dl_iterate_phdr for one object after another; returning 0 goes on and 1 stops. Base
// address and name must both match the link map before the segments are used.
int fill_segments(struct dl_phdr_info* object, size_t, void* data)
{
    segment_search* search = static_cast<segment_search*>(data);
    if (object->dlpi_addr != search->base || !object->dlpi_name ||
        strcmp(object->dlpi_name, search->name) != 0)
        return 0;
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; i++) {
        const ElfW(Phdr)& header = object->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        void* start = reinterpret_cast<void*>(object->dlpi_addr + header.p_vaddr);
        // The size field is an int32, so larger segments are capped instead of wrapping to a
        // negative number.
        int32 size = static_cast<int32>(header.p_memsz > INT32_MAX ? INT32_MAX : header.p_memsz);
        // The first executable segment becomes text and the first other writable one becomes data;
        // later ones do not replace them.
        if ((header.p_flags & PF_X) && !search->info->text) {
            search->info->text = start;
            search->info->text_size = size;
        } else if ((header.p_flags & PF_W) && !search->info->data) {
            search->info->data = start;
            search->info->data_size = size;
        }
    }
    search->found = true;
    return 1;
}

// Called with s_lock held.
void describe(image_id id, const loaded_image& image, image_info* info)
{
    // Must come first: fill_segments takes null text and data to mean not yet set. Device and node
    // also stay 0 if the file can no longer be examined.
    memset(info, 0, sizeof(*info));
    info->id = id;
    info->type = B_ADD_ON_IMAGE;
    info->sequence = image.sequence;
    snprintf(info->name, sizeof(info->name), "%s", image.path.c_str());
    struct stat file;
    if (stat(image.path.c_str(), &file) == 0) {
        info->device = file.st_dev;
        info->node = file.st_ino;
    }
    segment_search search{image.map->l_addr, image.map->l_name, info, false};
    dl_iterate_phdr(fill_segments, &search);
}

} // namespace

status_t get_image_info(image_id image, image_info* info)
{
    if (!info)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(s_lock);
    std::shared_ptr<loaded_image> loaded = find_image(image);
    if (!loaded)
        return B_BAD_IMAGE_ID;
    describe(image, *loaded, info);
    return B_OK;
}

status_t get_next_image_info(team_id team, int32* cookie, image_info* info)
{
    if (!cookie || !info)
        return B_BAD_VALUE;
    if (team != 0 && team != static_cast<team_id>(getpid()))
        return B_BAD_TEAM_ID;
    std::lock_guard<std::mutex> guard(s_lock);
    // The cookie is the last id returned, and ids start at 1, so a cookie of 0 begins the walk.
    // With images 1 and 3 loaded, cookie 1 leads to 3 and cookie 3 ends the walk; unloading an
    // image in between does no harm.
    auto next = s_images.upper_bound(*cookie);
    if (next == s_images.end())
        return B_ENTRY_NOT_FOUND;
    describe(next->first, *next->second, info);
    *cookie = next->first;
    return B_OK;
}
