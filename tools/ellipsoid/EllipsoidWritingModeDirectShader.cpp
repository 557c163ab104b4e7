/*
 * Connects the shared writing-mode preview to the Ellipsoid tool. The mode is kept only in the
 * tool; setting it takes the document's lock, so no window may be locked then.
 */
#include "EllipsoidWritingModeDirectShader.h"

#include "EllipsoidShape.h"

EllipsoidWritingModeDirectShader::EllipsoidWritingModeDirectShader(BRect frame, const char* name,
                                                                   rgb_color colour,
                                                                   EllipsoidShape* tool)
    : WritingModeDirectShader(frame, name, colour), m_tool(tool)
{
}

int32 EllipsoidWritingModeDirectShader::ToolWritingMode() const
{
    return m_tool->GetWritingMode();
}

void EllipsoidWritingModeDirectShader::SetToolWritingMode(int32 mode)
{
    m_tool->SetWritingMode(mode);
}
