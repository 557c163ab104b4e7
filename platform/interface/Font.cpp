/*
 * Keeps a font as the names that were asked for plus numeric attributes, and turns it into an
 * installed font when it is queried. Setters clean their input and keep style name and face bits
 * in step, since a change to one rewrites the other. Name queries go through resolve_font, and
 * measuring builds a FontMeasures from the current object on each call, so no metrics cached in
 * the object can go stale after a setter. The free functions at the end list the installed
 * families and styles by index, and the numeric family-and-style code is built from positions in
 * those same lists.
 */
#include "Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FontEngine.h"
#include "private/FontStyles.h"

namespace {

// Works for styles as well as families because both array types hold 64 bytes. Longer names are
// cut to 63 bytes and the result is terminated, so target must be a full font_family or
// font_style.
void copy_name(char* target, const char* source)
{
    snprintf(target, B_FONT_FAMILY_LENGTH + 1, "%s", source);
}

BFont make_font(const char* family, const char* style, float size)
{
    BFont font;
    font.SetFamilyAndStyle(family, style);
    font.SetSize(size);
    return font;
}

// Bytes of the UTF-8 character that starts with lead; a stray continuation
// byte counts as one character of its own.
int32 utf8_length(uint8 lead)
{
    // The tests run from the highest lead byte down because each range also satisfies the tests
    // below it: 0xf0 would pass the 0xe0 test and be taken for three bytes. 0xe2 gives 3, while
    // ASCII and 0x80 to 0xbf fall through to 1.
    if (lead >= 0xf0)
        return 4;
    if (lead >= 0xe0)
        return 3;
    if (lead >= 0xc0)
        return 2;
    return 1;
}

// The position of name in names, -1 when absent.
int32 index_of(const std::vector<std::string>& names, const std::string& name)
{
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : int32(found - names.begin());
}

} // namespace

BFont::BFont()
    : m_size(10), m_shear(90), m_rotation(0), m_false_bold_width(0), m_spacing(B_CHAR_SPACING),
      m_encoding(B_UNICODE_UTF8), m_face(B_REGULAR_FACE), m_flags(0)
{
    copy_name(m_family, "DejaVu Sans");
    copy_name(m_style, "Book");
}

BFont::BFont(const BFont& font) = default;

BFont::BFont(const BFont* font) : BFont()
{
    // The delegated constructor has already filled in the defaults, so a null pointer yields the
    // plain font.
    if (font != nullptr)
        *this = *font;
}

BFont& BFont::operator=(const BFont& font) = default;

status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
    if (family == nullptr || family[0] == '\0')
        return B_BAD_VALUE;
    copy_name(m_family, family);
    // The style must be stored before the face is computed below, because the traits are read back
    // from m_style. A null or empty style counts as "Regular".
    copy_name(m_style, style != nullptr && style[0] != '\0' ? style : "Regular");
    // Keep the decorations, take weight and slant from the style.
    m_face = (m_face & (B_UNDERSCORE_FACE | B_STRIKEOUT_FACE | B_NEGATIVE_FACE | B_OUTLINED_FACE)) |
             BPrivate::face_from_traits(BPrivate::traits_from_style_name(m_style));
    return B_OK;
}

void BFont::SetFamilyAndStyle(uint32 code)
{
    if (!BPrivate::ensure_font_engine())
        return;
    std::vector<std::string> families = BPrivate::font_families();
    // Undoes the packing of FamilyAndStyle(): 0x00030002 means family 3, style 2. Both indexes are
    // checked before anything is stored, so a bad code leaves the font as it was.
    size_t familyIndex = code >> 16;
    if (familyIndex >= families.size())
        return;
    const std::string& family = families[familyIndex];
    std::vector<std::string> styles = BPrivate::font_styles(family);
    size_t styleIndex = code & 0xffff;
    if (styleIndex >= styles.size())
        return;
    // Goes through the overload taking names so that the face bits follow the new style too.
    SetFamilyAndStyle(family.c_str(), styles[styleIndex].c_str());
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
    if (family != nullptr) {
        // Rejected before the face is touched, so a failed call changes nothing.
        if (family[0] == '\0')
            return B_BAD_VALUE;
        copy_name(m_family, family);
    }
    SetFace(face);
    return B_OK;
}

void BFont::SetSize(float size)
{
    // The negated test also refuses NaN.
    if (!(size >= 1))
        size = 1;
    // Infinity ends up at 10000. The lower bound of 1 matters to GetEscapements(), which divides
    // by m_size.
    m_size = std::min(size, 10000.0f);
}

