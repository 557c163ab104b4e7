/*
 * Turns a failed save's status into the text of one alert. The switch picks a reason and an
 * action, and the last statement joins them: B_DEVICE_FULL gives "... cannot be saved because the
 * disk is full." followed by its action.
 */
#include "SaveFailureText.h"

#include <cstdio>

std::string save_failure_text(status_t status)
{
    const char* reason;
    const char* action;
    switch (status) {
    case B_PERMISSION_DENIED:
    case B_NOT_ALLOWED:
        reason = "you have no permission to write the file or its folder";
        action = "save the document in a folder you may write to, or change the permissions.";
        break;
    case B_READ_ONLY_DEVICE:
        reason = "its file system is read-only";
        action = "save the document on a disk that can be written to.";
        break;
    case B_DEVICE_FULL:
        reason = "the disk is full";
        action = "make sure you have enough space to save the document.";
        break;
    case B_NO_MEMORY:
        reason = "there was not enough memory";
        action = "close other documents or programs and save again.";
        break;
    case B_IO_ERROR:
        reason = "the disk reported an input/output error";
        action = "check the disk, or save the document on another one.";
        break;
    case B_NAME_TOO_LONG:
        reason = "its name or path is too long";
        action = "save the document under a shorter name or in another folder.";
        break;
    // A status without a case returns from here with its number, so reason and action, left unset
    // on this path, are not read below. A case added above must set both.
    default: {
        char text[256];
        snprintf(text, sizeof(text),
                 "File write error! Document cannot be saved (error %d).\n\nAction: save the "
                 "document under another name or in another folder.\n",
                 int(status));
        // Copied into the returned string, so the local buffer may go.
        return text;
    }
    }
    return std::string("File write error! Document cannot be saved because ") + reason +
           ".\n\nAction: " + action + "\n";
}
