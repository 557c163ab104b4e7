// The illumination editor without a window: the drawers and their places,
// the knob styles, the panel's relief and outline, the probe's layer cycle
// with the knobs it enables, its crater, Apply and the refresh from the
// matter, and the panel taking its children along.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Matter.h>
#include <clay/QxDDClayKnob.h>
#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>
#include <widgets/QxDDString.h>

#include "LightEditorTestSupport.h"
#include "document/TovoDocument.h"
#include "light/LightAndMagicColorSetter.h"
#include "light/LightAndMagicIlluminationProbe.h"
#include "light/LightAndMagicIlluminationSetter.h"
#include "light/LightEditorSetup.h"

namespace {

// The editor's origin S in host coordinates. The positions expected below are absolute and hold
// for this S: the probe's centre (250, 180) is S + (50, 50), so a different S needs different
// tables.
const BPoint kS(200, 130);

// An invalid frame leaves the drawer's frame unchecked. A null help text is a demand of its own:
// the drawer must return null, not an empty string.
struct Place
{
    const char* name;
    BRect frame;
    const char* help;
    int32 flags;
};

const int32 kKnob = QX_USE_BACKING_BITMAP | QX_WANTS_MOUSE_DOWN | QX_WILL_DRAW |
                    QX_KEEP_BACKING_CONTENTS | QX_HAS_HELP_TEXT;
// The colour knobs go without the mouse-down flag. The color setter, whose frame is the box around
// the three of them, carries it instead.
const int32 kColorKnob = kKnob & ~QX_WANTS_MOUSE_DOWN;
const int32 kPanel = kKnob;

} // namespace

