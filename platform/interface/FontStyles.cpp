/*
 * Translates between style names, traits (weight, slant, width) and the face bits of a font. Names
 * are reduced to traits by searching for known words, and traits become bits by weight thresholds.
 * The way back builds a plain name from the bits, so finer weights are lost: "Semi Bold" is 600,
 * gets the bold bit and comes back as "Bold".
 */
#include "private/FontStyles.h"

#include <cctype>
#include <cstdio>
#include <string>

#include <Font.h>

namespace BPrivate {

StyleTraits traits_from_style_name(const char* style)
{
    // Compare without case, spaces or hyphens, so that "Semi Bold",
    // "semibold" and "Semi-Bold" are one.
    std::string name;
    for (const char* c = style; c != nullptr && *c != '\0'; c++)
        if (*c != ' ' && *c != '-' && *c != '_')
            name += char(std::tolower(static_cast<unsigned char>(*c)));
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };

    StyleTraits traits{400, false, false};
    // Longer words must come before the ones they contain: "extralight" also holds "light" and
    // "semibold" holds "bold". A name with no known word, or a null one, keeps 400.
    if (has("extralight") || has("ultralight"))
        traits.weight = 200;
    else if (has("semibold") || has("demibold") || has("demi"))
        traits.weight = 600;
    else if (has("extrabold") || has("ultrabold"))
        traits.weight = 800;
    else if (has("black") || has("heavy"))
        traits.weight = 900;
    else if (has("bold"))
        traits.weight = 700;
    else if (has("medium"))
        traits.weight = 500;
    else if (has("light"))
        traits.weight = 300;
    else if (has("thin") || has("hairline"))
        traits.weight = 100;
    traits.italic = has("italic") || has("oblique") || has("slanted");
    traits.condensed = has("condensed") || has("narrow");
    return traits;
}

uint16 face_from_traits(const StyleTraits& traits)
{
    uint16 face = 0;
    if (traits.weight >= 600)
        face |= B_BOLD_FACE;
    if (traits.weight >= 800)
        face |= B_HEAVY_FACE;
    if (traits.weight <= 300)
        face |= B_LIGHT_FACE;
    if (traits.italic)
        face |= B_ITALIC_FACE;
    if (traits.condensed)
        face |= B_CONDENSED_FACE;
    // Condensed is left out of the mask, so a condensed face of normal weight is regular as well.
    if (!(face & (B_BOLD_FACE | B_LIGHT_FACE | B_ITALIC_FACE)))
        face |= B_REGULAR_FACE;
    return face;
}

void style_name_for_face(uint16 face, char* style, size_t size)
{
    std::string name;
    if (face & B_CONDENSED_FACE)
        name += "Condensed ";
    // Tested before bold because face_from_traits() sets both bits from weight 800 up.
    if (face & B_HEAVY_FACE)
        name += "Heavy ";
    else if (face & B_BOLD_FACE)
        name += "Bold ";
    else if (face & B_LIGHT_FACE)
        name += "Light ";
    if (face & B_ITALIC_FACE)
        name += "Italic ";
    if (name.empty() || name == "Condensed ")
        name += "Regular ";
    // Each word added ends in a space and the name is never empty here, so this drops just the
    // last space.
    name.pop_back();
    snprintf(style, size, "%s", name.c_str());
}

} // namespace BPrivate