void BFont::SetShear(float shear)
{
    // NaN has to be caught here because std::clamp would hand it through unchanged; infinities are
    // clamped to 45 or 135.
    if (std::isnan(shear))
        return;
    m_shear = std::clamp(shear, 45.0f, 135.0f);
}

void BFont::SetRotation(float rotation)
{
    // The angle is stored without being reduced to one turn, so 370 and 10 compare as different
    // fonts. NaN and infinities keep the previous value.
    if (std::isfinite(rotation))
        m_rotation = rotation;
}

void BFont::SetFalseBoldWidth(float width)
{
    if (std::isfinite(width))
        m_false_bold_width = width;
}

void BFont::SetSpacing(uint8 spacing)
{
    m_spacing = spacing;
}

void BFont::SetEncoding(uint8 encoding)
{
    m_encoding = encoding;
}

void BFont::SetFace(uint16 face)
{
    // Zero means no face bits at all and is stored as regular. The style name is then derived from
    // the face, the reverse of SetFamilyAndStyle(), and the family stays as it is.
    if (face == 0)
        face = B_REGULAR_FACE;
    m_face = face;
    BPrivate::style_name_for_face(face, m_style, sizeof(m_style));
}

void BFont::SetFlags(uint32 flags)
{
    m_flags = flags;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
    BPrivate::ResolvedFont resolved = BPrivate::resolve_font(m_family, m_style);
    if (family != nullptr)
        copy_name(*family, resolved.family.c_str());
    if (style != nullptr)
        copy_name(*style, resolved.style.c_str());
}

uint32 BFont::FamilyAndStyle() const
{
    if (!BPrivate::ensure_font_engine())
        return 0;
    BPrivate::ResolvedFont resolved = BPrivate::resolve_font(m_family, m_style);
    // The resolved names are looked up, not the requested ones, so a substituted font gets the
    // code of its replacement. A name absent from its list gives -1, which is raised to 0 to keep
    // the sign bits out of the other half. Family 3 with style 2 becomes 0x00030002.
    int32 family = index_of(BPrivate::font_families(), resolved.family);
    int32 style = index_of(BPrivate::font_styles(resolved.family), resolved.style);
    return uint32(std::max(family, 0)) << 16 | uint32(std::max(style, 0));
}

bool BFont::IsFixed() const
{
    return BPrivate::resolve_font(m_family, m_style).fixed;
}

float BFont::StringWidth(const char* string) const
{
    if (string == nullptr)
        return 0;
    return StringWidth(string, int32(strlen(string)));
}

float BFont::StringWidth(const char* string, int32 length) const
{
    if (string == nullptr || length <= 0)
        return 0;
    BPrivate::FontMeasures measures(*this);
    // strnlen stops at a terminator inside the given length: "abc" with length 10 measures three
    // bytes.
    return float(measures.Advance(string, int32(strnlen(string, size_t(length)))));
}

void BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
                            float widthArray[]) const
{
    for (int32 i = 0; i < numStrings; i++)
        widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void BFont::GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const
{
    GetEscapements(charArray, numChars, nullptr, escapementArray);
}

void BFont::GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
                           float escapementArray[]) const
{
    if (charArray == nullptr || numChars <= 0)
        return;
    BPrivate::FontMeasures measures(*this);
    const char* character = charArray;
    for (int32 i = 0; i < numChars; i++) {
        // The pointer does not move past the terminator, so every remaining entry also becomes 0
        // when numChars exceeds the text.
        if (*character == '\0') {
            escapementArray[i] = 0;
            continue;
        }
        // Bounded by strnlen so that a character cut short by the terminator is not read past it.
        // At least one byte is taken, so the loop always advances.
        int32 bytes = int32(strnlen(character, size_t(utf8_length(uint8(*character)))));
        double advance = measures.Advance(character, bytes);
        if (delta != nullptr)
            advance += *character == ' ' ? delta->space : delta->nonspace;
        // Delta is in pixels and is added before the division: at size 10, an advance of 6 with
        // nonspace 1 gives 0.7. Each character is measured alone, so kerning between neighbours is
        // not included.
        escapementArray[i] = float(advance / m_size);
        character += bytes;
    }
}

