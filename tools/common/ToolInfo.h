#pragma once

#include <SupportDefs.h>

class BBitmap;
class BMessage;
class BPoint;

// What a tool puts into its Info message: the same keys go into the add-on's
// exported Info (built when it loads) and into each instance's own Info.
struct tool_info
{
    const char* name;
    const char* help;
    // Tool kind bits (Transformer's TRANSFORMER_RUBBER_TOOL or _CLAY_TOOL).
    int32 flags;
    bool hasEditor;
    // Null for a tool without settings of its own.
    const char* signature;
};

// Empties info and adds "Name", "Author", "AuthorEMail", "Copyright", "Help",
// "Flags", "Version" 100 and, when set, "HasEditor" and "Signature".
void fill_tool_info(BMessage* info, const tool_info& tool);

// The drag image of a tool in the add-ons window: a copy of its large icon,
// which the caller owns, held at its middle. B_ERROR (and a null image) when
// the tool has no icon.
status_t tool_drag_representation(const BBitmap* largeIcon, BBitmap** image, BPoint* offset);
