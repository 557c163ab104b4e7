/*
 * Builds the lighting panel from a table of seats: the slab, the preview probe, the knobs around
 * it, the colour setter and the info string. The same Seat entry supplies a knob's hole in the
 * slab, its place, its name and the direction of its drag, so moving a seat moves them all. The
 * knobs get pointers obtained from the probe and edit the values there, which makes the probe the
 * centre that the other controls refer to. Drawers are created before anything that refers to
 * them, and the slab is pressed out only after its outline and seats are set.
 */
#include "light/LightEditorSetup.h"

#include <cmath>
#include <string>

#include <Font.h>
#include <clay/IlluminationMessages.h>
#include <clay/QxDDClayKnob.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDString.h>

#include "light/KnobCursor.h"
#include "light/LightAndMagicColorSetter.h"
#include "light/LightAndMagicIlluminationProbe.h"
#include "light/LightAndMagicIlluminationSetter.h"

namespace {

// 1 / sqrt(3), so that a vector with the components kUnit, kUnit and -kUnit has length 1.
const float kUnit = 0.57735f;

// The lighting the editor starts with; material fields of -1 keep the
// clay's own (k_s 0.5, exponent 50).
illumination_t start_illumination()
{
    // The values are matched to the fields of illumination_t by position, so they depend on the
    // order in which that struct declares them.
    return {kUnit, kUnit, -kUnit, 0.8f, 0.8f, 0.8f, 0.4f, 0.4f, 0.4f, 0.8f, 0.8f};
}

material_t start_material()
{
    return {1, 1, -1, -1};
}

// Places relative to the setter's left-top corner.
// Each seat with the name a drag shows before the value ("Diffuse: 0.800"),
// short enough for the tool panel, and the help the hover shows: its first
// line names the knob, the rest says what it does.
struct Seat
{
    const char* name;
    BPoint centre;
    float radius;
    // Null for the probe, which has no value to drag. add_knob builds a std::string from it, so a
    // seat passed there must have one.
    const char* dragName;
    const char* help;
};

// The centre is also the origin for from_probe: moving the probe's seat turns the drag direction
// of the knobs as well.
const Seat kProbeSeat = {"illumination probe", BPoint(50, 50), 39, nullptr,
                         "Illumination probe\n"
                         "Previews the light and the material.\n"
                         "Click: shading, shadows, or both."};
// The ranges quoted in the help texts are plain words. The limits in force are the ones
// SetupLightEditor passes to style, so a change to one needs the same change in the other.
const Seat kExponent = {"exponent knob", BPoint(92, 92), 17, "Specularity",
                        "Specularity\n"
                        "Exponent of the highlight, 1 to 250:\n"
                        "higher gives a smaller, sharper shine.\n"
                        "Drag the knob to change it."};
const Seat kSpecular = {"k_s knob", BPoint(60, 107), 14, "Specular",
                        "Specular reflection coefficient\n"
                        "How brightly the clay mirrors the light, 0 to 1.\n"
                        "Drag the knob to change it."};
const Seat kAmbient = {"k_a knob", BPoint(32, 100), 10, "Ambient",
                       "Ambient reflection coefficient\n"
                       "How much ambient light the clay gives back, 0 to 1.\n"
                       "Drag the knob to change it."};
const Seat kDiffuse = {"k_d knob", BPoint(17, 87), 7, "Diffuse",
                       "Diffuse reflection coefficient\n"
                       "How much of the light the clay scatters, 0 to 1.\n"
                       "Drag the knob to change it."};
const Seat kBlue = {"blue knob", BPoint(107, 60), 14, "Blue",
                    "Blue intensities\n"
                    "Drag: blue of the light, 0 to 2.\n"
                    "Shift + drag: blue of the ambient light.\n"
                    "Alt + drag: all three colours together."};
const Seat kGreen = {"green knob", BPoint(100, 32), 10, "Green",
                     "Green intensities\n"
                     "Drag: green of the light, 0 to 2.\n"
                     "Shift + drag: green of the ambient light.\n"
                     "Alt + drag: all three colours together."};
const Seat kRed = {"red knob", BPoint(87, 17), 7, "Red",
                   "Red intensities\n"
                   "Drag: red of the light, 0 to 2.\n"
                   "Shift + drag: red of the ambient light.\n"
                   "Alt + drag: all three colours together."};
const Seat kHardness = {"hardness knob", BPoint(140, 65), 10, "Penumbra",
                        "Size of the penumbra\n"
                        "How soft the edges of the shadows are, 0 to 20.\n"
                        "Drag the knob to change it."};
const Seat kShadow = {"shadow_intensity knob", BPoint(129, 90), 14, "Umbra",
                      "Relative intensity of the umbra\n"
                      "How dark the core of a shadow is, 0 to 1.\n"
                      "Drag the knob to change it."};

const QxColor kSetterColor = {200, 180, 160, 255};
const QxColor kProbeColor = {180, 180, 180, 255};

// Each knob its own colour; disabled, the colour dims toward grey.
QxColor dimmed(QxColor color)
{
    // One part of the colour to two parts of grey 165: 250 becomes 580 / 3 = 193 and 80 becomes
    // 410 / 3 = 136. The sum is computed as int, so it does not wrap at 255, and the result stays
    // between 110 and 195.
    auto mix = [](uint8 c) { return (uint8)((c + 2 * 165) / 3); };
    return {mix(color.red), mix(color.green), mix(color.blue), 255};
}

void add_color(BMessage* style, const char* prefix, QxColor color)
{
    // The prefix selects the set of fields: "" gives "red", "enabled_" gives "enabled_red". The
    // alpha is not stored.
    std::string p = prefix;
    style->AddInt32((p + "red").c_str(), color.red);
    style->AddInt32((p + "green").c_str(), color.green);
    style->AddInt32((p + "blue").c_str(), color.blue);
}

void add_material(BMessage* style, const char* prefix)
{
    std::string p = prefix;
    style->AddFloat((p + "k_d").c_str(), 1);
    style->AddFloat((p + "k_a").c_str(), 1);
    style->AddFloat((p + "k_s").c_str(), 0.5f);
}

// Creates one knob and hands it to the host; the pointer returned is for wiring only. s is the
// panel's left-top corner, to which the seat's centre is relative. The caller still has to connect
// the knob to its value.
QxDDClayKnob* add_knob(QxBitmapView* host, BPoint s, const Seat& seat, int32 flags,
                       BMessage* style, QxDDString* info, LightAndMagicIlluminationProbe* probe)
{
    std::string prefix = std::string(seat.dragName) + ": ";
    // Added before the knob is constructed from the style. AddString appends rather than replaces,
    // so a style message used for a second knob would still hold the first knob's prefix in front;
    // each knob therefore gets a message of its own.
    style->AddString("info_prefix", prefix.c_str());
    QxDDClayKnob* knob = new QxDDClayKnob(s + seat.centre, seat.radius, seat.name, flags, style);
    knob->SetHelpText(seat.help);
    knob->SetInfoString(info);
    knob->SetTargetSetable(probe);
    knob->SetMouseForm(knob_cursor());
    host->AddDirectDrawer(knob);
    return knob;
}

// The vector from the probe's centre to the knob's, used as the direction that raises the value:
// dragging away from the probe turns a knob up. For the exponent knob it is (92, 92) - (50, 50) =
// (42, 42).
BPoint from_probe(const Seat& seat)
{
    return seat.centre - kProbeSeat.centre;
}

} // namespace

