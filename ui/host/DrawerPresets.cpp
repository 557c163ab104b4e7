/*
 * Builds two shared configuration messages during static initialisation through one helper, so
 * that they differ in nothing but their name and the followall flag.
 */
#include "host/DrawerPresets.h"

namespace {

BMessage make_grey_background(const char* name, bool followAll)
{
    BMessage message('conf');
    message.AddString("name", name);
    message.AddInt32("color", (int32)0xFFDCDCDC);
    message.AddBool("followall", followAll);
    return message;
}

} // namespace

BMessage QXDDBACKGROUND_GREY_FOLLOW_ALL = make_grey_background("Grey Follow All", true);
BMessage QXDDBACKGROUND_GREY_FOLLOW_NONE = make_grey_background("Grey Follow None", false);
