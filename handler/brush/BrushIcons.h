#pragma once

class BBitmap;

// The icons the brush editor shows: 16 x 16 ones in its mode menu and
// 32 x 32 ones in the palette, all B_RGB32 (the fourth byte as alpha, so a
// palette's transparent index stays transparent). The document handler fills
// them from its resources (freehandbitmap ... savebitmap32) and owns them;
// the brush editor only borrows them. A null icon is not drawn.
struct BrushIcons
{
    BBitmap* freehand = nullptr;
    BBitmap* linear = nullptr;
    BBitmap* sine = nullptr;
    BBitmap* exponential = nullptr;

    BBitmap* freehand32 = nullptr;
    BBitmap* linear32 = nullptr;
    BBitmap* sine32 = nullptr;
    BBitmap* exponential32 = nullptr;
    BBitmap* smooth32 = nullptr;
    BBitmap* load32 = nullptr;
    BBitmap* save32 = nullptr;
};
