#pragma once

#include "IMP_Distances.h"

// The same integer distance table as IMP_Distances under its other exported
// name; nothing in the system uses it.
class Distances
{
public:
    explicit Distances(int32 radius) : m_table(radius) {}

    uint16* Table() const { return m_table.Distances(); }
    int32 Dimensions() const { return m_table.Dimensions(); }
    int32 Radius() const { return m_table.Radius(); }
    int32 GetDistancesPointerAndStep(BRect rect, float cx, float cy, uint16** entry,
                                     int32* step) const
    {
        return m_table.DistancesPointerAndStep(rect, cx, cy, entry, step);
    }

private:
    IMP_Distances m_table;
};
