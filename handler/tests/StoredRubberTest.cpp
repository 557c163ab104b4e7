/*
 * Applies stored deformation fields to matters and checks the result code together with the cells
 * left behind. A field is a plain copy of one matter's rubber; it is passed with its own size in
 * cells and the size of the image it belongs to, and the two sizes together give its border. The
 * result is 0 when the shapes agree, 1 when the field had to be fitted to another size or border,
 * and -1 when it is refused.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Deformations.h"
#include "HandlerTestSupport.h"
#include "document/StoredRubber.h"

namespace {

// Copies the whole field, border included, row after row. Widening before the multiplication keeps
// the cell count from overflowing 32 bits.
std::vector<rubber_t> copy_of_rubber(Matter* matter)
{
    const rubber_t* rubber = matter->GetRubber();
    return std::vector<rubber_t>(rubber, rubber + (size_t)matter->RubberIntegerWidth() *
                                                      matter->RubberIntegerHeight());
}

} // namespace

TEST(StoredRubber, OfTheMattersShapeIsCopied)
{
    MatterFixture stored(300, 200, 200);
    twirl_strokes(&stored.matter);
    std::vector<rubber_t> field = copy_of_rubber(&stored.matter);
    MatterFixture fixture(300, 200, 200);
    // The field measures 300 + 2 x 200 by 200 + 2 x 200 cells, hence 700 x 600.
    EXPECT_EQ(apply_stored_rubber(&fixture.matter, field.data(), 700, 600, 300, 200), 0);
    EXPECT_EQ(
        std::memcmp(fixture.matter.GetRubber(), field.data(), field.size() * sizeof(rubber_t)), 0);
}

// Of another size it is re-sampled just as the matter's own rubber is when
// the image is replaced.
TEST(StoredRubber, OfAnotherSizeIsResampledAsTheMatterWouldBe)
{
    MatterFixture stored(300, 200, 200);
    twirl_strokes(&stored.matter);
    std::vector<rubber_t> field = copy_of_rubber(&stored.matter);
    struct Case
    {
        int32 width, height;
    } cases[] = {{150, 100}, {451, 300}, {300, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint32> input((size_t)c.width * c.height), output(input.size());
        // The reference result: this constructor builds a matter of the new size from the stored
        // one.
        Matter resampled(&stored.matter, input.data(), output.data(), c.width, c.height);
        MatterFixture fixture(c.width, c.height, 200);
        ASSERT_EQ(apply_stored_rubber(&fixture.matter, field.data(), 700, 600, 300, 200), 1);
        const rubber_t* expected = resampled.GetRubber();
        const rubber_t* cell = fixture.matter.GetRubber();
        size_t cells = (size_t)resampled.RubberIntegerWidth() * resampled.RubberIntegerHeight();
        for (size_t i = 0; i < cells; i++) {
            ASSERT_NEAR(cell[i].x, expected[i].x, 1e-3) << i;
            ASSERT_NEAR(cell[i].y, expected[i].y, 1e-3) << i;
        }
    }
}

// Another border around an image of the same size: the overlap is copied,
// the rest is the identity.
TEST(StoredRubber, OfAnotherBorderKeepsTheOverlap)
{
    // With a border of 3 the field is 36 x 26 cells and starts at (-3, -3). The target's border of
    // 6 makes it 42 x 32, from (-6, -6) to (35, 25), so those two corners lie outside the overlap
    // and must hold their own coordinates.
    MatterFixture stored(30, 20, 3);
    stored.Cell(-3, -3) = rubber_t{-1, -1};
    stored.Cell(5, 7) = rubber_t{5.5f, 6.25f};
    std::vector<rubber_t> field = copy_of_rubber(&stored.matter);
    MatterFixture fixture(30, 20, 6);
    ASSERT_EQ(apply_stored_rubber(&fixture.matter, field.data(), 36, 26, 30, 20), 1);
    EXPECT_EQ(fixture.Cell(-3, -3).x, -1.0f);
    EXPECT_EQ(fixture.Cell(5, 7).x, 5.5f);
    EXPECT_EQ(fixture.Cell(5, 7).y, 6.25f);
    EXPECT_EQ(fixture.Cell(-6, -6).x, -6.0f);
    EXPECT_EQ(fixture.Cell(35, 25).y, 25.0f);
}

TEST(StoredRubber, RefusesWhatIsNoRubber)
{
    MatterFixture fixture(4, 3, 2);
    // The right size for a 4 x 3 image with a border of 2. The nines differ from the identity, so
    // a refused field that was copied anyway would show in the last check.
    std::vector<rubber_t> field(8 * 7, rubber_t{9, 9});
    Matter unusable(nullptr, nullptr, 4, 3, 2, &fixture.distances);
    EXPECT_EQ(apply_stored_rubber(&unusable, field.data(), 8, 7, 4, 3), -1);
    EXPECT_EQ(apply_stored_rubber(nullptr, field.data(), 8, 7, 4, 3), -1);
    EXPECT_EQ(apply_stored_rubber(&fixture.matter, nullptr, 8, 7, 4, 3), -1);
    EXPECT_EQ(apply_stored_rubber(&fixture.matter, field.data(), 8, 7, 0, 3), -1);
    // A width of 7 leaves 3 cells for two sides, which is no whole border.
    EXPECT_EQ(apply_stored_rubber(&fixture.matter, field.data(), 7, 7, 4, 3), -1);
    // Here the width gives a border of 2, but the height leaves 5 cells for two sides.
    EXPECT_EQ(apply_stored_rubber(&fixture.matter, field.data(), 8, 8, 4, 3), -1);
    EXPECT_EQ(fixture.Cell(0, 0).x, 0.0f);
}
