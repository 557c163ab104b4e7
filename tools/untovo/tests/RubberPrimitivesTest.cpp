#include <cmath>

#include <gtest/gtest.h>

#include "RubberField.h"
#include "RubberPrimitives.h"

namespace {

// Deforms the whole rubber by a smooth shift.
void deform(RubberField& field)
{
    for (int y = -field.border; y < field.height - field.border; y++)
        for (int x = -field.border; x < field.width - field.border; x++)
            field.Rubber(x, y) = rubber_t{x + 0.5f + 0.1f * y, y - 0.25f};
}

} // namespace

// The disc around the centre's cell gets values, every other cell of the
// returned square the untouched marker; for centres on either side of 0
// (the disc is centred on the centre rounded down).
TEST(BlendToIdentity, DiscOfFullStrengthRestoresTheIdentity)
{
    struct Case
    {
        float x, y;
        int cellX, cellY;
    } cases[] = {
        {20, 20, 20, 20}, {20.7f, 19.2f, 20, 19}, {-2.5f, -3.25f, -3, -4}, {-0.5f, 7, -1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.x << ", " << c.y);
        RubberField field(40, 40, 12, flat_samples(7, 1));
        deform(field);
        BRect processed = field.Run(RDP_blend_to_id, c.x, c.y);
        EXPECT_EQ(processed, BRect(c.cellX - 6, c.cellY - 6, c.cellX + 6, c.cellY + 6));
        int written = 0;
        for (int y = c.cellY - 6; y <= c.cellY + 6; y++) {
            for (int x = c.cellX - 6; x <= c.cellX + 6; x++) {
                if (cell_distance(x, y, c.cellX, c.cellY) <= 6) {
                    written++;
                    EXPECT_EQ(field.Buffer(x, y).x, (float)x) << x << ", " << y;
                    EXPECT_EQ(field.Buffer(x, y).y, (float)y) << x << ", " << y;
                } else {
                    EXPECT_TRUE(field.Untouched(x, y)) << x << ", " << y;
                }
            }
        }
        // The whole disc (the cells nearer than 7): the same count on every
        // side of 0.
        EXPECT_EQ(written, 145);
        // Outside the square nothing is written at all.
        EXPECT_EQ(field.Buffer(c.cellX - 7, c.cellY).x, 7777);
        EXPECT_EQ(field.Buffer(c.cellX, c.cellY + 7).x, 7777);
    }
}

TEST(BlendToIdentity, StrengthMixesTheOldValueWithTheIdentity)
{
    std::vector<float> samples = {1, 0.75f, 0.5f, 0.25f, 0};
    RubberField field(20, 20, 5, samples);
    deform(field);
    field.Run(RDP_blend_to_id, 10.4f, 10.6f);
    for (int y = 6; y <= 14; y++) {
        for (int x = 6; x <= 14; x++) {
            int k = cell_distance(x, y, 10, 10);
            if (k > 4) {
                EXPECT_TRUE(field.Untouched(x, y));
                continue;
            }
            float e = samples[k];
            rubber_t old = field.Rubber(x, y);
            EXPECT_EQ(field.Buffer(x, y).x, e * x + (1 - e) * old.x) << x << ", " << y;
            EXPECT_EQ(field.Buffer(x, y).y, (1 - e) * old.y + e * y) << x << ", " << y;
        }
    }
}

// The radius is the envelope's (right - left) + 1, but never more samples
// than the envelope has, nor beyond the distance table.
TEST(BlendToIdentity, RadiusIsBoundedByTheSamplesAndTheTable)
{
    struct Case
    {
        int samples;
        float right;
        int tableRadius;
        int radius;
    } cases[] = {{11, 9, 201, 10}, {11, 40, 201, 10}, {11, 9, 4, 4}, {11, 3.5f, 201, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " table " << c.tableRadius);
        RubberField field(30, 30, 20, flat_samples(c.samples, 1), c.tableRadius);
        field.envelope.SetRight(c.right);
        // A negative centre at the table's reach: every lookup stays inside.
        BRect processed = field.Run(RDP_blend_to_id, -3.5f, 12.5f);
        EXPECT_EQ(processed, BRect(-4 - c.radius, 12 - c.radius, -4 + c.radius, 12 + c.radius));
        EXPECT_FALSE(field.Untouched(-4 - c.radius, 12));
        EXPECT_FALSE(field.Untouched(-4 + c.radius, 12));
        EXPECT_TRUE(field.Untouched(-4 - c.radius, 12 - c.radius));
    }
}

TEST(BlendToIdentity, BrushAtTheRubberEdgeIsClipped)
{
    RubberField field(10, 10, 3, flat_samples(6, 1));
    BRect processed = field.Run(RDP_blend_to_id, -2, 11.5f);
    EXPECT_EQ(processed, BRect(-3, 6, 3, 12));
    // A brush wholly outside the rubber processes an empty rectangle.
    BRect outside = field.Run(RDP_blend_to_id, -40, 5);
    EXPECT_FALSE(outside.IsValid());
}

