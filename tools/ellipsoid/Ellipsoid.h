#pragma once

#include "ClayTool.h"

#include "CDP_EllipsoidParameters.h"
#include "EllipsoidShape.h"

// The clay tool that presses the cap of an ellipsoid into the clay at the
// press point: a bump for a positive depth, a dent for a negative one.
//
// Parameters (kept by HandOverShape): the semi-axes l1 (along (cosinus,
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
    // 0) and keeps them as HandOverShape does, so an archive without any of
    // the semi-axes changes nothing; "stamp_spacing" is read on its own when
    // present. QxAddOn's own keys are not read. Returns 0. Holds the
    // shape's lock, not the document's (see ClayTool).
    int32 UnArchive(BMessage* archive) override;
    void SetDefaultParameters() override;
    // A new EllipsoidEditor (0, 0, 244, 172) on this tool, which the caller
    // owns and deletes before the tool.
    QxAddOnEditorView* GetEditor() override;

    ellipsoid_shape CopyShape() const override;
    // -1, changing nothing, when a semi-axis is below 5 or a value is not a
    // finite number; otherwise stores the values with the depth brought
    // into [-0.9 · l3, 0.9 · l3] and returns 0. Takes the document's lock.
    int32 HandOverShape(const ellipsoid_shape& shape) override;
    int32 GetWritingMode() const override;
    // Stores any value (modes other than 0 and 1 press nothing). Takes the
    // document's lock.
    void SetWritingMode(int32 mode) override;

    // The shape's parts, for the add-on's tests.
    float GetL1() const { return CopyShape().l1; }
    float GetL2() const { return CopyShape().l2; }
    float GetL3() const { return CopyShape().l3; }
    float GetDepth() const { return CopyShape().depth; }
    float GetCosinus() const { return CopyShape().cosinus; }
    float GetSinus() const { return CopyShape().sinus; }
    // How far the ellipsoid's centre lies below the clay surface (negative
    // above it).
    float GetCentreY() const
    {
        ellipsoid_shape shape = CopyShape();
        if (shape.depth >= 0)
            return shape.l3 - shape.depth;
        return -(shape.depth + shape.l3);
    }

protected:
    // Presses the cap centred at (x, y).
    BRect Stamp(float x, float y, void** inputs) override;
    BRect StampRect(float x, float y) override;
    // The footprint's smaller semi-axis.
    float StampSize() const override;

private:
    // What HandOverShape says, and the writing mode; the caller holds the
    // shape's lock.
    int32 keep(const ellipsoid_shape& shape, int32 writingMode);

    CDP_EllipsoidParameters* m_parameters;
};
