#pragma once

#include "WritingModeDirectShader.h"

class Ellipsoid;

// The Ellipsoid editor's writing-mode preview, on the Ellipsoid tool's mode.
class EllipsoidWritingModeDirectShader : public WritingModeDirectShader
{
public:
    EllipsoidWritingModeDirectShader(BRect frame, const char* name, rgb_color colour,
                                     Ellipsoid* tool);

    int32 ToolWritingMode() const override;
    void SetToolWritingMode(int32 mode) override;

private:
    Ellipsoid* m_tool;
};
