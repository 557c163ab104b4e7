/*
 * Keeps one open descriptor per BNode and maps attribute calls onto Linux extended attributes of
 * that descriptor. The SetTo forms resolve their argument to a BEntry with links followed, and
 * OpenEntry opens it and fills m_fd, m_path and m_status together. m_status is B_OK exactly while
 * m_fd is open, and the other methods test it before using the descriptor. Attribute values are
 * read whole by read_extended and cut to the requested range afterwards.
 */
#include "Node.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "Directory.h"
#include "Entry.h"
#include "StoragePrivate.h"
#include "TypeConstants.h"

// A process-wide switch: while it is set, reading, writing, listing or removing attributes on an
// open node answers B_UNSUPPORTED without asking the file system. Atomic, since nodes used on
// different threads share it.
static std::atomic<bool> s_attributesUnsupported{false};

namespace BPrivate {

void set_attributes_unsupported(bool unsupported)
{
    s_attributesUnsupported = unsupported;
}

bool attributes_unsupported()
{
    return s_attributesUnsupported;
}

} // namespace BPrivate

static const char kTypeAttribute[] = "BEOS:TYPE";
static const char kTypeExtendedAttribute[] = "user.mime_type";
static const char kUserPrefix[] = "user.";

static std::string extended_name(const char* name)
{
    if (strcmp(name, kTypeAttribute) == 0)
        return kTypeExtendedAttribute;
    return std::string(kUserPrefix) + name;
}

static status_t attribute_error(int error)
{
    if (error == ENODATA)
        return B_ENTRY_NOT_FOUND;
    if (error == ENOTSUP)
        return B_UNSUPPORTED;
    if (error == E2BIG || error == ERANGE)
        return B_BAD_VALUE;
    return errno_to_status(error);
}

// The whole value of an extended attribute.
static status_t read_extended(int fd, const std::string& name, std::vector<char>* value)
{
    if (BPrivate::attributes_unsupported())
        return B_UNSUPPORTED;
    // The first fgetxattr only asks for the size, the second fetches the bytes. Another process
    // may change the value in between, so a smaller result shrinks the vector and a larger one
    // starts over; after four tries the answer is B_BUSY.
    for (int attempt = 0; attempt < 4; attempt++) {
        ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return attribute_error(errno);
        value->resize(static_cast<size_t>(size));
        ssize_t read = fgetxattr(fd, name.c_str(), value->data(), value->size());
        if (read >= 0) {
            value->resize(static_cast<size_t>(read));
            return B_OK;
        }
        // ERANGE: the value grew between the two calls; ask again.
        if (errno != ERANGE)
            return attribute_error(errno);
    }
    return B_BUSY;
}

BNode::BNode() : m_fd(-1), m_status(B_NO_INIT), m_attributeCursor(0) {}

BNode::BNode(const entry_ref* ref) : BNode()
{
    SetTo(ref);
}

BNode::BNode(const BEntry* entry) : BNode()
{
    SetTo(entry);
}

BNode::BNode(const char* path) : BNode()
{
    SetTo(path);
}

BNode::BNode(const BDirectory* directory, const char* path) : BNode()
{
    SetTo(directory, path);
}

// Delegating to BNode() first sets m_fd to -1; the assignment calls Unset, which would otherwise
// close whatever number was there.
BNode::BNode(const BNode& other) : BNode()
{
    *this = other;
}

BNode::~BNode()
{
    Unset();
}

status_t BNode::OpenEntry(const BEntry& entry, int flags, mode_t mode)
{
    Unset();
    if (entry.InitCheck() != B_OK)
        return m_status = entry.InitCheck() == B_NO_INIT ? B_BAD_VALUE : entry.InitCheck();
    // The entry was made with traverse, so its path names the node itself.
    std::string path = entry.FullPath();
    // O_CLOEXEC keeps the descriptor out of programs started with exec. mode counts only when
    // flags has O_CREAT.
    int fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return m_status = errno_to_status(errno);
    m_fd = fd;
    m_path = path;
    return m_status = B_OK;
}

status_t BNode::SetTo(const entry_ref* ref)
{
    BEntry entry(ref, true);
    return OpenEntry(entry, O_RDONLY);
}

status_t BNode::SetTo(const BEntry* entry)
{
    if (!entry) {
        Unset();
        return m_status = B_BAD_VALUE;
    }
    // The given entry may itself stand for a link, so its path is resolved again with traverse on.
    BEntry followed;
    status_t status = followed.SetToAbsolute(entry->FullPath(), true);
    if (status != B_OK) {
        Unset();
        return m_status = status;
    }
    return OpenEntry(followed, O_RDONLY);
}

status_t BNode::SetTo(const char* path)
{
    BEntry entry(path, true);
    return OpenEntry(entry, O_RDONLY);
}

status_t BNode::SetTo(const BDirectory* directory, const char* path)
{
    BEntry entry(directory, path, true);
    return OpenEntry(entry, O_RDONLY);
}

void BNode::Unset()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_status = B_NO_INIT;
    m_attributeCursor = 0;
}

status_t BNode::GetStat(struct stat* info) const
{
    if (!info)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    if (fstat(m_fd, info) != 0)
        return errno_to_status(errno);
    return B_OK;
}

status_t BNode::Sync()
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (fsync(m_fd) != 0)
        return errno_to_status(errno);
    return B_OK;
}

ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
                        size_t length) const
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!name || !*name || offset < 0 || (!buffer && length > 0))
        return B_BAD_VALUE;
    std::vector<char> value;
    status_t status = read_extended(m_fd, extended_name(name), &value);
    if (status != B_OK)
        return status;
    // Stored "text/plain" has 10 bytes; the added NUL makes it 11, so the caller's offset and
    // length apply to the terminated text.
    if (strcmp(name, kTypeAttribute) == 0)
        value.push_back('\0');
    if (static_cast<uint64>(offset) >= value.size())
        return 0;
    // With an 11-byte value, offset 4 and length 100 give 7 bytes. An offset at or past the end
    // has already returned 0, so the subtraction cannot wrap.
    size_t available = value.size() - static_cast<size_t>(offset);
    size_t count = length < available ? length : available;
    memcpy(buffer, value.data() + offset, count);
    return static_cast<ssize_t>(count);
}

