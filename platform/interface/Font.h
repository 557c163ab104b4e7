#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

enum
{
    B_FONT_FAMILY_LENGTH = 63,
    B_FONT_STYLE_LENGTH = 63,
};

typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Spacing modes. Every mode measures text the same way here: with the font's
// own advances and kerning.
enum
{
    B_CHAR_SPACING = 0,
    B_STRING_SPACING = 1,
    B_BITMAP_SPACING = 2,
    B_FIXED_SPACING = 3,
};

enum
{
    B_UNICODE_UTF8 = 0,
};

// Face bits. Italic, bold, condensed, light and heavy choose the style;
// underscore and strikeout are drawn as decorations; negative and outlined
// are kept but not drawn.
enum
{
    B_ITALIC_FACE = 0x0001,
    B_UNDERSCORE_FACE = 0x0002,
    B_NEGATIVE_FACE = 0x0004,
    B_OUTLINED_FACE = 0x0008,
    B_STRIKEOUT_FACE = 0x0010,
    B_BOLD_FACE = 0x0020,
    B_REGULAR_FACE = 0x0040,
    B_CONDENSED_FACE = 0x0080,
    B_LIGHT_FACE = 0x0100,
    B_HEAVY_FACE = 0x0200,
};

// Flags.
enum
{
    B_DISABLE_ANTIALIASING = 0x00000001,
    B_FORCE_ANTIALIASING = 0x00000002,
};

// Family flags of get_font_family / get_font_style.
enum
{
    B_IS_FIXED = 0x0001,
    B_HAS_TUNED_FONT = 0x0002,
};

// Parts of a font, for BView::SetFont's mask.
enum
{
    B_FONT_FAMILY_AND_STYLE = 0x00000001,
    B_FONT_SIZE = 0x00000002,
    B_FONT_SHEAR = 0x00000004,
    B_FONT_ROTATION = 0x00000008,
    B_FONT_SPACING = 0x00000010,
    B_FONT_ENCODING = 0x00000020,
    B_FONT_FACE = 0x00000040,
    B_FONT_FLAGS = 0x00000080,
    B_FONT_FALSE_BOLD_WIDTH = 0x00000100,
    B_FONT_ALL = 0x000001ff,
};

enum font_direction
{
    B_FONT_LEFT_TO_RIGHT = 0,
    B_FONT_RIGHT_TO_LEFT = 1,
};

// Distances above and below the baseline, and the gap between lines, in
// pixels for the font's size.
struct font_height
{
    float ascent;
    float descent;
    float leading;
};

// Extra space added to each non-space and space character, in pixels.
struct escapement_delta
{
    float nonspace;
    float space;
};

// A font: family and style, size in pixels (a point is a pixel, as on a
// 72 dpi screen), rotation and shear in degrees, face bits and flags.
//
// Families and styles are those fontconfig knows. A family that is not
// installed is replaced when the font is used: by DejaVu Sans Mono when the
// name asks for a fixed font, DejaVu Serif for a serif one, DejaVu Sans
// otherwise (so "Swis721 BT" becomes DejaVu Sans), and the system's default
// sans when even that is missing. A style that the family lacks is replaced
// by the family's style nearest in weight, slant and width ("Roman" or
// "Regular" of a family that calls it "Book", "Italic" by "Oblique").
// GetFamilyAndStyle() answers the family and style actually used.
//
// A BFont is a small value; copies are independent. A const BFont may be
// read by any number of threads at once; changing one needs the caller's
// own ordering.
//
// Measuring (GetHeight, StringWidth, GetEscapements, IsFixed, the family
// lists) needs the font engine of a Qt application: BApplication's, or, in
// a process without one (tests, tools), one made on demand the first time
// the process's main thread measures. Threads other than the main one that
// measure before any Qt application exists get zero metrics, so such
// processes measure once on the main thread first (or create BApplication).
class BFont
{
public:
    // A copy of the plain system font.
    BFont();
    BFont(const BFont& font);
    explicit BFont(const BFont* font);
    BFont& operator=(const BFont& font);

    // Never fails for an unknown family or style (they fall back when used);
    // B_BAD_VALUE for a null or empty family.
    status_t SetFamilyAndStyle(const font_family family, const font_style style);
    // A code from FamilyAndStyle(); an unknown code changes nothing.
    void SetFamilyAndStyle(uint32 code);
    // Keeps the current family when family is null; the style follows face.
    status_t SetFamilyAndFace(const font_family family, uint16 face);

    void SetSize(float size);
    void SetShear(float shear);
    void SetRotation(float rotation);
    void SetFalseBoldWidth(float width);
    void SetSpacing(uint8 spacing);
    void SetEncoding(uint8 encoding);
    void SetFace(uint16 face);
    void SetFlags(uint32 flags);

    void GetFamilyAndStyle(font_family* family, font_style* style) const;
    // (index of the family in the family list << 16) | index of its style.
    uint32 FamilyAndStyle() const;
    float Size() const { return m_size; }
    float Shear() const { return m_shear; }
    float Rotation() const { return m_rotation; }
    float FalseBoldWidth() const { return m_false_bold_width; }
    uint8 Spacing() const { return m_spacing; }
    uint8 Encoding() const { return m_encoding; }
    uint16 Face() const { return m_face; }
    uint32 Flags() const { return m_flags; }
    font_direction Direction() const { return B_FONT_LEFT_TO_RIGHT; }
    bool IsFixed() const;

    // Width of the UTF-8 text (length bytes, or up to its end) along the
    // baseline, in pixels.
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
                         float widthArray[]) const;
    // The advance of each of numChars UTF-8 characters, in units of the
    // font's size (multiply by Size() for pixels); delta adds its space or
    // nonspace pixels to each.
    void GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const;
    void GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
                        float escapementArray[]) const;

    void GetHeight(font_height* height) const;
    // The box that holds every glyph of the font, relative to the origin of
    // a glyph on the baseline (top negative).
    BRect BoundingBox() const;

    void PrintToStream() const;

    bool operator==(const BFont& font) const;
    bool operator!=(const BFont& font) const { return !(*this == font); }

    // Internal: the family and style as asked for, before any fallback.
    const char* RequestedFamily() const { return m_family; }
    const char* RequestedStyle() const { return m_style; }

private:
    font_family m_family;
    font_style m_style;
    float m_size;
    float m_shear;
    float m_rotation;
    float m_false_bold_width;
    uint8 m_spacing;
    uint8 m_encoding;
    uint16 m_face;
    uint32 m_flags;
};

// The system's fonts: DejaVu Sans at 10, DejaVu Sans Bold at 12 and DejaVu
// Sans Mono at 12 pixels. They exist before any application does.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

// The installed families, sorted, and their styles.
int32 count_font_families();
status_t get_font_family(int32 index, font_family* family, uint32* flags = nullptr);
int32 count_font_styles(const font_family family);
status_t get_font_style(const font_family family, int32 index, font_style* style,
                        uint32* flags = nullptr);
status_t get_font_style(const font_family family, int32 index, font_style* style, uint16* face,
                        uint32* flags = nullptr);
// Rereads the installed fonts; with checkOnly only answers whether they
// changed since the last call.
bool update_font_families(bool checkOnly);
