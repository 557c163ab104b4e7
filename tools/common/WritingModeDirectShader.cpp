/*
 * Shades a small picture of two overlapping caps, so that the user sees whether stamps add up or
 * the higher one wins. writing_mode_coefficients does the arithmetic from plain values; the class
 * feeds it the shown mode, sizes and light, and writes into its own shade buffer. A press changes
 * the picture under the host's lock first and passes the mode to the tool after unlocking.
 */
#include "WritingModeDirectShader.h"

#include <algorithm>
#include <cmath>

#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>

void writing_mode_coefficients(int32 mode, float l1, float l2, float l3, float depthRatio,
                               float lightX, float lightY, float lightZ, float ambient,
                               uint16* field, int32 width, int32 height)
{
    if (field == nullptr || width <= 0 || height <= 0 || !(l1 > 0) || !(l2 > 0))
        return;
    const float* reciprocalRootTable = FM_GET_RECIPROCAL_ROOT_TABLE();
    // Inside a cap's footprint q >= (1 - depthRatio)², which is positive for
    // depth ratios below 1: the reciprocal root never sees a negative value.
    const float rest = 1 - depthRatio;
    // A depth ratio of 0.5 gives 0.25, so a cap of semi-axis 48 reaches 48 * sqrt(0.75), about
    // 41.6 pixels. The floor of 1e-6 keeps q above zero when the ratio is 1.
    const float inner = std::max(rest * rest, 1e-6f);
    // The height is l3 * sqrt(q), whose derivative is l3 / 2 * dq / sqrt(q); hence the half.
    const float H = l3 * 0.5f;
    const float k1 = 1 / (l1 * l1), k2 = 1 / (l2 * l2);
    const int32 centreRow = (height - 1) / 2;
    const int32 rightColumn = width - 1;
    // Flat ground has no gradient, so the shading formula below shrinks to -lightZ: 0.7 + 0.2
    // gives 230.
    const uint16 outside = shader_coefficient(std::max(0.0f, -lightZ), ambient);
    const bool maximum = mode != 0;
    uint16* out = field;
    for (int32 j = 0; j < height; j++) {
        const float y = (float)(j - centreRow);
        for (int32 i = 0; i < width; i++) {
            const float x1 = (float)i, x2 = (float)(i - rightColumn);
            const float q1 = 1 - x1 * x1 * k1 - y * y * k2;
            const float q2 = 1 - x2 * x2 * k1 - y * y * k2;
            const bool in1 = q1 >= inner, in2 = q2 >= inner;
            if (!in1 && !in2) {
                *out++ = outside;
                continue;
            }
            float gx = 0, gy = 0;
            // The height gradient of one cap: -H·(dq/dx)·w and H·(dq/dy)·w.
            auto add_gradient = [&](float x, float q) {
                float w = trsqrt(reciprocalRootTable, q);
                gx += -H * (-2 * x * k1) * w;
                gy += H * (-2 * y * k2) * w;
            };
            // In the centre row of a field 65 wide, column 24 has q1 = 0.75 and q2 about 0.31, so
            // both caps cover it: mode 0 adds both slopes, another mode takes the left one.
            // Comparing q is enough to find the higher cap, as both share l3.
            if (in1 && in2) {
                if (!maximum) {
                    add_gradient(x1, q1);
                    add_gradient(x2, q2);
                } else if (q1 >= q2) {
                    add_gradient(x1, q1);
                } else {
                    add_gradient(x2, q2);
                }
            } else if (in1) {
                add_gradient(x1, q1);
            } else {
                add_gradient(x2, q2);
            }
            float lit = -(gx * lightX + gy * lightY + lightZ);
            float shade = std::max(0.0f, lit) / std::sqrt(gx * gx + gy * gy + 1);
            *out++ = shader_coefficient(shade, ambient);
        }
    }
}

WritingModeDirectShader::WritingModeDirectShader(BRect frame, const char* name, rgb_color colour)
    : ShapeEditorShader(frame, name, colour)
{
}

void WritingModeDirectShader::ComputeShadeingCoefficients()
{
    // Parameters set before the shader has a host are stored but not drawn, so another call must
    // follow once it has one.
    if (Parent() == nullptr)
        return;
    writing_mode_coefficients(m_shown_mode, m_shown_l1, m_shown_l2, m_shown_l3, m_depth_ratio,
                              m_light_x, m_light_y, m_light_z, m_ambient, ShadeBuffer(),
                              ShadeWidth(), ShadeHeight());
}

void WritingModeDirectShader::ShowToolWritingMode()
{
    m_shown_mode = ToolWritingMode();
    ComputeShadeingCoefficients();
}

void WritingModeDirectShader::MouseDown(BPoint, int32, int32, int32)
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return;
    // From the tool's mode, which may have changed since it was shown.
    const int32 mode = ToolWritingMode() == 0 ? 1 : 0;
    m_shown_mode = mode;
    ComputeShadeingCoefficients();
    Invalidate();
    host->Unlock();
    // Called after the unlock because the tool's own locks come before a window's.
    SetToolWritingMode(mode);
}