ssize_t BNode::WriteAttr(const char* name, type_code, off_t offset, const void* buffer,
                         size_t length)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!name || !*name || offset < 0 || (!buffer && length > 0))
        return B_BAD_VALUE;
    if (BPrivate::attributes_unsupported())
        return B_UNSUPPORTED;
    std::string extended = extended_name(name);
    std::vector<char> value;
    // At offset 0 the old value is not read, which is why such a write replaces it even when the
    // new one is shorter. A missing attribute counts as an empty value.
    if (offset > 0) {
        status_t status = read_extended(m_fd, extended, &value);
        if (status != B_OK && status != B_ENTRY_NOT_FOUND)
            return status;
    }
    // Writing 2 bytes at offset 5 into a 3-byte value gives end 7, with bytes 3 and 4 zero. A
    // write at a larger offset that ends inside the old value keeps the tail.
    size_t end = static_cast<size_t>(offset) + length;
    if (value.size() < end)
        value.resize(end, '\0');
    if (length > 0)
        memcpy(value.data() + offset, buffer, length);
    if (strcmp(name, kTypeAttribute) == 0) {
        // The freedesktop value is the bare type text.
        while (!value.empty() && value.back() == '\0')
            value.pop_back();
    }
    if (fsetxattr(m_fd, extended.c_str(), value.data(), value.size(), 0) != 0)
        return attribute_error(errno);
    return static_cast<ssize_t>(length);
}

status_t BNode::RemoveAttr(const char* name)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!name || !*name)
        return B_BAD_VALUE;
    if (BPrivate::attributes_unsupported())
        return B_UNSUPPORTED;
    if (fremovexattr(m_fd, extended_name(name).c_str()) != 0)
        return attribute_error(errno);
    return B_OK;
}

status_t BNode::GetAttrInfo(const char* name, attr_info* info) const
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!name || !*name || !info)
        return B_BAD_VALUE;
    std::vector<char> value;
    status_t status = read_extended(m_fd, extended_name(name), &value);
    if (status != B_OK)
        return status;
    bool isType = strcmp(name, kTypeAttribute) == 0;
    info->type = isType ? B_MIME_STRING_TYPE : B_RAW_TYPE;
    // Counts the NUL that ReadAttr adds, so a buffer of this size takes the whole value.
    info->size = static_cast<off_t>(value.size() + (isType ? 1 : 0));
    return B_OK;
}

status_t BNode::GetNextAttrName(char* buffer)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    if (!buffer)
        return B_BAD_VALUE;
    if (BPrivate::attributes_unsupported())
        return B_UNSUPPORTED;
    ssize_t size = flistxattr(m_fd, nullptr, 0);
    if (size < 0)
        return attribute_error(errno);
    // The spare zero byte stays outside the size given to flistxattr, so strlen below stops inside
    // the vector.
    std::vector<char> names(static_cast<size_t>(size) + 1, '\0');
    size = flistxattr(m_fd, names.data(), names.size() - 1);
    if (size < 0)
        return attribute_error(errno);
    // Only the "user." names are ours; walk them in the order listed.
    int32 index = 0;
    for (size_t position = 0; position < static_cast<size_t>(size);) {
        const char* name = names.data() + position;
        position += strlen(name) + 1;
        if (strncmp(name, kUserPrefix, strlen(kUserPrefix)) != 0)
            continue;
        // The list is fetched anew on each call, and m_attributeCursor counts the "user." names
        // already given. With the cursor at 2, indexes 0 and 1 are skipped and the third name is
        // taken, leaving the cursor at 3. It advances before the length test, so a name too long
        // for buffer is reported once and the next call goes on behind it.
        if (index++ < m_attributeCursor)
            continue;
        m_attributeCursor = index;
        const char* shown =
            strcmp(name, kTypeExtendedAttribute) == 0 ? kTypeAttribute : name + strlen(kUserPrefix);
        if (strlen(shown) >= B_ATTR_NAME_LENGTH)
            return B_NAME_TOO_LONG;
        strcpy(buffer, shown);
        return B_OK;
    }
    return B_ENTRY_NOT_FOUND;
}

status_t BNode::RewindAttrs()
{
    if (m_status != B_OK)
        return B_NO_INIT;
    m_attributeCursor = 0;
    return B_OK;
}

BNode& BNode::operator=(const BNode& other)
{
    if (this == &other)
        return *this;
    Unset();
    if (other.m_status != B_OK) {
        m_status = other.m_status;
        return *this;
    }
    // The duplicate shares the file offset and open flags with the original. F_DUPFD_CLOEXEC sets
    // close-on-exec, which a plain dup would leave off. The attribute cursor is not copied, so the
    // copy lists from the start.
    int fd = fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        m_status = errno_to_status(errno);
        return *this;
    }
    m_fd = fd;
    m_path = other.m_path;
    m_status = B_OK;
    return *this;
}

bool BNode::operator==(const BNode& other) const
{
    // Two nodes that are not open compare equal; an open one never equals a closed one.
    if (m_status != B_OK || other.m_status != B_OK)
        return m_status != B_OK && other.m_status != B_OK;
    struct stat a;
    struct stat b;
    if (fstat(m_fd, &a) != 0 || fstat(other.m_fd, &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
