#pragma once

#include "WritingModeDirectShader.h"

class ScaleneShape;

// The Scalene editor's writing-mode preview, on the Scalene tool's mode.
class ScaleneWritingModeDirectShader : public WritingModeDirectShader
{
public:
    ScaleneWritingModeDirectShader(BRect frame, const char* name, rgb_color colour,
                                   ScaleneShape* tool);

    int32 ToolWritingMode() const override;
    void SetToolWritingMode(int32 mode) override;

private:
    ScaleneShape* m_tool;
};
