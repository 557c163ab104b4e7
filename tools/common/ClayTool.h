#pragma once

#include <TBC2DBuffer.h>
#include <Transformer.h>

// What the clay tools (Scalene, Ellipsoid) share: the descriptor of the
// matter's clay and the one-stamp press.
//
// Called like every tool (Transformer): on the press's thread with the
// document's lock held.
class ClayTool : public Transformer
{
public:
    explicit ClayTool(BMessage* archive);

    // Keeps the descriptor of the matter's clay (an empty one without a
    // usable matter).
    void SetMatter(Matter* matter) override;
    // Stamps the shape at (x, y) and re-renders the clay there; returns the
    // re-rendered rectangle ((0, 0, 0, 0) without a usable matter).
    BRect Operation(float x, float y, float* values) override;
    // With the primary button alone, no shift key and the point inside the
    // image, one Operation at the point (the shape is stamped once) and its
    // rectangle invalidated on the canvas. Anything else does nothing.
    void MouseDown(float x, float y) override;

protected:
    // Presses the shape centred at (x, y) into the clay that the first of
    // inputs describes; returns the rectangle of clay it touched.
    virtual BRect Stamp(float x, float y, void** inputs) = 0;

private:
    TBC2DBuffer m_clay;
    void* m_inputs[1];
};
