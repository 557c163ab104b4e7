#pragma once

#include <Message.h>
#include <color/QxColor.h>

// The style messages of the editor window's clay controls (keys of the
// illumination and material records and of the clay drawers).

// A tool button's style: lit from the upper left, shiny while enabled, dull
// and darker while disabled, in one colour. The rubber tools' buttons are
// (240, 180, 180), the clay tools' (200, 180, 220).
BMessage tovo_tool_button_style(QxColor color);
QxColor tovo_rubber_tool_color();
QxColor tovo_clay_tool_color();

// The style of the clay border around the brush editor: matte, in
// (200, 180, 160).
BMessage tovo_clay_border_style();
