/*
 * Writes a block of memory to a binary file and reports whether all of it got there.
 */
#include "GeneratedFiles.h"

#include <cstdio>

bool write_generated_file(const std::string& path, const void* bytes, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose is called first so that the file is closed even after a short write; its result
    // counts because buffered bytes may only be flushed then.
    return std::fclose(file) == 0 && written;
}
