#pragma once

#include "WritingModeDirectShader.h"

class EllipsoidShape;

// The Ellipsoid editor's writing-mode preview, on the Ellipsoid tool's mode.
class EllipsoidWritingModeDirectShader : public WritingModeDirectShader
{
public:
    EllipsoidWritingModeDirectShader(BRect frame, const char* name, rgb_color colour,
                                     EllipsoidShape* tool);

    int32 ToolWritingMode() const override;
    void SetToolWritingMode(int32 mode) override;

private:
    EllipsoidShape* m_tool;
};
