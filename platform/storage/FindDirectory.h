#pragma once

#include <SupportDefs.h>

class BPath;

// Standard folders.
enum directory_which : int32
{
    // $HOME (or the user's home from the password database).
    B_USER_DIRECTORY = 3000,
    // $XDG_CONFIG_HOME, by default ~/.config.
    B_USER_CONFIG_DIRECTORY,
    // $XDG_CONFIG_HOME/tovo: the application's settings files; created when
    // missing, whatever the create argument says.
    B_USER_SETTINGS_DIRECTORY,
    // $XDG_CACHE_HOME/tovo, by default ~/.cache/tovo.
    B_USER_CACHE_DIRECTORY,
    // $XDG_STATE_HOME/tovo, by default ~/.local/state/tovo: state that
    // outlives a run but is no setting (recovery files).
    B_USER_STATE_DIRECTORY,
    // The user's pictures folder: XDG_PICTURES_DIR of the xdg-user-dirs file
    // $XDG_CONFIG_HOME/user-dirs.dirs. B_ENTRY_NOT_FOUND when the file names
    // none, names the home folder itself (the folder is switched off) or
    // names one that does not exist (and create is not set).
    B_USER_PICTURES_DIRECTORY,
    // $TMPDIR, by default /tmp.
    B_SYSTEM_TEMP_DIRECTORY = 1000,
};

// The folder's path; with create, missing folders on the way are made
// (mode 0700 for the user's own folders). An XDG variable that is not an
// absolute path is ignored, as the freedesktop rules say. volume is unused.
status_t find_directory(directory_which which, BPath* path, bool create = false,
                        void* volume = nullptr);
// The same into a buffer of length bytes; B_NAME_TOO_LONG when too short.
status_t find_directory(directory_which which, int32 volume, bool create, char* path, int32 length);
