#pragma once

// The parts the tools' editor panels share, added to the panel's host view
// in this order: the background with the tool's title on a shadowed plate,
// then the panel's own drawers, then the settings triangle and the reporter
// line. Used with the panel's window locked (or
// before it is attached).

#include <Font.h>
#include <Point.h>

class QxBitmapView;
class QxDDString;
class QxDDTriangle;

// Sent by the settings triangle of a tool editor.
#define TOOL_EDITOR_SETTINGS 'Conf'

// The editors' titles are set in Swis721 BT Bold; the platform falls back
// to an installed bold sans when that family is missing.
BFont tool_editor_font(float size);
// The background of the whole host view and the title plate at its top
// left.
void add_tool_editor_title(QxBitmapView* view, const char* title);
// The triangle "menu" near the top right corner of a view width wide,
// which sends TOOL_EDITOR_SETTINGS.
QxDDTriangle* add_tool_editor_menu(QxBitmapView* view, float width);
// The "reporter" line at position, which shows the value a drag changes;
// the view's help texts open in a window beside the pointer.
QxDDString* add_tool_editor_reporter(QxBitmapView* view, BPoint position);