BMessage light_editor_knob_style(QxColor enabled, QxColor disabled, BPoint direction,
                                 float sensitivity, bool int32Value, float lower, float upper)
{
    BMessage style;
    illumination_t lit = start_illumination();
    // The same lighting is stored with and without the "enabled_" prefix; the disabled set differs
    // only in its three I_p values.
    Archive_illumination_t(&style, &lit, nullptr);
    Archive_illumination_t(&style, &lit, "enabled_");
    illumination_t dim = lit;
    dim.I_p_r = dim.I_p_g = dim.I_p_b = 0.6f;
    Archive_illumination_t(&style, &dim, "disabled_");
    add_material(&style, "");
    add_material(&style, "enabled_");
    add_material(&style, "disabled_");
    style.AddBool("specular_filtering", false);
    style.AddFloat("cutoff", 0);
    style.AddInt32("layer_state", 4);
    add_color(&style, "", enabled);
    add_color(&style, "enabled_", enabled);
    add_color(&style, "disabled_", disabled);
    // The direction may have any length: (42, 42) has length 59.4 and is stored as about (0.707,
    // 0.707). A zero vector cannot be normalised, so it falls back to (0, -1), which is straight
    // up on the screen.
    float length = std::hypot(direction.x, direction.y);
    style.AddFloat("u_x", length > 0 ? direction.x / length : 0);
    style.AddFloat("u_y", length > 0 ? direction.y / length : -1);
    style.AddFloat("sensitivity", sensitivity);
    // The type decides the names of the limits, and it must agree with the pointer the knob gets
    // later: SetValuePointerInt32 for true, SetValuePointerFloat for false. Fractions in the
    // limits of an int32 knob are cut off.
    if (int32Value) {
        style.AddInt32("value_type", (int32)QX_KNOB_INT32_VALUE);
        style.AddInt32("i_lower_limit", (int32)lower);
        style.AddInt32("i_upper_limit", (int32)upper);
    } else {
        style.AddInt32("value_type", (int32)QX_KNOB_FLOAT_VALUE);
        style.AddFloat("f_lower_limit", lower);
        style.AddFloat("f_upper_limit", upper);
    }
    return style;
}

