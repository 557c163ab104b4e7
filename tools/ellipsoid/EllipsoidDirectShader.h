#pragma once

#include <string>

#include "EllipsoidShape.h"
#include "ShapeEditorShader.h"

// The shape of the ellipsoid as the form preview shows it.
struct ellipsoid_form
{
    float l1, l2, l3;
    float cosinus, sinus;
    // |depth| as a fraction of l3.
    float depth_ratio;
    bool pressed_in;
};

// The Ellipsoid editor's form preview: a lit top view of the pressed cap
// with hot spots on its centre and on the ends of its two footprint axes.
// Dragging an axis end sets that semi-axis, dragging the centre the height
// (past the surface it flips between bump and dent), dragging outside the
// footprint turns the axes; the release hands a copy of the edited shape
// over to the tool, with the depth at depth_ratio of l3.
//
// Used with the host window locked; the drag runs on the host's press
// thread and locks the host for each step.
class EllipsoidDirectShader : public ShapeEditorShader
{
public:
    EllipsoidDirectShader(BRect frame, const char* name, rgb_color colour, EllipsoidShape* tool);

    void ComputeShadeingCoefficients() override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    // The shape shown (the editor copies the tool's into it).
    void SetShape(const ellipsoid_form& form) { m_form = form; }
    const ellipsoid_form& Shape() const { return m_form; }

protected:
    // The centre and the ends of the footprint's axes.
    void DrawHotspots() override;

private:
    enum drag_kind
    {
        DRAG_NONE,
        DRAG_L1,
        DRAG_L2,
        DRAG_HEIGHT,
        DRAG_ROTATE,
    };
    drag_kind hit_test(float dx, float dy) const;
    // What a drag of that kind shows beside the preview.
    std::string drag_report(drag_kind kind) const;
    // One step of a drag to the pointer offset (dx, dy) from the centre,
    // moved by (mx, my) since the previous sample.
    void drag_step(drag_kind kind, float dx, float dy, float mx, float my, float* fromX,
                   float* fromY);

    EllipsoidShape* m_tool;
    ellipsoid_form m_form;
};

// The tool's shape as the form shows it: half the height pressed out or in
// by the depth's sign.
ellipsoid_form ellipsoid_form_of(const ellipsoid_shape& shape);

// The footprint's semi-axis scale sqrt(1 - (1 - depth_ratio)²).
float ellipsoid_form_scale(float depthRatio);

// The form preview's coefficients into a width x height field (row after
// row), centred on pixel ((width - 1) / 2, (height - 1) / 2). The preview is
// point-symmetric: the rows above the centre and the left half of the centre
// row are computed and mirrored.
void ellipsoid_form_coefficients(const ellipsoid_form& form, float lightX, float lightY,
                                 float lightZ, float ambient, uint16* field, int32 width,
                                 int32 height);