TEST(LightEditorTest, DrawersInOrderWithTheirPlacesAndHelp)
{
    LightEditorFixture f(kS);
    // Knob frames are the disk's box grown by one pixel: S + centre +- (r + 1).
    const Place places[] = {
        {"bitmapview", BRect(0, 0, 9, 9), nullptr, QX_WILL_DRAW | QX_USE_BACKING_BITMAP},
        {"illumination setter", BRect(200, 130, 359, 269), "Illumination parameter setter", kPanel},
        {"illumination probe", BRect(210, 140, 290, 220), "Illumination probe", kPanel},
        {"exponent knob", BRect(274, 204, 310, 240), "Specularity", kKnob},
        {"k_s knob", BRect(245, 222, 275, 252), "Specular reflection coefficient", kKnob},
        {"k_a knob", BRect(221, 219, 243, 241), "Ambient reflection coefficient", kKnob},
        {"k_d knob", BRect(209, 209, 225, 225), "Diffuse reflection coefficient", kKnob},
        {"blue knob", BRect(292, 175, 322, 205), "Blue intensities", kColorKnob},
        {"green knob", BRect(289, 151, 311, 173), "Green intensities", kColorKnob},
        {"red knob", BRect(279, 139, 295, 155), "Red intensities", kColorKnob},
        {"color setter", BRect(279, 139, 322, 205), nullptr, QX_WANTS_MOUSE_DOWN},
        {"hardness knob", BRect(329, 184, 351, 206), "Size of the penumbra", kKnob},
        {"shadow_intensity knob", BRect(314, 205, 344, 235), "Relative intensity of the umbra",
         kKnob},
        {"info_str", BRect(), nullptr, QX_WILL_DRAW},
    };
    ASSERT_EQ(f.host->CountDirectDrawers(), (int32)(sizeof places / sizeof places[0]));
    for (int32 i = 0; i < f.host->CountDirectDrawers(); i++) {
        QxDirectDrawer* d = f.host->DirectDrawerAt(i);
        const Place& p = places[i];
        EXPECT_STREQ(d->Name(), p.name);
        if (p.frame.IsValid()) {
            EXPECT_EQ(d->Frame(), p.frame) << p.name;
        }
        if (p.help != nullptr) {
            // The name on the first line, then what the control does.
            ASSERT_NE(d->HelpText(), nullptr) << p.name;
            std::string help = d->HelpText();
            size_t lineEnd = help.find('\n');
            EXPECT_EQ(help.substr(0, lineEnd), p.help) << p.name;
            EXPECT_NE(lineEnd, std::string::npos) << p.name;
            EXPECT_GT(help.size(), lineEnd + 10) << p.name;
        } else {
            EXPECT_EQ(d->HelpText(), nullptr) << p.name;
        }
        EXPECT_EQ(d->Flags(), p.flags) << p.name;
    }
    EXPECT_EQ(f.info->Position(), BPoint(200, 136));
    EXPECT_STREQ(f.info->Text(), "");

    // The panel's outline and its ten seats: probe, exponent, k_s, blue, k_a,
    // green, k_d, red, hardness, shadow_intensity.
    EXPECT_EQ(f.setter->OutlineCentre(), BPoint(280, 200));
    const float radii[] = {39, 17, 14, 14, 10, 10, 7, 7, 10, 14};
    const BPoint centres[] = {{250, 180}, {292, 222}, {260, 237}, {307, 190}, {232, 230},
                              {300, 162}, {217, 217}, {287, 147}, {340, 195}, {329, 220}};
    ASSERT_EQ(f.setter->SeatCount(), 10);
    for (int32 i = 0; i < 10; i++) {
        EXPECT_EQ(f.setter->SeatCentre(i), centres[i]) << i;
        EXPECT_EQ(f.setter->SeatRadius(i), radii[i]) << i;
    }
    EXPECT_EQ(f.probe->Centre(), BPoint(250, 180));
    EXPECT_EQ(f.probe->Radius(), 39);

    // Colours and layers: the panel shades only, the probe starts with both.
    QxColor panel = f.setter->Color();
    EXPECT_EQ(panel.red, 200);
    EXPECT_EQ(panel.green, 180);
    EXPECT_EQ(panel.blue, 160);
    EXPECT_EQ(f.setter->LayerState(), 4u);
    EXPECT_EQ(f.probe->Color().red, 180);
    EXPECT_EQ(f.probe->LayerState(), 6u);
    illumination_t il;
    material_t m;
    f.probe->Illumination(&il, &m);
    EXPECT_NEAR(il.light_x, 0.57735f, 1e-5f);
    EXPECT_NEAR(il.light_z, -0.57735f, 1e-5f);
    EXPECT_FLOAT_EQ(il.I_p_g, 0.8f);
    EXPECT_FLOAT_EQ(il.I_a_b, 0.4f);
    EXPECT_FLOAT_EQ(il.hardness, 0.8f);
    EXPECT_FLOAT_EQ(il.shadow_intensity, 0.8f);
    EXPECT_FLOAT_EQ(m.k_a, 1);
    EXPECT_FLOAT_EQ(m.k_d, 1);
}

TEST(LightEditorTest, InfoStringUsesTheBoldTitleFont)
{
    LightEditorFixture f(kS);
    f.info->SetText("0.603");
    // Bold, 12 pixels: the text is taller than 9 and fits in about 20 rows.
    BRect frame = f.info->Frame();
    // The text hangs from the position it had while empty. The height is only bracketed, because
    // exact metrics depend on the installed font.
    EXPECT_EQ(frame.LeftTop(), BPoint(200, 136));
    EXPECT_GT(frame.Height(), 9);
    EXPECT_LT(frame.Height(), 22);
}

// The limits are floats for both kinds of value. A case with isInt set casts them to int32 before
// comparing, so its limits have to be whole numbers.
struct StyleCase
{
    BPoint direction;
    bool isInt;
    float lower, upper, sensitivity;
};

