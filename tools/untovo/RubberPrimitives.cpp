/*
 * Stages one round brush dab in the rubber buffer, taking old values from the rubber, which is
 * only read. Each routine settles the radius and centre first and answers rdp_nothing when either
 * is unusable. The blend works cell on cell and walks the disc itself. The others reduce their
 * effect to a scratch table indexed by integer distance, then let rdp_walk_disc call back for each
 * cell inside the radius, where rdp_sample_rubber reads the old rubber at a displaced position.
 */
#include "RubberPrimitives.h"

#include "RubberPrimitiveSupport.h"

BRect RDP_blend_to_id(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    const int32 R = rdp_brush_radius(envelope, p->distances);
    float centreX, centreY;
    // The radius test also covers a missing distance table or envelope, so both can be
    // dereferenced below.
    if (R < 0 || !rdp_centre_cell(p->x, p->y, &centreX, &centreY))
        return rdp_nothing(buffer);

    // Clipped to the buffer, then to the rubber; both are walked in step.
    void* bufferFirst;
    void* rubberFirst;
    int32 bufferStep, rubberStep;
    BRect processed = buffer->PointerAndStep(
        BRect(centreX - (float)R, centreY - (float)R, centreX + (float)R, centreY + (float)R),
        &bufferFirst, &bufferStep);
    processed = rubber->PointerAndStep(processed, &rubberFirst, &rubberStep);
    const int32 columns = rdp_cell_count(processed.left, processed.right);
    const int32 rows = rdp_cell_count(processed.top, processed.bottom);
    // An empty intersection returns the clipped rectangle itself, not (0, 0, 0, 0), and no cell is
    // written.
    if (columns == 0 || rows == 0)
        return processed;
    // The rubber may have clipped the rectangle further, so the buffer's pointer and step are
    // fetched again; those of the first call could start at another cell and break the walk in
    // step.
    buffer->PointerAndStep(processed, &bufferFirst, &bufferStep);

    uint16* entry;
    int32 entryStep;
    p->distances->DistancesPointerAndStep(processed, centreX, centreY, &entry, &entryStep);
    const float* e = envelope->Envelope();
    rubber_t* out = (rubber_t*)bufferFirst;
    const rubber_t* in = (const rubber_t*)rubberFirst;
    float y = processed.top;
    for (int32 row = 0; row < rows; row++) {
        float x = processed.left;
        for (int32 column = 0; column < columns; column++) {
            int32 k = *entry++;
            // Only x carries the marker; y keeps whatever the buffer held.
            if (k > R) {
                out->x = RUBBER_CELL_UNTOUCHED;
            } else {
                // k is at most R, which rdp_brush_radius keeps within the envelope's last sample.
                // With strength 0.25, a cell at x = 10 holding 14 gets 2.5 + 10.5 = 13.
                float strength = e[k];
                out->x = strength * x + (1 - strength) * in->x;
                out->y = (1 - strength) * in->y + strength * y;
            }
            out++;
            in++;
            x += 1;
        }
        // The pointers have already advanced by a full row of the rectangle, so the steps cover
        // just the gap to the next row.
        out += bufferStep;
        in += rubberStep;
        entry += entryStep;
        y += 1;
    }
    return processed;
}

BRect RDP_move(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* table = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    const int32 R = rdp_brush_radius(envelope, p->distances);
    float centreX, centreY;
    if (R < 0 || table == nullptr || p->values == nullptr ||
        !rdp_centre_cell(p->x, p->y, &centreX, &centreY))
        return rdp_nothing(buffer);

    // A displacement longer than the brush would tear the picture.
    float vx = p->values[0];
    float vy = p->values[1];
    const float length = std::sqrt(vx * vx + vy * vy);
    // For R = 11 the limit is 10, so v = (30, 40) of length 50 becomes (6, 8). A zero v never
    // exceeds the limit, so the division by length is never by zero.
    const float longest = (float)R / 1.1f;
    if (length > longest) {
        vx = vx * longest / length;
        vy = vy * longest / length;
    }
    const float* e = envelope->Envelope();
    for (int32 k = 0; k <= R; k++) {
        table[2 * k] = vx * e[k];
        table[2 * k + 1] = vy * e[k];
    }
    // The shift is added to the cell's position, so the content moves against v, unlike in
    // rdp_shift_capsule, which subtracts.
    return rdp_walk_disc(p, buffer, R, centreX, centreY, [=](float x, float y, int32 k) {
        return rdp_sample_rubber(rubber, x + table[2 * k], y + table[2 * k + 1]);
    });
}

BRect RDP_twirl(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* table = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    const int32 R = rdp_brush_radius(envelope, p->distances);
    float centreX, centreY;
    if (R < 0 || table == nullptr || p->values == nullptr ||
        !rdp_centre_cell(p->x, p->y, &centreX, &centreY))
        return rdp_nothing(buffer);

    const float angle = p->values[0];
    const float* e = envelope->Envelope();
    // One sine and cosine per distance serve all cells of that ring, sparing the trigonometry per
    // cell.
    for (int32 k = 0; k <= R; k++) {
        float theta = angle * e[k];
        table[2 * k] = std::sin(theta);
        table[2 * k + 1] = std::cos(theta);
    }
    // The source position in double: c - P is exact there, so an angle of 0
    // (sine 0, cosine 1) gives c back exactly and the cell copies its old
    // value, also on the rubber's outermost cells.
    const double px = p->x;
    const double py = p->y;
    return rdp_walk_disc(p, buffer, R, centreX, centreY, [=](float x, float y, int32 k) {
        const double sine = table[2 * k];
        const double cosine = table[2 * k + 1];
        // The offset is taken from the exact centre, while k counts from the centre's cell. At a
        // quarter turn, offset (1, 0) reads from (0, -1): with y growing downwards, a positive
        // angle turns the content clockwise.
        const double dx = x - px;
        const double dy = y - py;
        return rdp_sample_rubber(rubber, (float)(px + (dx * cosine + dy * sine)),
                                 (float)(py + (-dx * sine + dy * cosine)));
    });
}

BRect RDP_zoom(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* table = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    const int32 R = rdp_brush_radius(envelope, p->distances);
    float centreX, centreY;
    if (R < 0 || table == nullptr || p->values == nullptr ||
        !rdp_centre_cell(p->x, p->y, &centreX, &centreY))
        return rdp_nothing(buffer);

    const float factor = p->values[0];
    const float* e = envelope->Envelope();
    // One entry per distance here, not a pair. Factor 0.5 at strength 0.5 gives 0.75, so a cell 8
    // from the centre reads from 6 and the content grows; a factor above 1 shrinks it.
    for (int32 k = 0; k <= R; k++)
        table[k] = (factor - 1) * e[k] + 1;
    // In double, as for the twirl: a factor of 1 gives c back exactly.
    const double px = p->x;
    const double py = p->y;
    return rdp_walk_disc(p, buffer, R, centreX, centreY, [=](float x, float y, int32 k) {
        const double scale = table[k];
        return rdp_sample_rubber(rubber, (float)(px + (x - px) * scale),
                                 (float)(py + (y - py) * scale));
    });
}
