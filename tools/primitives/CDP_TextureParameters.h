#pragma once

#include <SupportDefs.h>

#include "ToolExport.h"

// The parameter block of the cellular texture routines. The constructor
// leaves every field unset.
class TOOL_EXPORT CDP_TextureParameters
{
public:
    CDP_TextureParameters() {}

    // Number of sites.
    int32 number_of_cells;
    float amplitude;
    float decay;
    // 0 adds the texture to the clay; any other value replaces the clay.
    int32 writing_mode;
};
