#pragma once

#include <vector>

// The handler's tests answer alerts in a running application and wait on
// signals of the shared test support.
#include <AlertAnswers.h>
#include <IMP_Distances.h>
#include <Matter.h>
#include <RunInApplication.h>
#include <Signal.h>

// A usable matter over its own w x h images (input a gradient), with its own
// distance table.
struct MatterFixture
{
    MatterFixture(int32 width, int32 height, int32 border);

    // The rubber cell at (x, y), rubber coordinates.
    rubber_t& Cell(int32 x, int32 y);

    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    Matter matter;
};