TEST(LightEditorTest, KnobStylesCarryLightingColoursDirectionAndLimits)
{
    // The directions are the offsets from the probe's centre (250, 180) to the knob's centre:
    // exponent at (292, 222) gives (42, 42), k_d at (217, 217) gives (-33, 37), hardness at (340,
    // 195) gives (90, 15).
    const StyleCase cases[] = {
        {BPoint(42, 42), true, 1, 250, 0.25f},  // exponent
        {BPoint(-33, 37), false, 0, 1, 0.005f}, // k_d
        {BPoint(90, 15), false, 0, 20, 0.005f}, // hardness
    };
    for (const StyleCase& c : cases) {
        BMessage style =
            light_editor_knob_style(QxColor{10, 20, 30, 255}, QxColor{40, 50, 60, 255}, c.direction,
                                    c.sensitivity, c.isInt, c.lower, c.upper);
        // The style holds a unit vector, not the offset passed in: (42, 42) has the length 59.4
        // and is stored as (0.7071, 0.7071).
        float length = std::hypot(c.direction.x, c.direction.y);
        EXPECT_FLOAT_EQ(style.GetFloat("u_x", 0), c.direction.x / length);
        EXPECT_FLOAT_EQ(style.GetFloat("u_y", 0), c.direction.y / length);
        EXPECT_FLOAT_EQ(style.GetFloat("sensitivity", 0), c.sensitivity);
        // The style has limits of its own value type, and an upper limit of the other type is an
        // error. The fallback -1 lies below the tested ranges, so a missing lower limit cannot
        // pass for a limit of 0.
        if (c.isInt) {
            EXPECT_EQ(style.GetInt32("value_type", -1), 1);
            EXPECT_EQ(style.GetInt32("i_lower_limit", -1), (int32)c.lower);
            EXPECT_EQ(style.GetInt32("i_upper_limit", -1), (int32)c.upper);
            EXPECT_FALSE(style.HasFloat("f_upper_limit"));
        } else {
            EXPECT_EQ(style.GetInt32("value_type", -1), 0);
            EXPECT_FLOAT_EQ(style.GetFloat("f_lower_limit", -1), c.lower);
            EXPECT_FLOAT_EQ(style.GetFloat("f_upper_limit", -1), c.upper);
            EXPECT_FALSE(style.HasInt32("i_upper_limit"));
        }
        // The lighting is stored three times: without a prefix, for the enabled and for the
        // disabled knob. The copy without a prefix has to agree with the enabled one; the disabled
        // one has a weaker point light, 0.6 instead of 0.8, and the second colour passed in.
        for (const char* prefix : {"", "enabled_", "disabled_"}) {
            std::string p = prefix;
            EXPECT_NEAR(style.GetFloat((p + "light_x").c_str(), 0), 0.57735f, 1e-6f);
            EXPECT_NEAR(style.GetFloat((p + "light_z").c_str(), 0), -0.57735f, 1e-6f);
            float point = p == "disabled_" ? 0.6f : 0.8f;
            EXPECT_FLOAT_EQ(style.GetFloat((p + "I_p_r").c_str(), 0), point) << prefix;
            EXPECT_FLOAT_EQ(style.GetFloat((p + "I_a_g").c_str(), 0), 0.4f) << prefix;
            EXPECT_FLOAT_EQ(style.GetFloat((p + "hardness").c_str(), 0), 0.8f) << prefix;
            EXPECT_FLOAT_EQ(style.GetFloat((p + "shadow_intensity").c_str(), 0), 0.8f);
            EXPECT_FLOAT_EQ(style.GetFloat((p + "k_a").c_str(), 0), 1);
            EXPECT_FLOAT_EQ(style.GetFloat((p + "k_d").c_str(), 0), 1);
            EXPECT_FLOAT_EQ(style.GetFloat((p + "k_s").c_str(), 0), 0.5f);
            int32 red = p == "disabled_" ? 40 : 10;
            EXPECT_EQ(style.GetInt32((p + "red").c_str(), -1), red) << prefix;
        }
        EXPECT_EQ(style.GetInt32("layer_state", -1), 4);
        // The fallback is true, so a style that lacks the field fails here as well.
        EXPECT_FALSE(style.GetBool("specular_filtering", true));
    }
}

