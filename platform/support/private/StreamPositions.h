#pragma once

#include <sys/types.h>

#include <SupportDefs.h>

namespace BPrivate {

// What the positioned streams over memory have in common.

// The position a Seek(position, seekMode) lands on, from the stream's current
// position and its end; B_BAD_VALUE for an unknown mode or a target before
// the start.
off_t seek_target(off_t position, uint32 seekMode, off_t current, off_t end);

// Copies to buffer what of bytes[position, position + size) lies within the
// first length bytes; returns the count (0 at or past the end), or
// B_BAD_VALUE for a negative position or a missing buffer.
ssize_t read_bytes_at(const char* bytes, size_t length, off_t position, void* buffer, size_t size);

} // namespace BPrivate
