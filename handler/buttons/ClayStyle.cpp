/*
 * Keeps two looks of a clay control, enabled and disabled, and lays the values of a style message
 * over them. Both looks start as equal copies of one lighting, material and colour, so a message
 * that names only one look leaves the other at the starting values. Later messages can be read
 * over earlier ones.
 */
#include "buttons/ClayStyle.h"

#include <Message.h>
#include <clay/IlluminationMessages.h>
#include <clay/QxDDClay.h>

ClayStyle::ClayStyle(const illumination_t& illumination, const material_t& material, QxColor color)
    : enabled_illumination(illumination), disabled_illumination(illumination),
      enabled_material(material), disabled_material(material), enabled_color(color),
      disabled_color(color)
{
}

ClayStyle ClayStyle::Of(const QxDDClay& clay)
{
    illumination_t illumination;
    material_t material;
    clay.Illumination(&illumination, &material);
    return ClayStyle(illumination, material, clay.Color());
}

void ClayStyle::Read(BMessage* style)
{
    if (style == nullptr)
        return;
    Unarchive_illumination_t(style, &enabled_illumination, "enabled_");
    Unarchive_illumination_t(style, &disabled_illumination, "disabled_");
    Unarchive_material_t(style, &enabled_material, "enabled_");
    Unarchive_material_t(style, &disabled_material, "disabled_");
    struct ColorKey
    {
        const char* name;
        uint8 QxColor::*channel;
        QxColor* color;
    };
    // Each row ties a key to one channel of one colour through a pointer to member, so a single
    // loop serves both colours.
    const ColorKey colors[] = {
        {"enabled_red", &QxColor::red, &enabled_color},
        {"enabled_green", &QxColor::green, &enabled_color},
        {"enabled_blue", &QxColor::blue, &enabled_color},
        {"disabled_red", &QxColor::red, &disabled_color},
        {"disabled_green", &QxColor::green, &disabled_color},
        {"disabled_blue", &QxColor::blue, &disabled_color},
    };
    for (const ColorKey& key : colors) {
        int32 value;
        // A missing key leaves its channel alone. The cast keeps the low eight bits, so 300 would
        // be stored as 44.
        if (style->FindInt32(key.name, &value) == B_OK)
            key.color->*key.channel = (uint8)value;
    }
    // Alpha has no key and is forced to opaque on each read, even when no colour key was found.
    enabled_color.alpha = disabled_color.alpha = 255;
    style->FindFloat("u_x", &u_x);
    style->FindFloat("u_y", &u_y);
    style->FindFloat("sensitivity", &sensitivity);
    style->FindFloat("f_lower_limit", &f_lower_limit);
    style->FindFloat("f_upper_limit", &f_upper_limit);
    int32 limit;
    if (style->FindInt32("i_lower_limit", &limit) == B_OK)
        i_lower_limit = (float)limit;
    if (style->FindInt32("i_upper_limit", &limit) == B_OK)
        i_upper_limit = (float)limit;
    const char* text;
    // The text belongs to the message, so the string member takes its own copy.
    if (style->FindString("info_prefix", &text) == B_OK)
        info_prefix = text;
    if (style->FindString("info_suffix", &text) == B_OK)
        info_suffix = text;
}