// The relief against a plain computation in doubles: 3 sqrt(e), e the
// distance to the nearest edge (outline along the ray from the centre, or a
// seat's rim); flat in the seats and outside. Near an edge the table roots'
// error grows, so only points at least 2 inside are compared.
TEST(LightEditorTest, PanelRisesFromItsOutlineAndSeats)
{
    LightEditorFixture f(kS);
    const LightAndMagicIlluminationSetter& s = *f.setter;
    float* clay = f.setter->GetClay();
    int32 width = f.setter->ClayIntegerWidth();
    BRect bounds = f.setter->ClayBounds();
    int32 compared = 0, seats = 0, outside = 0;
    for (int32 j = 0; j < f.setter->ClayIntegerHeight(); j++) {
        for (int32 i = 0; i < width; i++) {
            // Clay sample (i, j) lies at the left-top of the clay bounds plus (i, j), in host
            // coordinates, so it can be compared with the outline's and the seats' centres
            // directly.
            double x = bounds.left + i, y = bounds.top + j;
            double dx = x - 280, dy = y - 200;
            double p = std::hypot(dx, dy);
            // Distance from the centre to the ellipse with half-axes 79 and 69 along the ray
            // through the sample: the offset (79, 0) gives 79 and (0, 69) gives 69. At the centre
            // itself this is 0 / 0, a NaN that fails the next comparison; that point is 36.06 from
            // the probe's centre, thus inside its seat, and is checked as flat there.
            double rho = p * 79 * 69 / std::sqrt(dx * dx * 69 * 69 + dy * dy * 79 * 79);
            float height = clay[j * width + i];
            // Half a pixel of slack: a sample just beyond the outline is not yet held to be flat.
            // Its e is negative, so the height check below passes over it too.
            if (p > rho + 0.5) {
                ASSERT_EQ(height, 0) << x << ", " << y;
                outside++;
                continue;
            }
            double e = rho - p;
            bool inSeat = false;
            for (int32 k = 0; k < 10; k++) {
                double d = std::hypot(x - s.SeatCentre(k).x, y - s.SeatCentre(k).y);
                if (d < s.SeatRadius(k) - 0.5)
                    inSeat = true;
                // Keeps the distance to the nearest edge. A sample 10 inside the outline and 4
                // from a seat's rim ends with e = 4, so its height should be 3 * 2 = 6.
                e = std::min(e, d - s.SeatRadius(k));
            }
            if (inSeat) {
                ASSERT_EQ(height, 0) << x << ", " << y;
                seats++;
            } else if (e > 2) {
                ASSERT_NEAR(height, 3 * std::sqrt(e), 0.1) << x << ", " << y;
                compared++;
            }
        }
    }
    // These floors keep the test from passing with a branch that was hardly reached. For scale,
    // the squared radii of the ten seats add up to 2796, which makes about 8784 square pixels.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(seats, 5000);
    EXPECT_GT(outside, 2000);
}

struct AlphaCase
{
    BPoint pixel; // host coordinates
    uint8 alpha;
};

// Coverage of the elliptic outline: 127 on it (255 - the half-plane table's
// 128), 0 a pixel beyond it, 255 inside (seats included).
TEST(LightEditorTest, PanelIsVisibleOnlyInsideItsOutline)
{
    LightEditorFixture f(kS);
    // The first three pixels are the outline's top, left and right ends: 200 - 69 = 131, 280 - 79
    // = 201 and 280 + 79 = 359. The next two lie one pixel further out, and (200, 130) is the
    // corner of the frame.
    const AlphaCase cases[] = {
        {BPoint(280, 131), 127}, {BPoint(201, 200), 127}, {BPoint(359, 200), 127},
        {BPoint(280, 130), 0},   {BPoint(200, 200), 0},   {BPoint(200, 130), 0},
        {BPoint(280, 135), 255}, {BPoint(280, 200), 255}, {BPoint(250, 180), 255},
        {BPoint(340, 195), 255},
    };
    for (const AlphaCase& c : cases) {
        // The backing bitmap starts at the panel's left-top, so the host pixel (280, 131) is read
        // at (80, 1).
        QxColor pixel =
            QxBitmapView::PixelColor(f.setter->BackingBitmap(), c.pixel - BPoint(200, 130));
        EXPECT_EQ(pixel.alpha, c.alpha) << c.pixel.x << ", " << c.pixel.y;
        // The hit test follows the coverage: a half covered pixel on the outline counts as over
        // the panel, a corner of its frame does not.
        EXPECT_EQ(f.setter->IsPointOver(c.pixel), c.alpha != 0);
    }
}

