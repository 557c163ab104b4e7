#pragma once

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>

// One run of the editor window's help text: its text, font and colour.
struct tovo_help_run
{
    const char* text;
    BFont font;
    rgb_color color;
};

// The help text, run by run, in order. The fonts are the system's, so the
// first call measures nothing but needs the fonts to exist (any thread of a
// running application).
std::vector<tovo_help_run> tovo_help_runs();
