/*
 * Fills a tool's Info message from its tool_info record and makes the bitmap shown while the tool
 * is dragged.
 */
#include "ToolInfo.h"

#include <Bitmap.h>
#include <Message.h>

// FIXME: the project's author, contact and rights texts are placeholders.
#define TOOL_AUTHOR "The Tovo developers"
#define TOOL_AUTHOR_EMAIL "tovo@example.org"
#define TOOL_COPYRIGHT "Copyright 2026 The Tovo developers"

void fill_tool_info(BMessage* info, const tool_info& tool)
{
    // AddString appends to a name that already exists, so refilling a message without emptying it
    // would pile up duplicate values.
    info->MakeEmpty();
    info->AddString("Name", tool.name);
    info->AddString("Author", TOOL_AUTHOR);
    info->AddString("AuthorEMail", TOOL_AUTHOR_EMAIL);
    info->AddString("Copyright", TOOL_COPYRIGHT);
    info->AddString("Help", tool.help);
    info->AddInt32("Flags", tool.flags);
    info->AddInt32("Version", 100);
    // A tool without an editor or signature gets no such key, rather than a false or empty one.
    if (tool.hasEditor)
        info->AddBool("HasEditor", true);
    if (tool.signature != nullptr)
        info->AddString("Signature", tool.signature);
}

status_t tool_drag_representation(const BBitmap* largeIcon, BBitmap** image, BPoint* offset)
{
    if (image == nullptr)
        return B_BAD_VALUE;
    *image = nullptr;
    if (largeIcon == nullptr)
        return B_ERROR;
    BBitmap* copy = new BBitmap(largeIcon);
    // A bitmap can be constructed and still have no usable storage; such a copy is deleted here
    // and the caller's image stays null.
    if (copy->InitCheck() != B_OK) {
        delete copy;
        return B_ERROR;
    }
    *image = copy;
    if (offset != nullptr) {
        BRect bounds = copy->Bounds();
        *offset = BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    }
    return B_OK;
}