// Bit 2 of the state stands for shadows and goes with the shadow knobs, bit 4 for shading and goes
// with the surface knobs; 6 shows both.
struct LayerStep
{
    uint32 state;
    bool surfaceKnobs;
    bool shadowKnobs;
};

// Three clicks go 6 -> 2 -> 4 -> 6: back to the start, with the knobs of the
// layers shown enabled at each step, and the matter following each time.
TEST(LightEditorTest, ProbeClicksCycleTheLayers)
{
    LightEditorFixture f(kS);
    Matter* matter = f.document->GetMatter();
    // The probe switches the clay's layers; the rubber stays on.
    EXPECT_EQ(matter->LayerState(), 6u | MATTER_LAYER_RUBBER);
    const char* surface[] = {"exponent knob", "k_s knob",   "k_a knob", "k_d knob",
                             "red knob",      "green knob", "blue knob"};
    const char* shadow[] = {"hardness knob", "shadow_intensity knob"};
    const LayerStep steps[] = {{2, false, true}, {4, true, false}, {6, true, true}};
    for (const LayerStep& step : steps) {
        f.Compose();
        int32 paints = f.canvas->Paints();
        f.probe->MouseDown(f.probe->Centre(), B_PRIMARY_MOUSE_BUTTON, 1, 0);
        EXPECT_EQ(f.probe->LayerState(), step.state);
        EXPECT_EQ(matter->LayerState(), step.state | MATTER_LAYER_RUBBER);
        for (const char* name : surface)
            EXPECT_EQ(f.Knob(name)->KnobState(), step.surfaceKnobs ? 1 : 0) << name;
        for (const char* name : shadow)
            EXPECT_EQ(f.Knob(name)->KnobState(), step.shadowKnobs ? 1 : 0) << name;
        EXPECT_EQ(f.colors->IsEnabled(), step.surfaceKnobs);
        // The canvas is invalidated after the image was rendered again.
        f.Compose();
        EXPECT_EQ(f.canvas->Paints(), paints + 1) << step.state;
    }
    // Other buttons do not cycle.
    f.probe->MouseDown(f.probe->Centre(), B_SECONDARY_MOUSE_BUTTON, 1, 0);
    EXPECT_EQ(f.probe->LayerState(), 6u);
}

// Shadows only: the crater left in the hemisphere; shading only: the whole
// hemisphere (0.9 times the root of r^2 - d^2 at the crater's centre).
TEST(LightEditorTest, CraterOnlyWhenShadowsAreShown)
{
    LightEditorFixture f(kS);
    // Reads the clay sample at a host point by truncating the offset from the clay bounds. The
    // index is not checked, so the point has to lie inside them.
    auto height_at = [&](BPoint p) {
        BRect bounds = f.probe->ClayBounds();
        int32 i = (int32)(p.x - bounds.left), j = (int32)(p.y - bounds.top);
        return f.probe->GetClay()[j * f.probe->ClayIntegerWidth() + i];
    };
    // The clay point nearest the crater centre (262, 192): (261.5, 191.5).
    BPoint crater(261.5f, 191.5f);
    f.probe->ChangeLayerState(4);
    // The point is 11.5 from the probe's centre on both axes: 1521 - 264.5 = 1256.5, its root is
    // 35.45, and 0.9 times that is 31.9.
    EXPECT_NEAR(height_at(crater), 0.9f * std::sqrt(39.0f * 39 - 11.5f * 11.5f * 2), 0.2f);
    f.probe->ChangeLayerState(2);
    EXPECT_EQ(height_at(crater), 0);
    // A negative state redraws what is shown and applies nothing.
    Matter* matter = f.document->GetMatter();
    // Sets the matter apart from the probe's 2, so that an unwanted apply would show as a change
    // from 0.
    matter->SetLayerState(0);
    f.probe->ChangeLayerState(-1);
    EXPECT_EQ(f.probe->LayerState(), 2u);
    EXPECT_EQ(height_at(crater), 0);
    EXPECT_EQ(matter->LayerState(), 0u);
}

