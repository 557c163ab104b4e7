#pragma once

#include "ShapeEditorShader.h"

// The shape editors' writing-mode preview: two axis-aligned ellipsoid caps
// (semi-axes 48, 24, 15, pressed to half their height), centred on the left
// and right edges of the frame at the height of its centre, merged as the
// tool's writing mode merges shapes: by sum in mode 0, by maximum otherwise.
// A press of any button toggles the tool's mode between 0 and 1: the
// preview shows the new mode at once and hands it over to the tool once the
// host is unlocked.
//
// A derived class reaches the tool's mode. Used like every drawer, with the
// host window locked; the press runs on the host's press thread and locks the
// host itself.
class WritingModeDirectShader : public ShapeEditorShader
{
public:
    WritingModeDirectShader(BRect frame, const char* name, rgb_color colour);

    // Fills the preview for the mode shown; nothing while the shader has no
    // host.
    void ComputeShadeingCoefficients() override;
    // Shows the tool's mode (0 until first called).
    void ShowToolWritingMode();
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    // The tool's mode, read on any thread.
    virtual int32 ToolWritingMode() const = 0;
    // Hands the mode over to the tool; called with no window locked.
    virtual void SetToolWritingMode(int32 mode) = 0;

    float ShownL1() const { return m_shown_l1; }
    float ShownL2() const { return m_shown_l2; }
    float ShownL3() const { return m_shown_l3; }

private:
    int32 m_shown_mode = 0;
    float m_shown_l1 = 48;
    float m_shown_l2 = 24;
    float m_shown_l3 = 15;
    float m_depth_ratio = 0.5f;
};

// The preview's coefficients for a writing mode, into a width x height field
// (row after row); the light is (lightX, lightY, lightZ). Plain code, used by
// the shader and by its tests.
void writing_mode_coefficients(int32 mode, float l1, float l2, float l3, float depthRatio,
                               float lightX, float lightY, float lightZ, float ambient,
                               uint16* field, int32 width, int32 height);