void BFont::GetHeight(font_height* height) const
{
    if (height == nullptr)
        return;
    *height = font_height{0, 0, 0};
    BPrivate::FontMeasures measures(*this);
    // The heights were zeroed above, so without usable metrics the caller reads zeros instead of
    // leftover values.
    if (!measures.Ready())
        return;
    height->ascent = float(measures.Ascent());
    height->descent = float(measures.Descent());
    height->leading = float(std::max(0.0, measures.Leading()));
}

BRect BFont::BoundingBox() const
{
    BPrivate::FontMeasures measures(*this);
    if (!measures.Ready())
        return BRect(0, 0, 0, 0);
    // The y axis points down, so an ascent of 9 and a descent of 2 give top -9 and bottom 2. The
    // left edge is never right of the origin, even when every bearing is positive.
    return BRect(float(std::min(0.0, measures.MinLeftBearing())), float(-measures.Ascent()),
                 float(measures.MaxWidth()), float(measures.Descent()));
}

void BFont::PrintToStream() const
{
    font_family family;
    font_style style;
    GetFamilyAndStyle(&family, &style);
    // Each name is printed as resolved, followed by the requested one in parentheses, which makes
    // a substitution visible.
    printf("BFont { %s (%s) / %s (%s), size %.1f, shear %.1f, rotation %.1f, face 0x%x, flags "
           "0x%" B_PRIx32 " }\n",
           family, m_family, style, m_style, m_size, m_shear, m_rotation, unsigned(m_face),
           m_flags);
}

// Compares requested names, so two fonts that resolve to the same installed one are still unequal
// when they were asked for differently.
bool BFont::operator==(const BFont& font) const
{
    return strcmp(m_family, font.m_family) == 0 && strcmp(m_style, font.m_style) == 0 &&
           m_size == font.m_size && m_shear == font.m_shear && m_rotation == font.m_rotation &&
           m_false_bold_width == font.m_false_bold_width && m_spacing == font.m_spacing &&
           m_encoding == font.m_encoding && m_face == font.m_face && m_flags == font.m_flags;
}

namespace {
// Building these stores names and sizes without asking for the font engine; the names are resolved
// at first use.
const BFont s_plain_font = make_font("DejaVu Sans", "Book", 10);
const BFont s_bold_font = make_font("DejaVu Sans", "Bold", 12);
const BFont s_fixed_font = make_font("DejaVu Sans Mono", "Book", 12);
} // namespace

const BFont* be_plain_font = &s_plain_font;
const BFont* be_bold_font = &s_bold_font;
const BFont* be_fixed_font = &s_fixed_font;

int32 count_font_families()
{
    return int32(BPrivate::font_families().size());
}

status_t get_font_family(int32 index, font_family* family, uint32* flags)
{
    std::vector<std::string> families = BPrivate::font_families();
    if (family == nullptr || index < 0 || size_t(index) >= families.size())
        return B_BAD_VALUE;
    copy_name(*family, families[size_t(index)].c_str());
    if (flags != nullptr)
        *flags = BPrivate::family_is_fixed(families[size_t(index)]) ? B_IS_FIXED : 0;
    return B_OK;
}

int32 count_font_styles(const font_family family)
{
    if (family == nullptr || !BPrivate::ensure_font_engine())
        return 0;
    return int32(BPrivate::font_styles(family).size());
}

status_t get_font_style(const font_family family, int32 index, font_style* style, uint32* flags)
{
    return get_font_style(family, index, style, nullptr, flags);
}

status_t get_font_style(const font_family family, int32 index, font_style* style, uint16* face,
                        uint32* flags)
{
    if (family == nullptr || style == nullptr || index < 0 || !BPrivate::ensure_font_engine())
        return B_BAD_VALUE;
    std::vector<std::string> styles = BPrivate::font_styles(family);
    if (size_t(index) >= styles.size())
        return B_BAD_VALUE;
    const std::string& name = styles[size_t(index)];
    copy_name(*style, name.c_str());
    BPrivate::StyleFacts facts = BPrivate::style_facts(family, name);
    if (face != nullptr) {
        BPrivate::StyleTraits traits = BPrivate::traits_from_style_name(*style);
        // The style name gives a first guess at the traits. A known weight replaces the guessed
        // one, while slant is combined, so either source can make the style italic.
        if (facts.weight > 0)
            traits.weight = facts.weight;
        traits.italic = traits.italic || facts.italic;
        *face = BPrivate::face_from_traits(traits);
    }
    if (flags != nullptr)
        *flags = facts.fixed ? B_IS_FIXED : 0;
    return B_OK;
}

bool update_font_families(bool checkOnly)
{
    return BPrivate::reread_font_families(checkOnly);
}