TEST(LightEditorTest, ResetSinusoidCarvesAlongHalfACosine)
{
    // A probe without host or document is enough here, as the test works on its clay alone.
    LightAndMagicIlluminationProbe probe(BPoint(50, 50), 39, "probe");
    probe.ClearClay(probe.Frame());
    probe.PressOutHemisphere(BPoint(50, 50), 39, 0.9f);
    int32 count = probe.ClayIntegerWidth() * probe.ClayIntegerHeight();
    // A copy is needed because the carving scales the heights in place; it serves as the baseline
    // and for restoring the hemisphere later.
    std::vector<float> before(probe.GetClay(), probe.GetClay() + count);
    const BPoint c(62, 62);
    // The outer radius a is 0.9 * 39 and the inner radius b is 0.4 * 39. Beyond a the clay stays
    // as it was, up to b it becomes flat, and in between it is lowered.
    const float a = 35.1f, b = 15.6f;
    probe.ResetSinusoid(c, a, b, 1);
    const float* roots = FM_GET_ROOT_TABLE();
    BRect bounds = probe.ClayBounds();
    int32 width = probe.ClayIntegerWidth();
    int32 kept = 0, zeroed = 0, lowered = 0;
    for (int32 k = 0; k < count; k++) {
        float dx = bounds.left + (float)(k % width) - c.x;
        float dy = bounds.top + (float)(k / width) - c.y;
        // Takes the root from the FastMath table instead of std::sqrt. The outer and inner zones
        // are compared exactly, and a root that differs slightly could put a sample at a border
        // into the wrong zone.
        float d = tsqrt(roots, dx * dx + dy * dy);
        float now = probe.GetClay()[k];
        if (d > a) {
            ASSERT_EQ(now, before[k]);
            kept++;
        } else if (d <= b) {
            ASSERT_EQ(now, 0);
            zeroed++;
        } else {
            // The factor joins both zones without a step: at d = b it is (1 - cos 0) / 2 = 0,
            // halfway at d = 25.35 it is 0.5, and at d = a it reaches 1.
            float factor = (1 - std::cos(3.14159265f * (d - b) / (a - b))) / 2;
            ASSERT_NEAR(now, before[k] * factor, 1e-5f);
            lowered++;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(zeroed, 0);
    EXPECT_GT(lowered, 0);
    // h does not change the result.
    std::vector<float> once(probe.GetClay(), probe.GetClay() + count);
    // Starts again from the uncarved hemisphere; on the carved clay the factor would be applied a
    // second time and the results would differ.
    std::copy(before.begin(), before.end(), probe.GetClay());
    probe.ResetSinusoid(c, a, b, 7);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), probe.GetClay()));
}

