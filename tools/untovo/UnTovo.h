#pragma once

#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>
#include <Transformer.h>

#include "RDP_Parameters.h"

// The rubber tool that pulls the rubber back towards the identity under the
// brush, partially undoing a deformation where it is dragged.
//
// Called like every tool (Transformer): MouseDown on the press's own thread
// with the document's lock held; the matter, profile and canvas are
// borrowed. The profile is read afresh at every Operation, since the brush
// editor changes it in place.
class UnTovo : public Transformer
{
public:
    explicit UnTovo(BMessage* archive);
    ~UnTovo() override;

    status_t Archive(BMessage* archive, bool deep = true) const override;
    // The tool has no parameters: reads nothing, returns 0.
    int32 UnArchive(BMessage* archive) override;
    void SetDefaultParameters() override;

    // Blends the rubber towards the identity around (x, y), commits it and
    // re-renders with the fast renderer; returns the re-rendered rectangle
    // ((0, 0, 0, 0) without a usable matter or a profile).
    BRect Operation(float x, float y, float* values) override;
    void SetDecayFunction(DecayFunction* function) override;
    void SetMatter(Matter* matter) override;
    // While the primary button is held, applies the brush every 20 ms at the
    // previous pointer position when the pointer moved, in fast quality, then
    // renders the stroke's area once more in full quality. Presses with
    // another button, or outside the image, do nothing.
    void MouseDown(float x, float y) override;

private:
    // Points the envelope at the profile's current samples.
    void refresh_envelope();

    RDP_Parameters* m_parameters;
    void* m_inputs[2];
    void* m_outputs[1];
    TBC2DBuffer m_rubber;
    TBC2DBuffer m_rubber_buffer;
    TBCEnvelopeUL m_envelope;
};
