/*
 * Paints a brush-shaped dab straight into the matter's 8-bit freeze mask. StageDab gets the radius
 * and centre cell from the shared brush helpers, clips the square around them to the image and
 * walks it row by row beside the distance table, each distance serving as an index into the
 * envelope. The rectangle it returns passes through CommitDab unchanged.
 */
#include "FreezeBrush.h"

#include <algorithm>
#include <cmath>

#include <Matter.h>

#include "RubberPrimitiveSupport.h"

FreezeBrush::FreezeBrush(BMessage* archive, const rubber_tool_description& description,
                         bool thaw)
    : RubberTool(archive, description), m_thaw(thaw)
{
}

BRect FreezeBrush::StageDab(const rubber_dab& dab, void** inputs, void**,
                            RDP_Parameters* parameters)
{
    Matter* matter = GetMatter();
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    const int32 R = rdp_brush_radius(envelope, parameters->distances);
    float centreX, centreY;
    if (R < 0 || !rdp_centre_cell(dab.x, dab.y, &centreX, &centreY))
        return BRect(0, 0, 0, 0);
    uint8* mask = m_thaw ? matter->GetFreezeMask() : matter->FreezeMask();
    if (mask == nullptr)
        return BRect(0, 0, 0, 0);

    const BRect processed = matter->ClipToImage(BRect(centreX - (float)R, centreY - (float)R,
                                                      centreX + (float)R, centreY + (float)R));
    if (!processed.IsValid())
        return BRect(0, 0, 0, 0);
    const int32 width = matter->ImageIntegerWidth();
    const int32 left = (int32)processed.left;
    const int32 columns = (int32)processed.right - left + 1;
    uint16* entry;
    int32 entryStep;
    parameters->distances->DistancesPointerAndStep(processed, centreX, centreY, &entry,
                                                   &entryStep);
    const float* e = envelope->Envelope();
    const float strength = Strength() / 100;
    for (int32 y = (int32)processed.top; y <= (int32)processed.bottom; y++) {
        uint8* value = mask + (size_t)y * width + left;
        for (int32 column = 0; column < columns; column++, value++) {
            // The entry is consumed even when the pixel is skipped, so table and mask stay in
            // step. Distances beyond R are the square's corners, and skipping them also keeps e[k]
            // within the radius.
            const int32 k = *entry++;
            if (k > R)
                continue;
            const float level = std::clamp(strength * e[k], 0.0f, 1.0f);
            // With strength 0.5 and e[k] 0.5 the level is 0.25: Freeze aims at 64, Thaw at 191. A
            // second equal dab changes nothing.
            const uint8 target = (uint8)std::lround(255 * (m_thaw ? 1 - level : level));
            *value = m_thaw ? std::min(*value, target) : std::max(*value, target);
        }
        entry += entryStep;
    }
    return processed;
}

BRect FreezeBrush::CommitDab(BRect processed)
{
    return processed;
}
