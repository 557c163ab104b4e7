#pragma once

#include <memory>
#include <vector>

#include <Bitmap.h>

#include "brush/BrushIcons.h"

// Pictograms in the sizes and colour space of the handler's icons (B_RGB32,
// transparent around the picture): the four brush modes in 16 x 16 and
// 32 x 32, the hammer and the two arrows in 32 x 32.
class TestIcons
{
public:
    TestIcons();
    const BrushIcons& Icons() const { return m_icons; }

private:
    BBitmap* keep(BBitmap* bitmap);

    std::vector<std::unique_ptr<BBitmap>> m_bitmaps;
    BrushIcons m_icons;
};

// The 32-bit pixel at (x, y).
uint32 pixel_at(BBitmap* bitmap, int32 x, int32 y);
