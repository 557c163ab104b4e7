#pragma once

#include "WritingModeDirectShader.h"

class Scalene;

// The Scalene editor's writing-mode preview, on the Scalene tool's mode.
class ScaleneWritingModeDirectShader : public WritingModeDirectShader
{
public:
    ScaleneWritingModeDirectShader(BRect frame, const char* name, rgb_color colour, Scalene* tool);

    int32 ToolWritingMode() const override;
    void SetToolWritingMode(int32 mode) override;

private:
    Scalene* m_tool;
};
