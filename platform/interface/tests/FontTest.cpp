/*
 * Checks BFont through the three system fonts and through fonts requested by name, including names
 * that are not installed and have to fall back to a DejaVu face. Two helpers carry most of it: one
 * builds a font from family, style and size, the other reads back which face was really chosen. On
 * top of that come measurements of width, height and escapement, the limits on font attributes,
 * and the family and style lists. The last test repeats some measurements from several threads and
 * compares them with values taken beforehand. The system fonts are shared by all the tests and are
 * only read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <Font.h>

namespace {

// Holds the names as strings, so that comparing them compares the text and not the addresses of
// character arrays.
struct Names
{
    std::string family;
    std::string style;
};

// GetFamilyAndStyle writes into arrays of fixed size; they are copied into strings on return. The
// result is the face in use, which may differ from the one asked for.
Names names_of(const BFont& font)
{
    font_family family;
    font_style style;
    font.GetFamilyAndStyle(&family, &style);
    return {family, style};
}

// Expects B_OK even for a family that is not installed, because a fallback counts as success. A
// failure is reported but the font is still returned, so the caller's checks run on.
BFont font_of(const char* family, const char* style, float size = 12)
{
    BFont font;
    EXPECT_EQ(font.SetFamilyAndStyle(family, style), B_OK);
    font.SetSize(size);
    return font;
}

TEST(FontTest, SystemFonts)
{
    Names plain = names_of(*be_plain_font);
    EXPECT_EQ(plain.family, "DejaVu Sans");
    EXPECT_EQ(plain.style, "Book");
    EXPECT_EQ(be_plain_font->Size(), 10);
    EXPECT_TRUE(be_plain_font->Face() & B_REGULAR_FACE);
    EXPECT_FALSE(be_plain_font->IsFixed());

    Names bold = names_of(*be_bold_font);
    EXPECT_EQ(bold.family, "DejaVu Sans");
    EXPECT_EQ(bold.style, "Bold");
    EXPECT_EQ(be_bold_font->Size(), 12);
    EXPECT_TRUE(be_bold_font->Face() & B_BOLD_FACE);

    EXPECT_EQ(names_of(*be_fixed_font).family, "DejaVu Sans Mono");
    EXPECT_TRUE(be_fixed_font->IsFixed());

    // A font made without arguments starts as the plain system font, in size as well as face.
    BFont copy;
    EXPECT_EQ(copy, *be_plain_font);
}

// Only the faces of fonts-dejavu-core are assumed: Book and Bold of Sans,
// Sans Mono and Serif.
TEST(FontTest, MissingFamiliesAndStylesFallBackBySimilarity)
{
    struct Case
    {
        const char* family;
        const char* style;
        const char* expectedFamily;
        // Null where the result depends on the faces installed; the loop then accepts any style
        // with "Bold" in its name.
        const char* expectedStyle;
    } cases[] = {
        {"Swis721 BT", "Bold", "DejaVu Sans", "Bold"},
        {"Swis721 BT", "Roman", "DejaVu Sans", "Book"},
        {"Swis721 BT", "Black", "DejaVu Sans", "Bold"},
        {"Swis721 BT", "Bold Italic", "DejaVu Sans", nullptr}, // Bold, or Bold Oblique if present
        {"Courier10 BT", "Regular", "DejaVu Sans Mono", "Book"},
        {"Dutch801 Rm BT", "Roman", "DejaVu Serif", "Book"},
        {"No Such Family", "Heavy", "DejaVu Sans", "Bold"},
        {"DejaVu Sans", "Regular", "DejaVu Sans", "Book"},
        {"dejavu sans", "BOLD", "DejaVu Sans", "Bold"},
    };
    for (const Case& test : cases) {
        // The last two cases do not fall back to another family: they show that "Regular" finds
        // the Book style and that names match regardless of case.
        Names names = names_of(font_of(test.family, test.style));
        EXPECT_EQ(names.family, test.expectedFamily) << test.family << " " << test.style;
        if (test.expectedStyle != nullptr)
            EXPECT_EQ(names.style, test.expectedStyle) << test.family << " " << test.style;
        else
            EXPECT_NE(names.style.find("Bold"), std::string::npos) << names.style;
    }

    // The title font keeps its weight: wider than the plain face, which is
    // also what the platform's own fallback measures.
    BFont title = font_of("Swis721 BT", "Bold", 20);
    // Same missing family and same size as the title, so the difference in width comes from the
    // weight alone.
    BFont plain = font_of("Swis721 BT", "Roman", 20);
    EXPECT_TRUE(title.Face() & B_BOLD_FACE);
    EXPECT_GT(title.StringWidth("Ellipsoid"), plain.StringWidth("Ellipsoid"));
    // Exact equality is right here, since the fallback has to be the same face as the one asked
    // for by name.
    EXPECT_EQ(title.StringWidth("Ellipsoid"),
              font_of("DejaVu Sans", "Bold", 20).StringWidth("Ellipsoid"));

    BFont font;
    // A null or empty family is an error, unlike an unknown one, which falls back. The font must
    // come out unchanged, still equal to the plain font.
    EXPECT_EQ(font.SetFamilyAndStyle(nullptr, "Bold"), B_BAD_VALUE);
    EXPECT_EQ(font.SetFamilyAndStyle("", "Bold"), B_BAD_VALUE);
    EXPECT_EQ(font, *be_plain_font);
}

TEST(FontTest, StringWidthGrowsWithTextAndSize)
{
    const char* texts[] = {"", "i", "ii", "Tovo", "Tovo image", "Tovo image deformation"};
    // Below any width, so that the empty string, whose width is 0, passes the first comparison.
    float previous = -1;
    for (const char* text : texts) {
        float width = be_plain_font->StringWidth(text);
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    EXPECT_EQ(be_plain_font->StringWidth(""), 0);
    EXPECT_EQ(be_plain_font->StringWidth(nullptr), 0);

    BFont small = font_of("DejaVu Sans", "Book", 10);
    BFont large = font_of("DejaVu Sans", "Book", 20);
    // Doubling the size should double the width; the bounds allow ten percent either way.
    float ratio = large.StringWidth("Format:") / small.StringWidth("Format:");
    EXPECT_GT(ratio, 1.8f);
    EXPECT_LT(ratio, 2.2f);

    // A length counts bytes and never reads past the end.
    EXPECT_EQ(small.StringWidth("abcdef", 3), small.StringWidth("abc"));
    // The length is an upper limit: the text still ends at its terminating null.
    EXPECT_EQ(small.StringWidth("abc", 1000), small.StringWidth("abc"));
    const char* strings[] = {"abc", "abcdef"};
    const int32 lengths[] = {3, 6};
    float widths[2];
    // Each string is measured with its own length, and the results must match measuring them one
    // at a time.
    small.GetStringWidths(strings, lengths, 2, widths);
    EXPECT_EQ(widths[0], small.StringWidth("abc"));
    EXPECT_EQ(widths[1], small.StringWidth("abcdef"));
}

TEST(FontTest, HeightIsSaneAndScalesWithSize)
{
    for (float size : {7.0f, 10.0f, 12.0f, 20.0f}) {
        BFont font = font_of("DejaVu Sans", "Book", size);
        font_height height;
        font.GetHeight(&height);
        EXPECT_GT(height.ascent, height.descent) << size;
        EXPECT_GT(height.descent, 0) << size;
        EXPECT_GE(height.leading, 0) << size;
        // Ascent and descent together must come to between 0.9 and 1.6 times the size: for size
        // 10, from 9 to 16.
        EXPECT_GE(height.ascent + height.descent, size * 0.9f) << size;
        EXPECT_LE(height.ascent + height.descent, size * 1.6f) << size;
    }
    // A fractional size measures between its neighbours.
    font_height lower, middle, upper;
    // The comparisons allow equality, so heights may be rounded, but 10.5 must not fall outside
    // the range set by 10 and 11.
    font_of("DejaVu Sans", "Book", 10).GetHeight(&lower);
    font_of("DejaVu Sans", "Book", 10.5).GetHeight(&middle);
    font_of("DejaVu Sans", "Book", 11).GetHeight(&upper);
    EXPECT_GE(middle.ascent + middle.descent, lower.ascent + lower.descent);
    EXPECT_LE(middle.ascent + middle.descent, upper.ascent + upper.descent);
}

TEST(FontTest, EscapementsPerCharacter)
{
    BFont font = font_of("DejaVu Sans Mono", "Book", 12);
    // Five bytes but four characters, as the accented letter takes two. GetEscapements counts
    // characters, so 4 covers the whole text.
    const char text[] = "a\xc3\xa9 b"; // a, e acute, space, b: four characters
    float escapements[4];
    font.GetEscapements(text, 4, escapements);
    for (float escapement : escapements) {
        // A monospaced font: every advance is the same fraction of the size.
        EXPECT_NEAR(escapement, escapements[0], 1e-4);
        EXPECT_GT(escapement, 0.3f);
        EXPECT_LT(escapement, 1.0f);
    }
    // Escapements are fractions of the font size, so one advance times size 12 times 4 characters
    // gives the width of the text, to within half a unit.
    EXPECT_NEAR(escapements[0] * 12 * 4, font.StringWidth(text), 0.5);

    // The first value is added after visible characters, the second after spaces. Both are in the
    // unit of the size, so they show up divided by 12: about 0.167 for the "a" and 0.417 for the
    // space at index 2.
    escapement_delta delta{2, 5};
    float spaced[4];
    font.GetEscapements(text, 4, &delta, spaced);
    EXPECT_NEAR(spaced[0], escapements[0] + 2.0f / 12, 1e-4);
    EXPECT_NEAR(spaced[2], escapements[2] + 5.0f / 12, 1e-4);
}

TEST(FontTest, FacesAndStyles)
{
    BFont font;
    // Changing the face alone keeps the family and picks the style that matches.
    font.SetFace(B_BOLD_FACE);
    EXPECT_EQ(names_of(font).style, "Bold");
    EXPECT_EQ(names_of(font).family, "DejaVu Sans");

    ASSERT_EQ(font.SetFamilyAndFace("DejaVu Sans Mono", B_REGULAR_FACE), B_OK);
    EXPECT_EQ(names_of(font).family, "DejaVu Sans Mono");
    EXPECT_EQ(names_of(font).style, "Book");
    // A null family means the current one is kept. The underscore flag has no style of its own, so
    // the style is simply Bold.
    ASSERT_EQ(font.SetFamilyAndFace(nullptr, B_BOLD_FACE | B_UNDERSCORE_FACE), B_OK);
    EXPECT_EQ(names_of(font).family, "DejaVu Sans Mono");
    EXPECT_EQ(names_of(font).style, "Bold");

    // Sizes, shear and rotation keep their ranges.
    font.SetSize(0);
    EXPECT_EQ(font.Size(), 1);
    // NaN must not be stored. It equals nothing, itself included, so the check below would fail if
    // it were.
    font.SetSize(NAN);
    EXPECT_EQ(font.Size(), 1);
    // Too small a value is raised to the lower limit, here from 10 to 45.
    font.SetShear(10);
    EXPECT_EQ(font.Shear(), 45);
    font.SetRotation(30);
    EXPECT_EQ(font.Rotation(), 30);
    BFont copy(&font);
    EXPECT_EQ(copy, font);
    // The copy was equal until now, so this shows that rotation takes part in the comparison.
    copy.SetRotation(0);
    EXPECT_NE(copy, font);
}

TEST(FontTest, FamilyListsAndCodes)
{
    int32 count = count_font_families();
    ASSERT_GT(count, 0);
    bool found = false;
    for (int32 i = 0; i < count; i++) {
        font_family family;
        uint32 flags = 0;
        ASSERT_EQ(get_font_family(i, &family, &flags), B_OK);
        if (strcmp(family, "DejaVu Sans Mono") == 0) {
            EXPECT_TRUE(flags & B_IS_FIXED);
        }
        found = found || strcmp(family, "DejaVu Sans") == 0;
    }
    EXPECT_TRUE(found);
    font_family family;
    // Valid indexes run from 0 to count - 1; count itself and -1 are the nearest values outside.
    EXPECT_EQ(get_font_family(count, &family), B_BAD_VALUE);
    EXPECT_EQ(get_font_family(-1, &family), B_BAD_VALUE);

    int32 styles = count_font_styles("DejaVu Sans");
    ASSERT_GE(styles, 2);
    // Stays false both when no Bold style is listed and when it is listed without the bold flag.
    bool bold = false;
    for (int32 i = 0; i < styles; i++) {
        font_style style;
        uint16 face = 0;
        ASSERT_EQ(get_font_style("DejaVu Sans", i, &style, &face), B_OK);
        if (strcmp(style, "Bold") == 0)
            bold = (face & B_BOLD_FACE) != 0;
    }
    EXPECT_TRUE(bold);
    font_style style;
    EXPECT_EQ(get_font_style("DejaVu Sans", styles, &style), B_BAD_VALUE);
    // Listing does not fall back to a similar family as SetFamilyAndStyle does: an unknown name
    // has no styles.
    EXPECT_EQ(count_font_styles("No Such Family"), 0);

    // A family-and-style code names the same installed face.
    BFont font;
    font.SetFamilyAndStyle(be_bold_font->FamilyAndStyle());
    EXPECT_EQ(names_of(font).family, "DejaVu Sans");
    EXPECT_EQ(names_of(font).style, "Bold");
    // False means that the installed fonts have not changed since they were last read.
    EXPECT_FALSE(update_font_families(true));
}

// Window and drawer threads measure at the same time.
TEST(FontTest, MeasuringFromManyThreads)
{
    // The reference values are taken on one thread before the others start, so any disturbance
    // shows up as a difference.
    const float expected = be_bold_font->StringWidth("Brush: Default");
    font_height expectedHeight;
    be_plain_font->GetHeight(&expectedHeight);
    std::vector<std::thread> threads;
    // One slot for each thread, sized in advance, so no two threads write to the same element and
    // no lock is needed.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; i++) {
                font_height height;
                be_plain_font->GetHeight(&height);
                // Building the font anew each time puts the fallback search under the same load as
                // the measuring.
                BFont title = font_of("Swis721 BT", "Bold", 12);
                // The widths are compared exactly: the same text in the same font has to give the
                // same number on every thread.
                if (be_bold_font->StringWidth("Brush: Default") != expected ||
                    height.ascent != expectedHeight.ascent || title.StringWidth("x") <= 0)
                    failures[t]++;
            }
        });
    // Joining first makes the counts final, and only then does the main thread read them.
    for (std::thread& thread : threads)
        thread.join();
    for (int failure : failures)
        EXPECT_EQ(failure, 0);
}

} // namespace
