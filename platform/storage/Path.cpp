/*
 * Keeps a path as text beside a status, with the text form of SetTo doing the main work. A ref is
 * turned into an entry, an entry is asked to write its path into the object, and a directory goes
 * through an entry and a temporary path before its text reaches that form. Clean text is stored
 * without touching the file system, while other text passes through make_absolute_path,
 * resolve_entry_path and join_path in that order. Each SetTo begins with Unset, so old text does
 * not survive a failure.
 */
#include "Path.h"

#include <cstring>

#include "Directory.h"
#include "Entry.h"
#include "EntryRef.h"
#include "PathUtils.h"

BPath::BPath() : m_status(B_NO_INIT) {}

BPath::BPath(const BPath& other) : m_path(other.m_path), m_status(other.m_status) {}

BPath::BPath(const entry_ref* ref) : m_status(B_NO_INIT)
{
    SetTo(ref);
}

BPath::BPath(const BEntry* entry) : m_status(B_NO_INIT)
{
    SetTo(entry);
}

BPath::BPath(const char* path, const char* leaf, bool normalize) : m_status(B_NO_INIT)
{
    SetTo(path, leaf, normalize);
}

BPath::BPath(const BDirectory* directory, const char* leaf, bool normalize) : m_status(B_NO_INIT)
{
    SetTo(directory, leaf, normalize);
}

BPath::~BPath() = default;

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
    Unset();
    if (!path || !*path)
        return m_status = B_BAD_VALUE;
    // An absolute leaf is refused rather than allowed to replace path or be glued onto it.
    if (leaf && leaf[0] == '/')
        return m_status = B_BAD_VALUE;

    std::string text = path;
    if (leaf && *leaf) {
        // "/" with the leaf "a" becomes "/a", and "/x" with "a" becomes "/x/a"; adding a second
        // slash would force normalization below.
        if (text.back() != '/')
            text.push_back('/');
        text.append(leaf);
    }
    // The check runs on the joined text, so a leaf such as "../b" leads to normalization even when
    // path alone is clean.
    if (!normalize && !BPrivate::path_needs_normalization(text.c_str())) {
        m_path = text;
        return m_status = B_OK;
    }

    std::string absolute;
    status_t status = BPrivate::make_absolute_path(text.c_str(), &absolute);
    if (status != B_OK)
        return m_status = status;
    std::string folder;
    std::string name;
    status = BPrivate::resolve_entry_path(absolute, &folder, &name);
    if (status != B_OK)
        return m_status = status;
    m_path = BPrivate::join_path(folder, name);
    return m_status = B_OK;
}

status_t BPath::SetTo(const entry_ref* ref)
{
    Unset();
    if (!ref)
        return m_status = B_BAD_VALUE;
    BEntry entry;
    status_t status = entry.SetTo(ref);
    if (status != B_OK)
        return m_status = status;
    return SetTo(&entry);
}

status_t BPath::SetTo(const BEntry* entry)
{
    Unset();
    if (!entry)
        return m_status = B_BAD_VALUE;
    return m_status = entry->GetPath(this);
}

status_t BPath::SetTo(const BDirectory* directory, const char* leaf, bool normalize)
{
    Unset();
    if (!directory || directory->InitCheck() != B_OK)
        return m_status = B_BAD_VALUE;
    BEntry entry;
    status_t status = directory->GetEntry(&entry);
    if (status != B_OK)
        return m_status = status;
    // The folder's path is taken first because the text form needs a string; a null leaf then
    // yields the folder itself.
    BPath folder(&entry);
    if (folder.InitCheck() != B_OK)
        return m_status = folder.InitCheck();
    return SetTo(folder.Path(), leaf, normalize);
}

void BPath::Unset()
{
    m_path.clear();
    m_status = B_NO_INIT;
}

status_t BPath::Append(const char* path, bool normalize)
{
    if (m_status != B_OK)
        return B_BAD_VALUE;
    if (!path || path[0] == '/')
        return B_BAD_VALUE;
    // The work is done on a copy and in a second object because SetTo clears its target first. A
    // failed Append therefore leaves this path and its status unchanged.
    std::string current = m_path;
    BPath appended;
    status_t status = appended.SetTo(current.c_str(), path, normalize);
    if (status != B_OK)
        return status;
    *this = appended;
    return B_OK;
}

const char* BPath::Path() const
{
    return m_status == B_OK ? m_path.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
    if (m_status != B_OK)
        return nullptr;
    // For "/" the slash is at 0, so the result points at the terminating NUL and reads as "". The
    // pointer lies inside m_path and lasts only until that text changes.
    size_t slash = m_path.rfind('/');
    return m_path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

status_t BPath::GetParent(BPath* parent) const
{
    if (!parent)
        return B_BAD_VALUE;
    if (m_status != B_OK)
        return B_NO_INIT;
    size_t slash = m_path.rfind('/');
    if (m_path == "/" || slash == std::string::npos)
        return B_ENTRY_NOT_FOUND;
    // The text is absolute and normalised, so its parent is a textual cut.
    std::string folder = slash == 0 ? "/" : m_path.substr(0, slash);
    // The parent text was built before this write, so parent may be this same object. "/a/b" gives
    // "/a", and "/a" gives "/".
    parent->m_path = folder;
    parent->m_status = B_OK;
    return B_OK;
}

bool BPath::operator==(const BPath& other) const
{
    // Two uninitialised paths are equal, and an uninitialised one differs from any initialised
    // one.
    if (m_status != B_OK || other.m_status != B_OK)
        return m_status != B_OK && other.m_status != B_OK;
    return m_path == other.m_path;
}

bool BPath::operator==(const char* path) const
{
    if (m_status != B_OK || !path)
        return m_status != B_OK && !path;
    // The argument is compared as it stands, without normalization: "/a/" does not equal a stored
    // "/a".
    return m_path == path;
}

BPath& BPath::operator=(const BPath& other)
{
    if (this != &other) {
        m_path = other.m_path;
        m_status = other.m_status;
    }
    return *this;
}

BPath& BPath::operator=(const char* path)
{
    if (path)
        SetTo(path);
    else
        Unset();
    return *this;
}
