#pragma once

#include "ClayTool.h"

#include "CDP_EllipsoidParameters.h"
#include "EllipsoidShape.h"

// The clay tool that presses the cap of an ellipsoid into the clay at the
// press point: a bump for a positive depth, a dent for a negative one.
//
// Parameters (kept by SetParameters): the semi-axes l1 (along (cosinus,
// sinus)), l2 and l3, each at least 5; |depth| at most 0.9 · l3; the writing
// mode (0 adds, 1 keeps the higher of bump and clay, or the lower of dent and
// clay). Defaults 40, 30, 15, depth 7.5, axis (1, 0), mode 0, then the
// stored "Defaults" set of the tool's preferences when there is one.
//
// Called like every tool (Transformer): on the press's thread with the
// document's lock held. The class lives in its add-on and is not exported:
// others reach it through the transformer interface (and, in the add-on's
// own code and its tests, through the inline accessors).
class Ellipsoid : public ClayTool, public EllipsoidShape
{
public:
    // Defaults, then the archive (a null archive keeps the defaults).
    explicit Ellipsoid(BMessage* archive);
    ~Ellipsoid() override;

    // QxAddOn's keys, then "l1", "l2", "l3", "depth", "cosinus", "sinus"
    // (floats), "writing_mode" (int32) and "stamp_spacing" (float, the
    // spacing of a drag's stamps). Returns 0.
    status_t Archive(BMessage* archive, bool deep = true) const override;
    // Reads the seven keys (a missing float counts as 0, a missing mode as
    // 0) into SetParameters, so an archive without any of the semi-axes
    // changes nothing; "stamp_spacing" is read on its own when present.
    // QxAddOn's own keys are not read. Returns 0.
    int32 UnArchive(BMessage* archive) override;
    void SetDefaultParameters() override;
    // A new EllipsoidEditor (0, 0, 244, 172) on this tool, which the caller
    // owns and deletes before the tool.
    QxAddOnEditorView* GetEditor() override;

    // -1, changing nothing, when a semi-axis is below 5 or a value is not a
    // finite number; otherwise stores the values with the depth brought
    // into [-0.9 · l3, 0.9 · l3] and returns 0.
    int32 SetParameters(float l1, float l2, float l3, float depth, float cosinus, float sinus,
                        int32 writingMode) override;
    float GetL1() const override { return m_parameters->l1; }
    float GetL2() const override { return m_parameters->l2; }
    float GetL3() const override { return m_parameters->l3; }
    float GetDepth() const override { return m_parameters->depth; }
    float GetCosinus() const override { return m_parameters->cosinus; }
    float GetSinus() const override { return m_parameters->sinus; }
    int32 GetWritingMode() const override { return m_parameters->writing_mode; }
    // Stores any value; modes other than 0 and 1 press nothing.
    void SetWritingMode(int32 mode) override { m_parameters->writing_mode = mode; }
    // How far the ellipsoid's centre lies below the clay surface (negative
    // above it).
    float GetCentreY() const
    {
        if (m_parameters->depth >= 0)
            return m_parameters->l3 - m_parameters->depth;
        return -(m_parameters->depth + m_parameters->l3);
    }

protected:
    // Presses the cap centred at (x, y).
    BRect Stamp(float x, float y, void** inputs) override;
    BRect StampRect(float x, float y) override;
    // The footprint's smaller semi-axis.
    float StampSize() const override;

private:
    CDP_EllipsoidParameters* m_parameters;
};
