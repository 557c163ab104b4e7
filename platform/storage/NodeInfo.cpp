/*
 * Reads and writes the type and preferred application recorded for a node. GetType tries the
 * attribute first, then the file's own resources, then its first bytes and name. The node is
 * borrowed, not owned: it has to outlive the BNodeInfo, and calls go through whatever it has open
 * at the time. Text buffers handed in need room for B_MIME_TYPE_LENGTH bytes.
 */
#include "NodeInfo.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "File.h"
#include "Node.h"
#include "Resources.h"
#include "TypeConstants.h"

static const char kTypeAttribute[] = "BEOS:TYPE";
static const char kPreferredAppAttribute[] = "BEOS:PREF_APP";
static const char kDocumentExtension[] = ".tovo";

BNodeInfo::BNodeInfo() : m_node(nullptr), m_status(B_NO_INIT) {}

BNodeInfo::BNodeInfo(BNode* node) : m_node(nullptr), m_status(B_NO_INIT)
{
    SetTo(node);
}

BNodeInfo::~BNodeInfo() = default;

status_t BNodeInfo::SetTo(BNode* node)
{
    m_node = nullptr;
    if (!node || node->InitCheck() != B_OK)
        return m_status = B_BAD_VALUE;
    m_node = node;
    return m_status = B_OK;
}

status_t BNodeInfo::ReadTextAttribute(const char* name, char* buffer) const
{
    char text[B_MIME_TYPE_LENGTH];
    ssize_t length = m_node->ReadAttr(name, B_MIME_STRING_TYPE, 0, text, sizeof(text));
    if (length < 0)
        return static_cast<status_t>(length);
    // The value may or may not carry its NUL; an overlong one is no type.
    size_t size = strnlen(text, static_cast<size_t>(length));
    // A type stored with no text reads back as a lone NUL, and is treated like a missing one.
    if (size == 0)
        return B_ENTRY_NOT_FOUND;
    if (size >= sizeof(text))
        return B_BAD_DATA;
    memcpy(buffer, text, size);
    buffer[size] = '\0';
    return B_OK;
}

status_t BNodeInfo::WriteTextAttribute(const char* name, const char* text)
{
    // Null removes the attribute; one that was absent already is the wanted outcome, so it is
    // B_OK.
    if (!text) {
        status_t status = m_node->RemoveAttr(name);
        return status == B_ENTRY_NOT_FOUND ? B_OK : status;
    }
    size_t size = strlen(text) + 1;
    if (size > B_MIME_TYPE_LENGTH)
        return B_BAD_VALUE;
    ssize_t written = m_node->WriteAttr(name, B_MIME_STRING_TYPE, 0, text, size);
    if (written < 0)
        return static_cast<status_t>(written);
    return B_OK;
}

// The type a file records for itself in its resources.
static status_t type_from_resources(const std::string& path, char* type)
{
    BFile file(path.c_str(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return file.InitCheck();
    // resources is destroyed before file, which it was built on, and the text is copied out while
    // both exist.
    BResources resources(&file);
    size_t size = 0;
    const char* data =
        static_cast<const char*>(resources.LoadResource(B_MIME_STRING_TYPE, kTypeAttribute, &size));
    if (!data)
        return B_ENTRY_NOT_FOUND;
    size_t length = strnlen(data, size);
    if (length == 0 || length >= B_MIME_TYPE_LENGTH)
        return B_BAD_DATA;
    memcpy(type, data, length);
    type[length] = '\0';
    return B_OK;
}

// A flattened message (see MessageFormat.cpp in the app kit) starts with the
// signature "TvMs", a 16-bit version and, at byte 16, its what code.
static const size_t kMessageHeadSize = 24;
// With GCC and Clang the first letter takes the highest byte, so in a file, lowest byte first,
// bytes 16 to 19 read '!', 'c', 'o', 'D'.
static const uint32 kDocumentWhat = 'Doc!';

static bool is_flattened_document(const uint8* head, size_t size)
{
    if (size < kMessageHeadSize || memcmp(head, "TvMs", 4) != 0)
        return false;
    uint16 version = static_cast<uint16>(head[4] | head[5] << 8);
    uint32 what = static_cast<uint32>(head[16]) | static_cast<uint32>(head[17]) << 8 |
                  static_cast<uint32>(head[18]) << 16 | static_cast<uint32>(head[19]) << 24;
    return version == 1 && what == kDocumentWhat;
}

static bool has_document_name(const std::string& path)
{
    // Something has to precede the extension in the leaf: "/a/x.tovo" passes, "/a/.tovo" does not.
    // The first test also keeps the last index from going below 0.
    size_t length = strlen(kDocumentExtension);
    return path.size() > length &&
           path.compare(path.size() - length, length, kDocumentExtension) == 0 &&
           path[path.size() - length - 1] != '/';
}

static status_t type_from_content(int fd, const std::string& path, char* type)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return errno_to_status(errno);
    const char* guess = nullptr;
    if (S_ISDIR(info.st_mode)) {
        guess = B_DIRECTORY_MIME_TYPE;
    } else if (S_ISREG(info.st_mode)) {
        static const uint8 kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
        uint8 head[kMessageHeadSize] = {};
        // pread leaves the node's file position where it was. A failed read counts as zero bytes,
        // so both content tests fail and the name still decides.
        ssize_t length = pread(fd, head, sizeof(head), 0);
        size_t size = length > 0 ? static_cast<size_t>(length) : 0;
        // Executable content outranks the name: an ELF file called x.tovo is reported as an
        // executable.
        if (size >= sizeof(kElfMagic) && memcmp(head, kElfMagic, sizeof(kElfMagic)) == 0)
            guess = B_ELF_EXECUTABLE_MIME_TYPE;
        else if (is_flattened_document(head, size) || has_document_name(path))
            guess = B_TOVO_DOCUMENT_MIME_TYPE;
    }
    if (!guess)
        return B_ENTRY_NOT_FOUND;
    strcpy(type, guess);
    return B_OK;
}

status_t BNodeInfo::GetType(char* type) const
{
    if (!type)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    // A failure of whatever kind, B_UNSUPPORTED included, moves on to the next source. The two
    // helpers tried first leave type untouched when they fail, and the caller sees only the last
    // one's status.
    if (ReadTextAttribute(kTypeAttribute, type) == B_OK)
        return B_OK;
    if (type_from_resources(m_node->m_path, type) == B_OK)
        return B_OK;
    return type_from_content(m_node->m_fd, m_node->m_path, type);
}

status_t BNodeInfo::SetType(const char* type)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    return WriteTextAttribute(kTypeAttribute, type);
}

status_t BNodeInfo::GetPreferredApp(char* signature, app_verb) const
{
    if (!signature)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    // There is no fallback as in GetType: an absent attribute gives B_ENTRY_NOT_FOUND, and the
    // verb makes no difference.
    return ReadTextAttribute(kPreferredAppAttribute, signature);
}

status_t BNodeInfo::SetPreferredApp(const char* signature, app_verb)
{
    if (m_status != B_OK)
        return B_NO_INIT;
    return WriteTextAttribute(kPreferredAppAttribute, signature);
}
