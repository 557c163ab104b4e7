#include "ClayPress.h"

#include <Matter.h>
#include <Transformer.h>

#if __has_include(<InterfaceDefs.h>)
#include <InterfaceDefs.h>
#define TOOL_HAS_MODIFIERS 1
#endif

bool tool_shift_held()
{
#ifdef TOOL_HAS_MODIFIERS
    return (modifiers() & B_SHIFT_KEY) != 0;
#else
    // FIXME: the interface kit's modifiers() is not in the tree yet.
    return false;
#endif
}

void clay_tool_press(Transformer* tool, float x, float y)
{
    Matter* matter = tool->GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0)
        return;
    BPoint where;
    uint32 buttons = 0;
    tool->GetMouse(&where, &buttons);
    if (tool_shift_held() || buttons != 1)
        return;
    if (!(x >= 0 && x < matter->ImageIntegerWidth() && y >= 0 &&
          y < matter->ImageIntegerHeight()))
        return;
    tool->Invalidate(tool->Operation(x, y, nullptr), true);
}
