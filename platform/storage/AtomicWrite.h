#pragma once

#include <SupportDefs.h>

// Replaces the file at path by size bytes of data, so that readers and a
// crash see either the old file whole or the new one whole: the bytes go to a
// new file beside the old one (same folder, so the rename cannot cross file
// systems), which is synced, given the MIME type (when mimeType is not null
// and the file system keeps extended attributes), and then renamed over the
// old one. A link at path is followed and its target replaced. An existing
// file's permissions carry over; a new file gets 0666 less the umask.
//
// Any failure (the folder is not writable, the disk is full, ...) removes the
// new file, leaves the old one untouched and returns the error. Safe to call
// from any thread; two writers of one path end with one of the two contents.
status_t write_file_atomically(const char* path, const void* data, size_t size,
                               const char* mimeType = nullptr);
