#pragma once

#include <fcntl.h>

#include <SupportDefs.h>

// Limits and flags of the storage services.

#define B_FILE_NAME_LENGTH 256
#define B_PATH_NAME_LENGTH 4096
#define B_ATTR_NAME_LENGTH 256
#define B_MIME_TYPE_LENGTH 256

// Open modes of BFile: one of the first three, with any of the others.
enum : uint32
{
    B_READ_ONLY = O_RDONLY,
    B_WRITE_ONLY = O_WRONLY,
    B_READ_WRITE = O_RDWR,
    B_CREATE_FILE = O_CREAT,
    B_ERASE_FILE = O_TRUNC,
    B_FAIL_IF_EXISTS = O_EXCL,
    B_OPEN_AT_END = O_APPEND,
};

// Kinds of node, for BDirectory::Contains.
enum node_flavor : int32
{
    B_FILE_NODE = 0x1,
    B_SYMLINK_NODE = 0x2,
    B_DIRECTORY_NODE = 0x4,
    B_ANY_NODE = 0x7,
};