// The matter takes the probe's layers, intensities, shadow values and
// material; its light direction, which the canvas sets, stays.
TEST(LightEditorTest, ApplyGivesTheMatterTheProbesLightingButNotItsDirection)
{
    LightEditorFixture f(kS);
    Matter* matter = f.document->GetMatter();
    // A document shows a flat clay unlit: the picture gets a bump to light.
    matter->GetClay()[15 * 41 + 20] = 6;
    illumination_t light = {1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    matter->SetIllumination(&light, nullptr, false);
    matter->RenderClay(matter->ImageBounds());
    const uint32* output = matter->GetOutputImage();
    std::vector<uint32> before(output, output + 40 * 30);

    *f.probe->KD() = 0.25f;
    *f.probe->IPR() = 1.5f;
    *f.probe->IAG() = 0.1f;
    *f.probe->HAR() = 3;
    *f.probe->SHI() = 0.2f;
    *f.probe->EX() = 12;
    *f.probe->KS() = 0.05f;
    f.Compose();
    int32 paints = f.canvas->Paints();
    f.probe->Apply();

    illumination_t il;
    material_t m;
    matter->Illumination(&il, &m);
    EXPECT_NEAR(il.light_x, 0.70711f, 1e-5f);
    EXPECT_EQ(il.light_y, 0);
    EXPECT_NEAR(il.light_z, -0.70711f, 1e-5f);
    EXPECT_FLOAT_EQ(il.I_p_r, 1.5f);
    EXPECT_FLOAT_EQ(il.I_p_g, 0.8f);
    EXPECT_FLOAT_EQ(il.I_a_g, 0.1f);
    EXPECT_FLOAT_EQ(il.I_a_r, 0.4f);
    EXPECT_FLOAT_EQ(il.hardness, 3);
    EXPECT_FLOAT_EQ(il.shadow_intensity, 0.2f);
    EXPECT_FLOAT_EQ(m.k_d, 0.25f);
    EXPECT_FLOAT_EQ(m.k_a, 1);
    EXPECT_FLOAT_EQ(m.k_s, 0.05f);
    EXPECT_EQ(m.exponent, 12);
    EXPECT_EQ(matter->LayerState(), 6u | MATTER_LAYER_RUBBER);
    // Rendered again, and the canvas asked to show it.
    EXPECT_FALSE(std::equal(before.begin(), before.end(), matter->GetOutputImage()));
    f.Compose();
    EXPECT_EQ(f.canvas->Paints(), paints + 1);

    // Without a matter there is nothing to apply.
    TovoDocument empty(f.handler, nullptr);
    f.probe->SetDocument(&empty);
    f.Compose();
    f.probe->Apply();
    f.Compose();
    EXPECT_EQ(f.canvas->Paints(), paints + 1);
    f.probe->SetDocument(f.document);
}

// What the editor window does when the document changed: the probe shows
// the matter's clay layers and lighting, and keeps its own light direction.
TEST(LightEditorTest, ProbeFollowsTheMattersLighting)
{
    LightEditorFixture f(kS);
    Matter* matter = f.document->GetMatter();
    // Bit 1 is not among the layers the probe shows: from 1 | 4 it takes over just the 4.
    matter->SetLayerState(1 | 4);
    // The direction (0, 1, -1) has no x component, so the 0.57735 expected for light_x at the end
    // can only come from the probe's own light.
    illumination_t light = {0, 1, -1, 1.2f, 0.3f, 0.7f, 0.1f, 0.2f, 0.3f, 5, 0.5f};
    material_t material = {0.5f, 0.75f, 0.1f, 20};
    matter->SetIllumination(&light, &material, false);
    f.probe->RefreshFromMatter(matter);
    EXPECT_EQ(f.probe->LayerState(), 4u);
    EXPECT_FLOAT_EQ(*f.probe->IPR(), 1.2f);
    EXPECT_FLOAT_EQ(*f.probe->IAB(), 0.3f);
    EXPECT_FLOAT_EQ(*f.probe->HAR(), 5);
    EXPECT_FLOAT_EQ(*f.probe->SHI(), 0.5f);
    EXPECT_FLOAT_EQ(*f.probe->KA(), 0.5f);
    EXPECT_FLOAT_EQ(*f.probe->KD(), 0.75f);
    EXPECT_FLOAT_EQ(*f.probe->KS(), 0.1f);
    EXPECT_EQ(*f.probe->EX(), 20);
    illumination_t il;
    f.probe->Illumination(&il, nullptr);
    EXPECT_NEAR(il.light_x, 0.57735f, 1e-5f);
    EXPECT_NEAR(il.light_y, 0.57735f, 1e-5f);
}

// The knobs' messages: 0 and 2 re-render the probe from its records (the
// diffuse coefficients scale with k_d), 1 and 3 apply.
TEST(LightEditorTest, KnobMessagesRenderTheProbeOrApply)
{
    LightEditorFixture f(kS);
    int32 pixels = f.probe->ImageIntegerWidth() * f.probe->ImageIntegerHeight();
    // Message 0 makes the probe compute its coefficients anew, so the old ones have to be copied
    // first.
    std::vector<float> before(f.probe->DiffuseCoefficients(),
                              f.probe->DiffuseCoefficients() + pixels);
    *f.probe->KD() = 0.5f;
    BMessage changed(0);
    f.probe->MessageArrived(&changed);
    int32 lit = 0;
    for (int32 i = 0; i < pixels; i++) {
        // The probe starts with k_d = 1, so halving it halves the coefficients: 0.8 becomes 0.4,
        // and an unlit pixel stays at 0.
        ASSERT_NEAR(f.probe->DiffuseCoefficients()[i], before[i] * 0.5f, 1e-5f);
        lit += before[i] > 0;
    }
    // Without enough lit pixels the loop above would compare little more than zeros.
    EXPECT_GT(lit, 1000);
    material_t m;
    // Message 0 stops at the probe: the matter still has the old k_d although the probe's record
    // is already 0.5.
    f.document->GetMatter()->Illumination(nullptr, &m);
    EXPECT_FLOAT_EQ(m.k_d, 1);

    *f.probe->EX() = 3;
    BMessage exponent(2);
    f.probe->MessageArrived(&exponent);
    // The factor is 1 / 2047, which maps index 1024 to 0.50024; with the exponent 3 the entry is
    // about 0.1252.
    EXPECT_FLOAT_EQ(f.probe->SpecularTable()[1024], std::pow(1024 * 0.0004885198f, 3.0f));
    BMessage ended(3);
    f.probe->MessageArrived(&ended);
    // Message 3 hands over the probe's records together, so the k_d changed before message 0
    // arrives along with the exponent.
    f.document->GetMatter()->Illumination(nullptr, &m);
    EXPECT_FLOAT_EQ(m.k_d, 0.5f);
    EXPECT_EQ(m.exponent, 3);
}

// The panel takes its children along when it moves, hides and shows, and
// keeps its distance from the window's right edge.
TEST(LightEditorTest, PanelTakesItsChildrenAlong)
{
    LightEditorFixture f(kS);
    std::vector<BRect> frames;
    // Starts at 1 because drawer 0 is the canvas, which does not belong to the panel; the frame of
    // drawer i is therefore at index i - 1.
    for (int32 i = 1; i < f.host->CountDirectDrawers(); i++)
        frames.push_back(f.host->DirectDrawerAt(i)->Frame());
    f.setter->MoveTo(BPoint(210, 135), false);
    // The move adds (10, 5). Of the resize by (30, 12) only the width counts, as the panel keeps
    // to the right edge, so the total is (40, 5).
    f.setter->WindowResized(30, 12);
    for (int32 i = 1; i < f.host->CountDirectDrawers(); i++) {
        QxDirectDrawer* d = f.host->DirectDrawerAt(i);
        EXPECT_EQ(d->Frame(), frames[i - 1].OffsetByCopy(40, 5)) << d->Name();
    }
    EXPECT_EQ(f.info->Position(), BPoint(240, 141));
    EXPECT_EQ(f.setter->OutlineCentre(), BPoint(320, 205));
    // The seats have to move with the panel: seat 0 goes from (250, 180) to (290, 185) and still
    // matches the probe's centre.
    EXPECT_EQ(f.setter->SeatCentre(0), BPoint(290, 185));
    EXPECT_EQ(f.probe->Centre(), BPoint(290, 185));

    f.setter->Hide();
    for (int32 i = 1; i < f.host->CountDirectDrawers(); i++)
        EXPECT_TRUE(f.host->DirectDrawerAt(i)->IsHidden()) << f.host->DirectDrawerAt(i)->Name();
    // The canvas shares the host with the panel but is not its child, so hiding the panel leaves
    // it visible.
    EXPECT_FALSE(f.canvas->IsHidden());
    f.setter->Show();
    for (int32 i = 0; i < f.host->CountDirectDrawers(); i++)
        EXPECT_FALSE(f.host->DirectDrawerAt(i)->IsHidden()) << f.host->DirectDrawerAt(i)->Name();
}
