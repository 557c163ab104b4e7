#pragma once

// The Qt side of BFont, for the platform library's own drawing code.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <Font.h>

namespace BPrivate {

// True when a Qt application with a font engine exists. In a process
// without one it is made here, on demand, when the caller is the process's
// main thread (on the offscreen platform when there is no display); other
// threads get false until then. Thread-safe.
bool ensure_font_engine();

// The installed family and style a BFont stands for, after fallback.
struct ResolvedFont
{
    QString family;
    QString style;
    bool fixed = false;
};

// Cached per requested family and style; thread-safe. Without a font engine
// the request comes back unchanged.
ResolvedFont resolve_font(const char* family, const char* style);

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

// The installed families, sorted without regard to case; empty without a
// font engine. reread_font_families() answers whether the list changed and,
// unless checkOnly, takes the new list and forgets every resolution.
QStringList font_families();
bool reread_font_families(bool checkOnly);

} // namespace BPrivate
