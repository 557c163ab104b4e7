/*
 * Translates errno values into the platform layer's status codes through one switch. The mapping
 * loses detail: EACCES and EPERM share a code, as do EMFILE and ENFILE, so a caller cannot recover
 * the original errno from the result.
 */
#include "Errors.h"

#include <cerrno>

int32_t errno_to_status(int error)
{
    switch (error) {
    case 0:
        return B_OK;
    case ENOMEM:
        return B_NO_MEMORY;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case EEXIST:
        return B_FILE_EXISTS;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case ENOTEMPTY:
        return B_DIRECTORY_NOT_EMPTY;
    case ENOSPC:
        return B_DEVICE_FULL;
    case EROFS:
        return B_READ_ONLY_DEVICE;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case EMFILE:
    case ENFILE:
        return B_NO_MORE_FDS;
    case EXDEV:
        return B_CROSS_DEVICE_LINK;
    case ELOOP:
        return B_LINK_LIMIT;
    case EPIPE:
        return B_BUSTED_PIPE;
    case EINVAL:
        return B_BAD_VALUE;
    case EINTR:
        return B_INTERRUPTED;
    case ETIMEDOUT:
        return B_TIMED_OUT;
    case EAGAIN:
        return B_WOULD_BLOCK;
    case EBUSY:
        return B_BUSY;
    case ENOTSUP:
        return B_UNSUPPORTED;
    case EIO:
        return B_IO_ERROR;
    // Unlisted values, negative ones included, end up here, so a negated errno such as -ENOENT
    // gives B_ERROR and not B_ENTRY_NOT_FOUND.
    default:
        return B_ERROR;
    }
}
