/*
 * Connects a clay tool to the clay of its matter. SetMatter describes the clay in a buffer,
 * MouseDown filters the press, and Operation hands the buffer to the subclass's Stamp and renders
 * the rectangle it returns. SetMatter must therefore run before an Operation can have any effect.
 */
#include "ClayTool.h"

#include <InterfaceDefs.h>
#include <Matter.h>

ClayTool::ClayTool(BMessage* archive) : Transformer(archive)
{
    // The address of the member stays the same, so SetMatter can replace m_clay's contents without
    // touching m_inputs.
    m_inputs[0] = &m_clay;
}

void ClayTool::SetMatter(Matter* matter)
{
    Transformer::SetMatter(matter);
    if (matter == nullptr || matter->InitStatus() != 0) {
        m_clay = TBC2DBuffer();
        return;
    }
    m_clay = TBC2DBuffer(4, matter->ClayBounds(), matter->GetClay());
}

BRect ClayTool::Operation(float x, float y, float* /*values*/)
{
    Matter* matter = GetMatter();
    // The pointer comparison stops a stamp through a descriptor that no longer matches the
    // matter's current clay.
    if (matter == nullptr || matter->InitStatus() != 0 || m_clay.data != matter->GetClay())
        return BRect(0, 0, 0, 0);
    return matter->RenderClay(Stamp(x, y, m_inputs));
}

void ClayTool::MouseDown(float x, float y)
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0)
        return;
    BPoint where;
    uint32 buttons = 0;
    GetMouse(&where, &buttons);
    if ((modifiers() & B_SHIFT_KEY) != 0 || buttons != 1)
        return;
    if (!(x >= 0 && x < matter->ImageIntegerWidth() && y >= 0 && y < matter->ImageIntegerHeight()))
        return;
    Invalidate(Operation(x, y, nullptr), true);
}
