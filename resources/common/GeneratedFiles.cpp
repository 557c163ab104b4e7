/*
 * Writes a block of bytes, or a message flattened into one, to a file.
 */
#include "GeneratedFiles.h"

#include <cstdio>
#include <vector>

#include <Message.h>

bool write_generated_file(const std::string& path, const void* bytes, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose comes first so that the file is closed after a short write too, and a failed flush
    // counts.
    return std::fclose(file) == 0 && written;
}

bool write_generated_message(const std::string& path, const BMessage& message)
{
    std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
    if (message.Flatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
        return false;
    return write_generated_file(path, bytes.data(), bytes.size());
}
