/*
 * Shapes an elliptic clay slab that carries a group of borrowed drawers, and keeps that group
 * together when it moves, hides or shows. SetOutline and SetSeat only store geometry, in host
 * coordinates; PressOutSetter turns it into clay heights and into the alpha of the backing bitmap,
 * so it has to run after them. OutlineRadius serves both of those passes, which keeps the raised
 * shape and the visible one on the same ellipse. MoveTo shifts the stored geometry as well, so
 * that a later PressOutSetter still agrees with the frame.
 */
#include "light/LightAndMagicIlluminationSetter.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <clay/QxDDClayKnob.h>
#include <pixels/CoverageTables.h>
#include <pixels/FastMath.h>
#include <widgets/QxDDString.h>

#include "light/LightAndMagicColorSetter.h"
#include "light/LightAndMagicIlluminationProbe.h"

namespace {

const int32 kSetterFlags =
    QX_WANTS_MOUSE_DOWN | QX_HAS_HELP_TEXT | QX_USE_BACKING_BITMAP | QX_WILL_DRAW;

} // namespace

// A negative seatCount gives no seats instead of wrapping to a huge size_t. A seat that SetSeat
// never filled in still takes part in PressOutSetter, as a point of radius 0.
LightAndMagicIlluminationSetter::LightAndMagicIlluminationSetter(BRect frame, const char* name,
                                                                 int32 seatCount)
    : QxDDClay(frame, name, kSetterFlags), m_seat_centres((size_t)std::max<int32>(seatCount, 0)),
      m_seat_radii((size_t)std::max<int32>(seatCount, 0), 0.0f)
{
}

LightAndMagicIlluminationSetter::~LightAndMagicIlluminationSetter()
{
    DeleteTickers();
}

void LightAndMagicIlluminationSetter::MouseDown(BPoint, int32, int32, int32) {}

// Both semi-axes must be above zero, since OutlineRadius divides by a sum weighted with their
// squares.
void LightAndMagicIlluminationSetter::SetOutline(BPoint centre, float a, float b)
{
    m_centre = centre;
    m_a = a;
    m_b = b;
}

void LightAndMagicIlluminationSetter::SetSeat(int32 index, BPoint centre, float radius)
{
    // An index out of range is dropped silently, so a seat beyond seatCount simply never appears.
    if (index < 0 || index >= SeatCount())
        return;
    m_seat_centres[index] = centre;
    m_seat_radii[index] = radius;
}

void LightAndMagicIlluminationSetter::SetChildren(
    LightAndMagicIlluminationProbe* probe, QxDDString* info, QxDDClayKnob* kd, QxDDClayKnob* ka,
    QxDDClayKnob* ks, QxDDClayKnob* exponent, QxDDClayKnob* hardness, QxDDClayKnob* shadow,
    QxDDClayKnob* red, QxDDClayKnob* green, QxDDClayKnob* blue, LightAndMagicColorSetter* colors)
{
    m_probe = probe;
    m_info = info;
    m_kd = kd;
    m_ka = ka;
    m_ks = ks;
    m_exponent = exponent;
    m_hardness = hardness;
    m_shadow = shadow;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_colors = colors;
}

std::vector<QxDirectDrawer*> LightAndMagicIlluminationSetter::children() const
{
    std::vector<QxDirectDrawer*> all;
    // Pointers not yet set are left out, so moving, hiding and showing also work before
    // SetChildren, on the panel alone.
    for (QxDirectDrawer* child :
         {(QxDirectDrawer*)m_probe, (QxDirectDrawer*)m_info, (QxDirectDrawer*)m_kd,
          (QxDirectDrawer*)m_ka, (QxDirectDrawer*)m_ks, (QxDirectDrawer*)m_exponent,
          (QxDirectDrawer*)m_hardness, (QxDirectDrawer*)m_shadow, (QxDirectDrawer*)m_red,
          (QxDirectDrawer*)m_green, (QxDirectDrawer*)m_blue, (QxDirectDrawer*)m_colors})
        if (child != nullptr)
            all.push_back(child);
    return all;
}

void LightAndMagicIlluminationSetter::MoveTo(BPoint where, bool invalidate)
{
    // Has to be taken before the base class moves the frame, or it would no longer be the distance
    // moved.
    BPoint offset = where - Frame().LeftTop();
    QxDDClay::MoveTo(where, invalidate);
    m_centre += offset;
    for (BPoint& centre : m_seat_centres)
        centre += offset;
    for (QxDirectDrawer* child : children()) {
        // The string places itself about its position whenever its text
        // changes: move the position, not only the frame.
        if (child == m_info)
            m_info->SetPosition(m_info->Position() + offset);
        else
            child->MoveTo(child->Frame().LeftTop() + offset, invalidate);
    }
}

void LightAndMagicIlluminationSetter::Hide()
{
    QxDDClay::Hide();
    for (QxDirectDrawer* child : children())
        child->Hide();
}

void LightAndMagicIlluminationSetter::Show()
{
    QxDDClay::Show();
    // Every child is shown, even one that was hidden on its own before.
    for (QxDirectDrawer* child : children())
        child->Show();
}

