#include "FindDirectory.h"

#include <cerrno>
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
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// mkdir -p; folders that exist already are fine.
static status_t make_folders(const std::string& path, mode_t mode)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return errno_to_status(errno);
        if (slash == std::string::npos)
            break;
    }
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
        create = true;
        break;
    case B_USER_CACHE_DIRECTORY:
        *folder = xdg_folder("XDG_CACHE_HOME", ".cache") + "/" + kApplicationFolder;
        break;
    case B_USER_STATE_DIRECTORY:
        *folder = xdg_folder("XDG_STATE_HOME", ".local/state") + "/" + kApplicationFolder;
        break;
    case B_SYSTEM_TEMP_DIRECTORY: {
        const char* temp = getenv("TMPDIR");
        *folder = temp && temp[0] == '/' ? temp : "/tmp";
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
    if (size >= static_cast<size_t>(length))
        return B_NAME_TOO_LONG;
    memcpy(path, result.Path(), size + 1);
    return B_OK;
}
