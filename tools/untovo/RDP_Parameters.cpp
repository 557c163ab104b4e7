/*
 * Starts a brush parameter record out empty.
 */
#include "RDP_Parameters.h"

// With right below left, the rectangle starts invalid.
RDP_Parameters::RDP_Parameters()
    : rectangle(0, 0, -1, -1), x(0), y(0), values(nullptr), distances(nullptr)
{
}
