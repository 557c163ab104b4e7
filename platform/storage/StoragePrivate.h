#pragma once

#include <SupportDefs.h>

// Switches for tests of the storage services; never used by the application.
namespace BPrivate {

// While set, every attribute call acts as on a file system without extended
// attributes (B_UNSUPPORTED), so the file-type fallbacks can be tried.
void set_attributes_unsupported(bool unsupported);
bool attributes_unsupported();

// The step of write_file_atomically made to fail. At the data step half the
// bytes are written first, as on a disk that fills up.
enum atomic_write_step
{
    ATOMIC_WRITE_NO_FAILURE,
    ATOMIC_WRITE_CREATE,
    ATOMIC_WRITE_DATA,
    ATOMIC_WRITE_SYNC,
    ATOMIC_WRITE_TYPE,
    ATOMIC_WRITE_RENAME,
};
void set_atomic_write_failure(atomic_write_step step, status_t error);

} // namespace BPrivate
