// The exports of a tool add-on file: the entry points and data symbols the
// add-on handler looks up by name.
#include <Bitmap.h>
#include <EntryRef.h>
#include <Message.h>

#include "ToolAddOn.h"
#include "ToolExport.h"
#include "ToolInfo.h"

namespace {

// Lives as long as the module; refilled each time the file is loaded.
BMessage s_info('Info');

} // namespace

extern "C" {

TOOL_EXPORT BMessage* Info = nullptr;
// The add-on handler fills these from the file's icon resources and keeps
// them.
TOOL_EXPORT BBitmap* LargeIcon = nullptr;
TOOL_EXPORT BBitmap* MiniIcon = nullptr;

TOOL_EXPORT void AddOnLoaded(entry_ref* /*file*/)
{
    s_info.what = 'Info';
    fill_tool_info(&s_info, kToolModule.info);
    Info = &s_info;
}

// Info stays: the same file loaded twice shares it until the last unload.
TOOL_EXPORT void AddOnWillUnload() {}

TOOL_EXPORT status_t GetDragRepresentation(BBitmap** image, BPoint* offset)
{
    return tool_drag_representation(LargeIcon, image, offset);
}

TOOL_EXPORT QxAddOn* Instantiate(BMessage* archive)
{
    return kToolModule.create(archive);
}
}
