#pragma once

// A drawer that paints a precomputed brightness field in one colour: each
// pixel of its frame gets the colour scaled by its shade value (256 = full
// brightness, saturating at 255), opaque. A derived shader fills the field
// in ComputeShadeingCoefficients. The field keeps the size of the frame at
// construction: (ceil(width) + 1) x (ceil(height) + 1) values, row after row;
// pixels of a larger frame beyond it are left alone. Like the pixel
// routines it draws only into 32-bit bitmaps (B_RGB32, B_RGBA32); a bitmap of
// any other colour space is left as it was.

#include <vector>

#include <GraphicsDefs.h>

#include "host/QxDirectDrawer.h"

class QxDirectShader : public QxDirectDrawer
{
public:
    // The view argument is not used.
    QxDirectShader(BRect frame, const char* name, rgb_color color, QxBitmapView* view, int32 flags);

    void DirectDraw(BRect update, BBitmap* target) override;
    virtual void ComputeShadeingCoefficients();

    uint16* ShadeBuffer() { return m_shade.data(); }
    int32 ShadeWidth() const { return m_shade_width; }
    int32 ShadeHeight() const { return m_shade_height; }
    rgb_color Color() const { return m_color; }
    void SetColor(rgb_color color) { m_color = color; }

private:
    std::vector<uint16> m_shade;
    int32 m_shade_width;
    int32 m_shade_height;
    rgb_color m_color;
};