// Calls that cannot work return (0, 0, 0, 0) with buffer cell (0, 0) marked
// untouched, so that committing that rectangle changes nothing.
TEST(RubberPrimitives, NothingToDoLeavesCellZeroUntouched)
{
    float shortStroke[3] = {0.005f, 0, 10};
    float move[2] = {1, 0};
    struct Case
    {
        const char* name;
        RubberField::Primitive primitive;
        float* values;
        bool noTable;
        bool noScratch;
        float x;
    } cases[] = {
        {"short translate", RDP_translate, shortStroke, false, false, 5},
        {"move without values", RDP_move, nullptr, false, false, 5},
        {"move without scratch", RDP_move, move, false, true, 5},
        {"blend without table", RDP_blend_to_id, nullptr, true, false, 5},
        {"blend at a centre that is not a number", RDP_blend_to_id, nullptr, false, false, NAN},
        {"zoom without values", RDP_zoom, nullptr, false, false, 5},
        {"twirl without values", RDP_twirl, nullptr, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RubberField field(10, 10, 3, flat_samples(4, 1));
        if (c.noTable)
            field.parameters.distances = nullptr;
        if (c.noScratch)
            field.inputs[2] = nullptr;
        EXPECT_EQ(field.Run(c.primitive, c.x, 5, c.values), BRect(0, 0, 0, 0));
        EXPECT_TRUE(field.Untouched(0, 0));
        EXPECT_EQ(field.Buffer(1, 0).x, 7777);
        EXPECT_EQ(field.Buffer(5, 5).x, 7777);
    }
}

// Identity-preserving settings copy the old rubber into the disc; others
// sample the identity rubber at their source positions, which then come back
// as they are.
TEST(RubberWarps, SourcePositionsOnTheIdentity)
{
    float still[3] = {0, 0, 0};
    float one[1] = {1};
    float move[2] = {2, -1};
    float farMove[2] = {100, 0};
    float twice[1] = {2};
    float quarter[1] = {(float)M_PI / 2};
    struct Case
    {
        const char* name;
        RubberField::Primitive primitive;
        float* values;
        bool deformed;
        // The expected source of cell (x, y) for centre P = (20.25, 19.5).
        rubber_t (*source)(float x, float y);
    } cases[] = {
        {"move by nothing", RDP_move, still, true, nullptr},
        {"zoom by 1", RDP_zoom, one, true, nullptr},
        {"twirl by 0", RDP_twirl, still, true, nullptr},
        {"move", RDP_move, move, false,
         [](float x, float y) {
             return rubber_t{x + 2, y - 1};
         }},
        {"long move", RDP_move, farMove, false,
         [](float x, float y) {
             return rubber_t{x + 6.0f / 1.1f, y};
         }},
        {"zoom", RDP_zoom, twice, false,
         [](float x, float y) {
             return rubber_t{20.25f + (x - 20.25f) * 2, 19.5f + (y - 19.5f) * 2};
         }},
        {"twirl", RDP_twirl, quarter, false,
         [](float x, float y) {
             return rubber_t{20.25f + (y - 19.5f), 19.5f - (x - 20.25f)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RubberField field(40, 40, 20, flat_samples(7, 1));
        if (c.deformed)
            deform(field);
        BRect processed = field.Run(c.primitive, 20.25f, 19.5f, c.values);
        EXPECT_EQ(processed, BRect(14, 13, 26, 25));
        for (int y = 13; y <= 25; y++) {
            for (int x = 14; x <= 26; x++) {
                if (cell_distance(x, y, 20, 19) > 6) {
                    EXPECT_TRUE(field.Untouched(x, y)) << x << ", " << y;
                    continue;
                }
                rubber_t expected =
                    c.source != nullptr ? c.source((float)x, (float)y) : field.Rubber(x, y);
                EXPECT_NEAR(field.Buffer(x, y).x, expected.x, 1e-4) << x << ", " << y;
                EXPECT_NEAR(field.Buffer(x, y).y, expected.y, 1e-4) << x << ", " << y;
            }
        }
    }
}

// Between cells the old rubber is interpolated; beyond the rubber the source
// position itself is taken.
TEST(RubberWarps, SamplingBetweenCellsAndBeyondTheRubber)
{
    RubberField field(10, 10, 2, flat_samples(3, 1));
    deform(field);
    float half[2] = {0.5f, 0.5f};
    field.Run(RDP_move, 5, 5, half);
    rubber_t a = field.Rubber(5, 5), b = field.Rubber(6, 5), c = field.Rubber(5, 6),
             d = field.Rubber(6, 6);
    EXPECT_FLOAT_EQ(field.Buffer(5, 5).x, (a.x + b.x + c.x + d.x) / 4);
    EXPECT_FLOAT_EQ(field.Buffer(5, 5).y, (a.y + b.y + c.y + d.y) / 4);

    // The last cell of the rubber is 11; a source beyond it comes back as it is.
    float right[2] = {1.5f, 0};
    field.Run(RDP_move, 11, 4, right);
    EXPECT_FLOAT_EQ(field.Buffer(11, 4).x, 12.5f);
    EXPECT_FLOAT_EQ(field.Buffer(11, 4).y, 4);
    EXPECT_FLOAT_EQ(field.Buffer(9, 4).x, (field.Rubber(10, 4).x + field.Rubber(11, 4).x) / 2);
}

// A stroke from P to E: the cells within R of the segment move back by the
// displacement d = 0.2 · min(|v|, limit) along it, weighted by the envelope
// at their distance from the segment.
TEST(RubberTranslate, CapsuleAroundTheStroke)
{
    struct Case
    {
        float vx, vy, limit;
        float dx, dy;
    } cases[] = {
        {8, 0, 100, 1.6f, 0},     // d = 0.2 · v
        {8, 0, 5, 1.0f, 0},       // the stroke taken as long as the limit
        {0, -6, 6, 0, -1.2f},     // the limit equal to the stroke
        {6, 8, 1000, 1.2f, 1.6f}, // a slanting stroke
    };
    std::vector<float> samples = {1, 1, 0.5f, 0.5f, 0.25f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.vx << ", " << c.vy << " limit " << c.limit);
        RubberField field(40, 40, 10, samples);
        float values[3] = {c.vx, c.vy, c.limit};
        const float px = 15.5f, py = 16.25f;
        BRect processed = field.Run(RDP_translate, px, py, values);
        EXPECT_EQ(processed, BRect(std::floor(std::fmin(px, px + c.vx) - 5),
                                   std::floor(std::fmin(py, py + c.vy) - 5),
                                   std::ceil(std::fmax(px, px + c.vx) + 5),
                                   std::ceil(std::fmax(py, py + c.vy) + 5)));
        float m = std::hypot(c.vx, c.vy), ux = c.vx / m, uy = c.vy / m;
        for (int y = (int)processed.top; y <= (int)processed.bottom; y++) {
            for (int x = (int)processed.left; x <= (int)processed.right; x++) {
                float deltaX = x - px, deltaY = y - py;
                float t = ux * deltaX + uy * deltaY;
                int k;
                if (t < 0)
                    k = cell_distance(x, y, 15, 16);
                else if (t > m)
                    k = cell_distance(x, y, (int)std::floor(px + c.vx), (int)std::floor(py + c.vy));
                else
                    k = (int)std::fabs(-uy * deltaX + ux * deltaY);
                if (k > 5) {
                    EXPECT_TRUE(field.Untouched(x, y)) << x << ", " << y;
                    continue;
                }
                EXPECT_NEAR(field.Buffer(x, y).x, x - c.dx * samples[k], 1e-4) << x << ", " << y;
                EXPECT_NEAR(field.Buffer(x, y).y, y - c.dy * samples[k], 1e-4) << x << ", " << y;
            }
        }
    }
}

// Zoom by 1 and twirl by 0 copy the old rubber bit for bit, wherever the
// centre lies between cells, also in the cells of the rubber's outermost
// rows and columns (whose source positions lie exactly on the bounds).
TEST(RubberWarps, IdentitySettingsCopyTheRubberExactly)
{
    float one[1] = {1};
    float none[1] = {0};
    struct Case
    {
        const char* name;
        RubberField::Primitive primitive;
        float* values;
    } primitives[] = {{"zoom by 1", RDP_zoom, one}, {"twirl by 0", RDP_twirl, none}};
    // Centres that are no binary fractions, inside and at each edge of the
    // 30 x 20 rubber (image 20 x 10, border 5: cells -5..24, -5..14).
    const float centres[][2] = {{10.3f, 4.7f}, {-4.9f, 3.1f},  {24.7f, 9.9f},
                                {7.1f, -4.3f}, {13.3f, 14.6f}, {-4.6f, -4.8f}};
    for (const Case& c : primitives) {
        for (const auto& centre : centres) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << centre[0] << ", " << centre[1]);
            RubberField field(20, 10, 5, flat_samples(9, 1));
            // A deformation that moves the border too, and not by whole cells.
            for (int y = -5; y < 15; y++)
                for (int x = -5; x < 25; x++)
                    field.Rubber(x, y) = rubber_t{x + 0.37f + 0.013f * y, y - 0.71f + 0.021f * x};
            BRect processed = field.Run(c.primitive, centre[0], centre[1], c.values);
            ASSERT_TRUE(processed.IsValid());
            int written = 0;
            for (int y = (int)processed.top; y <= (int)processed.bottom; y++) {
                for (int x = (int)processed.left; x <= (int)processed.right; x++) {
                    if (field.Untouched(x, y))
                        continue;
                    written++;
                    EXPECT_EQ(field.Buffer(x, y).x, field.Rubber(x, y).x) << x << ", " << y;
                    EXPECT_EQ(field.Buffer(x, y).y, field.Rubber(x, y).y) << x << ", " << y;
                }
            }
            EXPECT_GT(written, 40);
        }
    }
}
