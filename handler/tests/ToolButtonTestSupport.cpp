/*
 * Fills one BMessage with three lighting and material sets that differ in key prefix. The
 * unprefixed and "enabled_" sets come from the same two structs; the "disabled_" set copies that
 * light, lowers its three I_p values to 0.6 and uses a second material.
 */
#include "ToolButtonTestSupport.h"

#include <string>

#include <clay/IlluminationMessages.h>

BMessage tool_button_style(int32 red, int32 green, int32 blue)
{
    BMessage style;
    illumination_t light = {0.57735f, 0.57735f, -0.57735f, 1, 1, 1, 0.4f, 0.4f, 0.4f, 0.8f, 0.8f};
    material_t material = {1, 1, 0.5f, 45};
    Archive_illumination_t(&style, &light, nullptr);
    Archive_material_t(&style, &material, nullptr);
    Archive_illumination_t(&style, &light, "enabled_");
    Archive_material_t(&style, &material, "enabled_");
    illumination_t dim = light;
    dim.I_p_r = dim.I_p_g = dim.I_p_b = 0.6f;
    material_t matte = {1, 1, 0, 0};
    Archive_illumination_t(&style, &dim, "disabled_");
    Archive_material_t(&style, &matte, "disabled_");
    style.AddBool("specular_filtering", false);
    style.AddFloat("cutoff", 0);
    style.AddInt32("layer_state", 4);
    // The empty prefix gives plain "red", "green" and "blue", so three prefixes make nine colour
    // keys.
    const char* prefixes[] = {"", "enabled_", "disabled_"};
    for (const char* prefix : prefixes) {
        style.AddInt32((std::string(prefix) + "red").c_str(), red);
        style.AddInt32((std::string(prefix) + "green").c_str(), green);
        style.AddInt32((std::string(prefix) + "blue").c_str(), blue);
    }
    return style;
}
