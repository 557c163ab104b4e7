/*
 * Packs the looks of the tool buttons and the clay border into style messages. Each message holds
 * the lighting, material and colour three times: without prefix for the clay drawer itself, and
 * under "enabled_" and "disabled_" for ClayStyle::Read. The public functions choose only colours,
 * light strengths and materials, and the shared builder writes the keys.
 */
#include "buttons/ToolButtonStyles.h"

#include <string>

#include <clay/Illumination.h>
#include <clay/IlluminationMessages.h>

namespace {

// One over the square root of 3, so a direction with this size in all three axes has length 1.
const float kDiagonal = 0.57735f;

// Only the point light varies between looks; the ambient part stays at 0.4, so a dim look keeps
// its base brightness.
illumination_t style_light(float pointIntensity)
{
    illumination_t light;
    light.light_x = kDiagonal;
    light.light_y = kDiagonal;
    light.light_z = -kDiagonal;
    light.I_p_r = light.I_p_g = light.I_p_b = pointIntensity;
    light.I_a_r = light.I_a_g = light.I_a_b = 0.4f;
    light.hardness = 0.8f;
    light.shadow_intensity = 0.8f;
    return light;
}

material_t style_material(float specular, int32 exponent)
{
    return material_t{1.0f, 1.0f, specular, exponent};
}

// The prefix "enabled_" yields "enabled_red" and so on, the names ClayStyle::Read looks up. Alpha
// is not stored, as the reader sets it to 255.
void add_colour(BMessage* style, const char* prefix, QxColor color)
{
    std::string base = prefix;
    style->AddInt32((base + "red").c_str(), color.red);
    style->AddInt32((base + "green").c_str(), color.green);
    style->AddInt32((base + "blue").c_str(), color.blue);
}

// The keys every style shares: the lit look under no prefix and "enabled_",
// the dull one under "disabled_", and one colour under all three.
BMessage clay_style(QxColor color, float enabledIntensity, float disabledIntensity,
                    material_t enabled, material_t disabled)
{
    BMessage style;
    illumination_t light = style_light(enabledIntensity);
    illumination_t dim = style_light(disabledIntensity);
    Archive_illumination_t(&style, &light, nullptr);
    Archive_material_t(&style, &enabled, nullptr);
    Archive_illumination_t(&style, &light, "enabled_");
    Archive_material_t(&style, &enabled, "enabled_");
    Archive_illumination_t(&style, &dim, "disabled_");
    Archive_material_t(&style, &disabled, "disabled_");
    style.AddBool("specular_filtering", false);
    style.AddFloat("cutoff", 0.0f);
    style.AddInt32("layer_state", 4);
    add_colour(&style, "", color);
    add_colour(&style, "enabled_", color);
    add_colour(&style, "disabled_", color);
    return style;
}

} // namespace

QxColor tovo_rubber_tool_color()
{
    return QxColor{240, 180, 180, 255};
}

QxColor tovo_clay_tool_color()
{
    return QxColor{200, 180, 220, 255};
}

BMessage tovo_tool_button_style(QxColor color)
{
    // The disabled look drops the point light from 1.0 to 0.6 and loses its specular part.
    return clay_style(color, 1.0f, 0.6f, style_material(0.5f, 45), style_material(0, 0));
}

BMessage tovo_clay_border_style()
{
    // Both looks get the same light and material, so the border looks alike in either state.
    material_t matte = style_material(0, 0);
    return clay_style(QxColor{200, 180, 160, 255}, 0.8f, 0.8f, matte, matte);
}
