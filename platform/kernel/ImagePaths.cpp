/*
 * Finds the file path of the running program or of the loaded object that holds an address.
 * get_image_path_for_address searches the loader's objects with find_holder and passes the program
 * itself on to get_executable_path. Both finish in copy_path, which writes to the caller's buffer
 * only if the whole path fits.
 */
#include "image.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

struct address_search
{
    ElfW(Addr) address;
    bool found;
    bool executable;
    std::string name;
};

int find_holder(struct dl_phdr_info* object, size_t, void* data)
{
    address_search* search = static_cast<address_search*>(data);
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; i++) {
        const ElfW(Phdr)& header = object->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        ElfW(Addr) start = object->dlpi_addr + header.p_vaddr;
        // Comparing the distance from start avoids an overflow in start + p_memsz. The end is
        // exclusive: for start 0x1000 and size 0x200, 0x11ff is inside and 0x1200 is not.
        if (search->address >= start && search->address - start < header.p_memsz) {
            search->found = true;
            // The loader lists the running executable first, without a name.
            search->executable = !object->dlpi_name || !object->dlpi_name[0];
            if (!search->executable)
                search->name = object->dlpi_name;
            return 1;
        }
    }
    return 0;
}

status_t copy_path(const std::string& path, char* buffer, size_t size)
{
    // Equal sizes fail too, because the terminator needs a byte: a path of 9 characters needs a
    // buffer of 10.
    if (path.size() >= size)
        return B_NAME_TOO_LONG;
    memcpy(buffer, path.c_str(), path.size() + 1);
    return B_OK;
}

} // namespace

status_t get_executable_path(char* path, size_t size)
{
    if (!path || size == 0)
        return B_BAD_VALUE;
    char buffer[MAXPATHLEN];
    // One byte stays free because readlink writes no terminator.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length < 0)
        return errno_to_status(errno);
    buffer[length] = '\0';
    return copy_path(buffer, path, size);
}

status_t get_image_path_for_address(const void* address, char* path, size_t size)
{
    if (!path || size == 0)
        return B_BAD_VALUE;
    address_search search{reinterpret_cast<ElfW(Addr)>(address), false, false, {}};
    dl_iterate_phdr(find_holder, &search);
    if (!search.found)
        return B_BAD_ADDRESS;
    if (search.executable)
        return get_executable_path(path, size);
    // The loader keeps the name it was given or found; make it absolute and
    // free of links.
    char* resolved = realpath(search.name.c_str(), nullptr);
    if (!resolved)
        return errno_to_status(errno);
    std::string result = resolved;
    free(resolved);
    return copy_path(result, path, size);
}