void LightAndMagicIlluminationSetter::WindowResized(float dw, float)
{
    if (dw == 0)
        return;
    BRect frame = Frame();
    // If the window grows by 40, the panel moves 40 to the right; a change of height alone leaves
    // it where it is.
    MoveTo(BPoint(frame.left + dw, frame.top), true);
}

float LightAndMagicIlluminationSetter::OutlineRadius(float dx, float dy) const
{
    float p2 = dx * dx + dy * dy;
    // The centre has no direction and the quotient below would be 0 / 0, so a fixed radius is
    // returned close to it.
    if (p2 <= 0.01f * 0.01f)
        return 3;
    const float* roots = FM_GET_ROOT_TABLE();
    float a2 = m_a * m_a, b2 = m_b * m_b;
    // Solves the ellipse equation along the ray. With a = 79, b = 69 and (dx, dy) = (10, 0) this
    // is the root of 100 * 6241 * 4761 / (100 * 4761) = 6241, which is 79.
    return tsqrt(roots, p2 * a2 * b2 / (dx * dx * b2 + dy * dy * a2));
}

void LightAndMagicIlluminationSetter::PressOutSetter(float height)
{
    const float* roots = FM_GET_ROOT_TABLE();
    BRect frame = Frame();
    BRect clay = ClayBounds();
    int32 width = ClayIntegerWidth();
    int32 rows = ClayIntegerHeight();
    float* cell = GetClay();
    const int32 seats = SeatCount();
    for (int32 j = 0; j < rows; j++) {
        float y = clay.top + (float)j;
        // The clay is walked as one run of width * rows cells. cell advances in the loop header,
        // so that the continue below steps it too.
        for (int32 i = 0; i < width; i++, cell++) {
            float x = clay.left + (float)i;
            float dx = x - m_centre.x, dy = y - m_centre.y;
            float p = tsqrt(roots, dx * dx + dy * dy);
            float rho = OutlineRadius(dx, dy);
            if (p > rho)
                continue;
            // The distance to the nearest edge: the outline along the ray
            // from the centre, or a seat's rim.
            float e = rho - p;
            bool inSeat = false;
            for (int32 s = 0; s < seats; s++) {
                float sx = x - m_seat_centres[s].x, sy = y - m_seat_centres[s].y;
                float r = m_seat_radii[s];
                float d2 = sx * sx + sy * sy;
                if (d2 <= r * r) {
                    inSeat = true;
                    break;
                }
                e = std::min(e, tsqrt(roots, d2) - r);
            }
            // Cells in a seat or beyond the outline are not written and keep the height they had.
            // Elsewhere a height of 3 at distance 4 from the nearest edge gives 3 * 2 = 6. The max
            // keeps a distance that rounding has pushed below zero out of the root.
            if (!inSeat)
                *cell = height * tsqrt(roots, std::max(e, 0.0f));
        }
    }

    // The outline's coverage, anti-aliased by the half-plane table, raises
    // the backing bitmap's alpha; the seats stay opaque (the probe and the
    // knobs are drawn over them).
    BBitmap* backing = BackingBitmap();
    prepare_gupta_sproull_tables();
    const int32* table = get_gupta_sproull_table_halfplane();
    if (backing != nullptr && table != nullptr) {
        // Turns a distance of 0 to 1 pixel into a table index: 0.5 gives 127. The clamp keeps the
        // index inside the table.
        auto coverage = [&](float fraction) {
            return table[std::clamp((int32)(fraction * 255), (int32)0, kHalfPlaneTableSize - 1)];
        };
        int32 left = (int32)frame.left, top = (int32)frame.top;
        int32 right = (int32)frame.right, bottom = (int32)frame.bottom;
        BRect bounds = backing->Bounds();
        for (int32 y = top; y <= bottom; y++) {
            int32 row = y - top;
            if (row > (int32)bounds.bottom)
                break;
            uint32* pixels = (uint32*)((uint8*)backing->Bits() + row * backing->BytesPerRow());
            for (int32 x = left; x <= right && x - left <= (int32)bounds.right; x++) {
                // x and y stay in host coordinates to match m_centre; only the bitmap access
                // subtracts left and top.
                float dx = (float)x - m_centre.x, dy = (float)y - m_centre.y;
                float o = tsqrt(roots, dx * dx + dy * dy);
                float d = OutlineRadius(dx, dy);
                int32 c;
                // The edge is blended over one pixel on either side of the outline. For d = 50, o
                // = 49 gives 255 and o = 51 gives 0, while 49.5 gives 255 - table[127] and 50.5
                // gives table[127].
                if (o <= d - 1)
                    c = 255;
                else if (o <= d)
                    c = 255 - coverage(d - o);
                else if (o < d + 1)
                    c = coverage(o - d);
                else
                    c = 0;
                uint32& pixel = pixels[x - left];
                uint32 alpha = std::max<uint32>(pixel >> 24, (uint32)std::clamp(c, 0, 255));
                pixel = (pixel & 0x00FFFFFFu) | alpha << 24;
            }
        }
    }
    Render(Frame());
    Invalidate();
}
