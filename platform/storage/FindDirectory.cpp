/*
 * Turns a directory_which constant into an absolute path, built from environment variables, the
 * password database and the xdg-user-dirs file. Both public calls go through folder_for, which
 * picks the path and, when creation is asked for, passes it to make_folders. The environment and
 * the file are read again on every call, so a changed variable takes effect at the next one.
 */
#include "FindDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Path.h"

static const char kApplicationFolder[] = "tovo";

static std::string home_folder()
{
    const char* home = getenv("HOME");
    // A HOME that is empty, relative or just "/" is passed over, and the password database is
    // asked instead.
    if (home && home[0] == '/' && home[1] != '\0')
        return home;
    struct passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below the home folder.
static std::string xdg_folder(const char* variable, const char* fallback)
{
    const char* value = getenv(variable);
    std::string folder =
        value && value[0] == '/' ? std::string(value) : home_folder() + "/" + fallback;
    // Callers append "/" and a name, so trailing slashes go; the size test keeps a plain "/" from
    // becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// One folder of the xdg-user-dirs file: its lines read NAME="$HOME/path" or
// NAME="/absolute/path"; anything else is not a folder. Empty when absent.
static std::string xdg_user_folder(const char* name)
{
    std::string file = xdg_folder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
    FILE* stream = fopen(file.c_str(), "r");
    if (stream == nullptr)
        return "";
    std::string found;
    // The opening quote is part of the key, so an unquoted value or a longer variable name does
    // not match.
    const std::string key = std::string(name) + "=\"";
    char line[4096];
    while (fgets(line, sizeof(line), stream) != nullptr) {
        std::string text(line);
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text.compare(start, key.size(), key) != 0)
            continue;
        size_t end = text.find('"', start + key.size());
        if (end == std::string::npos)
            continue;
        std::string value = text.substr(start + key.size(), end - start - key.size());
        // With home /home/u, "$HOME/Pictures" gives /home/u/Pictures. The test of the sixth
        // character rejects names such as "$HOMEDIR/x". The loop runs on after a match, so a later
        // line for the same key replaces the earlier result, or clears it when its value is
        // neither form.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            found = home_folder() + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
        else
            found.clear();
    }
    fclose(stream);
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    return found;
}

// mkdir -p; folders that exist already are fine.
static status_t make_folders(const std::string& path, mode_t mode)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
    // For /home/u/.cache/tovo this tries /home, /home/u, /home/u/.cache and then the whole path,
    // where slash is npos and the loop ends.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return errno_to_status(errno);
        if (slash == std::string::npos)
            break;
    }
    // mkdir also reports EEXIST for a plain file, so only this second look tells whether the path
    // is a folder.
    if (stat(path.c_str(), &info) != 0)
        return errno_to_status(errno);
    return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

static status_t folder_for(directory_which which, bool create, std::string* folder)
{
    mode_t mode = 0700;
    switch (which) {
    case B_USER_DIRECTORY:
        *folder = home_folder();
        break;
    case B_USER_CONFIG_DIRECTORY:
        *folder = xdg_folder("XDG_CONFIG_HOME", ".config");
        break;
    case B_USER_SETTINGS_DIRECTORY:
        *folder = xdg_folder("XDG_CONFIG_HOME", ".config") + "/" + kApplicationFolder;
        // Changes the local copy of the argument only, which is enough to reach make_folders
        // below.
        create = true;
        break;
    case B_USER_CACHE_DIRECTORY:
        *folder = xdg_folder("XDG_CACHE_HOME", ".cache") + "/" + kApplicationFolder;
        break;
    case B_USER_STATE_DIRECTORY:
        *folder = xdg_folder("XDG_STATE_HOME", ".local/state") + "/" + kApplicationFolder;
        break;
    case B_USER_PICTURES_DIRECTORY: {
        *folder = xdg_user_folder("XDG_PICTURES_DIR");
        if (folder->empty() || *folder == home_folder())
            return B_ENTRY_NOT_FOUND;
        struct stat info;
        // With create set, a missing folder is left for make_folders to make.
        if (!create && (stat(folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
            return B_ENTRY_NOT_FOUND;
        break;
    }
    case B_SYSTEM_TEMP_DIRECTORY: {
        const char* temp = getenv("TMPDIR");
        *folder = temp && temp[0] == '/' ? temp : "/tmp";
        // Matters only for folders made here, less the umask; an existing one keeps its
        // permissions.
        mode = 01777;
        break;
    }
    default:
        return B_BAD_VALUE;
    }
    if (create)
        return make_folders(*folder, mode);
    return B_OK;
}

status_t find_directory(directory_which which, BPath* path, bool create, void*)
{
    if (!path)
        return B_BAD_VALUE;
    std::string folder;
    status_t status = folder_for(which, create, &folder);
    if (status != B_OK)
        return status;
    return path->SetTo(folder.c_str());
}

status_t find_directory(directory_which which, int32, bool create, char* path, int32 length)
{
    if (!path || length <= 0)
        return B_BAD_VALUE;
    BPath result;
    status_t status = find_directory(which, &result, create);
    if (status != B_OK)
        return status;
    size_t size = strlen(result.Path());
    // size leaves out the terminating NUL: "/tmp" is 4 bytes and needs a length of at least 5. By
    // this point a requested folder has already been made, even when the buffer proves too short.
    if (size >= static_cast<size_t>(length))
        return B_NAME_TOO_LONG;
    memcpy(path, result.Path(), size + 1);
    return B_OK;
}
