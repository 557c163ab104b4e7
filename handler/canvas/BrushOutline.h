#pragma once

#include <Point.h>
#include <Rect.h>

class BBitmap;

// The outline of a rubber tool's brush that the canvas draws over its image:
// a circle of the brush's radius around the pointer, kept in image
// coordinates and drawn through the canvas's mapping from image to host view
// coordinates (host = image · scale + offset), so that it stays right
// however the canvas scrolls or zooms its view. A dark ring with a light one
// inside shows on any picture.
//
// Plain data; the canvas uses it with its window locked.
class BrushOutline
{
public:
    // Centre in image coordinates, radius in image pixels; a radius below 1
    // hides the outline.
    void Show(BPoint centre, float radius);
    void Hide() { m_radius = 0; }
    bool IsShown() const { return m_radius >= 1; }
    BPoint Centre() const { return m_centre; }
    float Radius() const { return m_radius; }

    // The host view rectangle the outline covers (invalid when hidden).
    BRect Frame(float scale, BPoint offset) const;
    // Draws the rings into target (a B_RGB32 bitmap in host view
    // coordinates) inside update.
    void Draw(BBitmap* target, BRect update, float scale, BPoint offset) const;

private:
    BPoint m_centre;
    float m_radius = 0;
};
