/*
 * Applies a clay tool once at the pressed point, after checking the matter, the shift key, the
 * mouse buttons and the position.
 */
#include "ClayPress.h"

#include <Matter.h>
#include <Transformer.h>

#include <InterfaceDefs.h>

bool tool_shift_held()
{
    return (modifiers() & B_SHIFT_KEY) != 0;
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
    // Written as a negated range test so that NaN coordinates are rejected too.
    if (!(x >= 0 && x < matter->ImageIntegerWidth() && y >= 0 && y < matter->ImageIntegerHeight()))
        return;
    tool->Invalidate(tool->Operation(x, y, nullptr), true);
}
