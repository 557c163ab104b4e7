#pragma once

// Output of the build-time generators.

#include <cstddef>
#include <string>

class BMessage;

// Writes size bytes to the file at path, replacing it; false (errno set) when
// the file cannot be made or written in full.
bool write_generated_file(const std::string& path, const void* bytes, size_t size);
// Writes the message flattened the same way; false when it cannot be
// flattened or written.
bool write_generated_message(const std::string& path, const BMessage& message);
