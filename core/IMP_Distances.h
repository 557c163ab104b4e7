#pragma once

#include <Rect.h>
#include <SupportDefs.h>

// The integer distance table shared by every Matter and tool: the entry at
// (r + dx, r + dy) holds floor(sqrt(dx^2 + dy^2)) for |dx|, |dy| <= r. Built
// once, read without locking afterwards.
class IMP_Distances
{
public:
    // A negative radius is taken as 0. When the table cannot be allocated
    // (or its entries would not fit 16 bits) Distances() is null and
    // Radius() is -1.
    explicit IMP_Distances(int32 radius);
    ~IMP_Distances();

    // (2r + 1) x (2r + 1) entries, row-major.
    uint16* Distances() const { return m_table; }
    int32 Dimensions() const { return m_dimensions; }
    int32 Radius() const { return m_radius; }

    // The entry of the rectangle's first pixel, seen from the centre (cx, cy)
    // (offsets truncated toward zero), the entries to skip after each row of
    // the rectangle, and, returned, the entries per row. The rectangle must
    // lie within the radius of the centre; that is not checked.
    int32 DistancesPointerAndStep(BRect rect, float cx, float cy, uint16** entry,
                                  int32* step) const;

private:
    IMP_Distances(const IMP_Distances&) = delete;
    IMP_Distances& operator=(const IMP_Distances&) = delete;

    int32 m_radius;
    int32 m_dimensions;
    uint16* m_table;
};