LightAndMagicIlluminationSetter* SetupLightEditor(QxBitmapView* host, BRect frame,
                                                  TovoDocument* document)
{
    // Only the left-top corner of frame is used; the size of the panel is fixed.
    const BPoint s = frame.LeftTop();
    const illumination_t illumination = start_illumination();
    const material_t material = start_material();

    // A BRect includes its right and bottom edges, so this covers 160 x 140 pixels. The last
    // argument is the number of seats and has to cover the loop below.
    auto* setter = new LightAndMagicIlluminationSetter(BRect(s.x, s.y, s.x + 159, s.y + 139),
                                                       "illumination setter", 10);
    setter->SetHelpText("Illumination parameter setter\n"
                        "The knobs set the material and the light.\n"
                        "Rest the pointer on one to learn what it does.");
    setter->SetColor(kSetterColor);
    setter->SetLayerState(QX_CLAY_SURFACE_LAYER);
    setter->SetIllumination(&illumination, &material, false);
    // Centre (80, 70) with semi-axes 79 and 69 spans 1 to 159 across and 1 to 139 down, just
    // within the frame.
    setter->SetOutline(s + BPoint(80, 70), 79, 69);
    // The order is free, since PressOutSetter takes the nearest rim whichever seat it belongs to.
    // A further seat needs the loop limit and the seat count raised too.
    const Seat* seats[] = {&kProbeSeat, &kExponent, &kSpecular, &kBlue,     &kAmbient,
                           &kGreen,     &kDiffuse,  &kRed,      &kHardness, &kShadow};
    for (int32 i = 0; i < 10; i++)
        setter->SetSeat(i, s + seats[i]->centre, seats[i]->radius);
    host->AddDirectDrawer(setter);

    BFont bold;
    bold.SetFamilyAndStyle("Swis721 BT", "Bold");
    bold.SetSize(12);
    // Created early because add_knob passes it to each knob, but added to the host last.
    auto* info = new QxDDString(s + BPoint(0, 6), "info_str", "", nullptr, &bold, QXCOLOR_BLACK,
                                B_ALIGN_LEFT);
    info->SetShadow(1, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);

    auto* probe = new LightAndMagicIlluminationProbe(s + kProbeSeat.centre, kProbeSeat.radius,
                                                     kProbeSeat.name);
    probe->SetHelpText(kProbeSeat.help);
    probe->SetColor(kProbeColor);
    probe->SetIllumination(&illumination, &material, false);
    probe->SetLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    // Set well before the ChangeLayerState call at the end, which applies the probe's values to
    // the document.
    probe->SetDocument(document);
    host->AddDirectDrawer(probe);

    const int32 valueKnob = QX_USE_BACKING_BITMAP | QX_WANTS_MOUSE_DOWN; // 0x28
    // Without QX_WANTS_MOUSE_DOWN, as the colour setter laid over these knobs handles their drags.
    const int32 colorKnob = QX_USE_BACKING_BITMAP;                       // 0x20
    // Derives the disabled colour and the drag direction, so that a knob is described by its
    // colour, seat, sensitivity, type and limits alone.
    auto style = [](QxColor color, const Seat& seat, float sensitivity, bool isInt, float lower,
                    float upper) {
        return light_editor_knob_style(color, dimmed(color), from_probe(seat), sensitivity, isInt,
                                       lower, upper);
    };

    BMessage exponentStyle = style({250, 240, 215, 255}, kExponent, 0.25f, true, 1, 250);
    QxDDClayKnob* exponent =
        add_knob(host, s, kExponent, valueKnob, &exponentStyle, info, probe);
    // The one int32 value among the knobs, matching the true passed to style above. The pointer
    // comes from the probe, which therefore has to stay alive as long as the knob uses it.
    exponent->SetValuePointerInt32(probe->EX());
    BMessage specularStyle = style({235, 225, 200, 255}, kSpecular, 0.005f, false, 0, 1);
    QxDDClayKnob* specular =
        add_knob(host, s, kSpecular, valueKnob, &specularStyle,
                 info, probe);
    specular->SetValuePointerFloat(probe->KS());
    BMessage ambientStyle = style({220, 205, 185, 255}, kAmbient, 0.005f, false, 0, 1);
    QxDDClayKnob* ambient = add_knob(host, s, kAmbient, valueKnob, &ambientStyle, info, probe);
    ambient->SetValuePointerFloat(probe->KA());
    BMessage diffuseStyle = style({205, 190, 170, 255}, kDiffuse, 0.005f, false, 0, 1);
    QxDDClayKnob* diffuse = add_knob(host, s, kDiffuse, valueKnob, &diffuseStyle, info, probe);
    diffuse->SetValuePointerFloat(probe->KD());

    // The colour knobs hold no value of their own: the colour setter over
    // them edits the intensities.
    BMessage blueStyle = style({80, 110, 225, 255}, kBlue, 0.005f, false, 0, 2);
    QxDDClayKnob* blue =
        add_knob(host, s, kBlue, colorKnob, &blueStyle, info, probe);
    BMessage greenStyle = style({90, 190, 90, 255}, kGreen, 0.005f, false, 0, 2);
    QxDDClayKnob* green =
        add_knob(host, s, kGreen, colorKnob, &greenStyle, info, probe);
    BMessage redStyle = style({230, 80, 70, 255}, kRed, 0.005f, false, 0, 2);
    QxDDClayKnob* red =
        add_knob(host, s, kRed, colorKnob, &redStyle, info, probe);

    // The union of the three frames, so it can be formed only once the knobs exist, and it follows
    // them when their seats change.
    BRect colorFrame = red->Frame() | green->Frame() | blue->Frame();
    auto* colors = new LightAndMagicColorSetter(colorFrame, "color setter");
    // Centre, radius and direction are taken from the same seats as the knobs underneath, so the
    // areas that react to the mouse match what is seen.
    colors->SetKnob(LightAndMagicColorSetter::kRed, s + kRed.centre, kRed.radius, from_probe(kRed));
    colors->SetKnob(LightAndMagicColorSetter::kGreen, s + kGreen.centre, kGreen.radius,
                    from_probe(kGreen));
    colors->SetKnob(LightAndMagicColorSetter::kBlue, s + kBlue.centre, kBlue.radius,
                    from_probe(kBlue));
    // Told apart by position only: red, green and blue of the light, then the same three of the
    // ambient light.
    colors->SetValuePointers(probe->IPR(), probe->IPG(), probe->IPB(), probe->IAR(), probe->IAG(),
                             probe->IAB());
    colors->SetProbe(probe);
    colors->SetInfoString(info);
    colors->SetMouseForm(knob_cursor());
    host->AddDirectDrawer(colors);

    BMessage hardnessStyle = style({165, 160, 170, 255}, kHardness, 0.005f, false, 0, 20);
    QxDDClayKnob* hardness = add_knob(host, s, kHardness, valueKnob, &hardnessStyle, info, probe);
    hardness->SetValuePointerFloat(probe->HAR());
    BMessage shadowStyle = style({125, 120, 130, 255}, kShadow, 0.005f, false, 0, 1);
    QxDDClayKnob* shadow = add_knob(host, s, kShadow, valueKnob, &shadowStyle, info, probe);
    shadow->SetValuePointerFloat(probe->SHI());

    // The value is painted over everything: with the system's wider fallback
    // for "Swis721 BT" a value such as "0.603" reaches over the probe's rim.
    host->AddDirectDrawer(info);

    // The knobs share one type, so two swapped arguments would compile without a warning. The
    // order here is that of the parameters, not the order of creation. Until this call the setter
    // moves and hides without its children.
    setter->SetChildren(probe, info, diffuse, ambient, specular, exponent, hardness, shadow, red,
                        green, blue, colors);
    probe->SetControls(diffuse, ambient, specular, exponent, hardness, shadow, red, green, blue,
                       colors);
    // Needs the outline and all ten seats from above; a seat changed later shows only after
    // another call.
    setter->PressOutSetter(3);
    // Comes last, when the probe already has its document, its controls and the knobs' value
    // pointers in place.
    probe->ChangeLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    return setter;
}
