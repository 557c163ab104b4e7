#pragma once

// The Qt side of BFont, for the painter in this folder.

#include <QFont>
#include <QTransform>

#include "FontEngine.h"

namespace BPrivate {

// The QFont that draws the BFont: the resolved family and style, a whole
// pixel size, underline and strikeout from the face, antialiasing from the
// flags. Rotation and shear are not in the QFont: the drawing code applies
// qfont_transform() about the pen position. Needs ensure_font_engine() to
// have answered true.
QFont qfont_for(const BFont& font);

// Rotation (degrees, counter-clockwise on screen) and shear (degrees, 90
// upright, smaller leans the tops of the glyphs to the right) as a transform
// about the origin, in Qt's y-down coordinates.
QTransform qfont_transform(const BFont& font);

// The BFont's size over the QFont's whole pixel size; 1 for whole sizes.
// Metrics of qfont_for()'s font are multiplied by it.
qreal qfont_scale(const BFont& font);

} // namespace BPrivate
