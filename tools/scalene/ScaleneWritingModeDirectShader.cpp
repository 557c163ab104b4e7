/*
 * Connects the shared writing-mode preview to the Scalene tool: reads and writes go straight to
 * the tool, with the mode converted between int32 and uint32.
 */
#include "ScaleneWritingModeDirectShader.h"

#include "ScaleneShape.h"

ScaleneWritingModeDirectShader::ScaleneWritingModeDirectShader(BRect frame, const char* name,
                                                               rgb_color colour, ScaleneShape* tool)
    : WritingModeDirectShader(frame, name, colour), m_tool(tool)
{
}

int32 ScaleneWritingModeDirectShader::ToolWritingMode() const
{
    return (int32)m_tool->GetWritingMode();
}

void ScaleneWritingModeDirectShader::SetToolWritingMode(int32 mode)
{
    m_tool->SetWritingMode((uint32)mode);
}
