#pragma once

#include <Message.h>

// Configuration messages the library offers its drawers, made when the
// library loads. Each is a message of `what` 'conf'; pass its address as a
// drawer's configuration (the drawer copies it). They are shared: change
// them only before any window runs.

// The background drawer in light grey (0xFFDCDCDC), following the window's
// right and bottom edges ("followall" true) or staying put (false); "name"
// reads "Grey Follow All" and "Grey Follow None".
extern BMessage QXDDBACKGROUND_GREY_FOLLOW_ALL;
extern BMessage QXDDBACKGROUND_GREY_FOLLOW_NONE;
