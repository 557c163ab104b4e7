#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <IMP_Distances.h>
#include <Matter.h>
// The handler's tests run alerts in a running application and wait on
// signals of the shared test support.
#include <RunInApplication.h>
#include <Signal.h>

// Records every alert shown while it lives, answering each with its first
// button. Needs a running application (run_in_application).
class AlertRecorder
{
public:
    struct Alert
    {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
    };

    AlertRecorder();
    ~AlertRecorder();
    std::vector<Alert> Alerts();
    // The texts of the alerts, in order.
    std::vector<std::string> Texts();

private:
    std::mutex m_lock;
    std::vector<Alert> m_alerts;
};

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
