#include <cmath>
#include <random>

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
        {"short push", RDP_push, shortStroke, false, false, 5},
        {"push without values", RDP_push, nullptr, false, false, 5},
        {"smooth without values", RDP_smooth, nullptr, false, false, 5},
        {"smooth without scratch", RDP_smooth, move, false, true, 5},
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

// A stroke from P to E: the cells within R of the segment take the old
// rubber at c - d, weighted by the envelope at their distance from the
// segment. Translate moves the content along the stroke by
// d = 0.2 · min(|v|, limit); push moves it sideways by amount · |v|, to the
// left of the direction of travel on the screen (y down) for a positive
// amount.
TEST(RubberStrokes, CapsuleAroundTheStroke)
{
    struct Case
    {
        const char* name;
        RubberField::Primitive primitive;
        float vx, vy, value;
        float dx, dy;
    } cases[] = {
        {"translate", RDP_translate, 8, 0, 100, 1.6f, 0},
        {"translate to the limit", RDP_translate, 8, 0, 5, 1.0f, 0},
        {"translate by the limit", RDP_translate, 0, -6, 6, 0, -1.2f},
        {"translate slanting", RDP_translate, 6, 8, 1000, 1.2f, 1.6f},
        {"push going right moves up", RDP_push, 4, 0, 0.5f, 0, -2},
        {"push going down moves right", RDP_push, 0, 3, 1, 3, 0},
        {"push going left moves down", RDP_push, -2, 0, 1, 0, 2},
        {"push to the right", RDP_push, 4, 0, -0.5f, 0, 2},
        {"push slanting", RDP_push, 3, 4, 0.2f, 0.8f, -0.6f},
        // Never more than R / 1.1 (R = 5).
        {"push far", RDP_push, 10, 0, 1, 0, -5 / 1.1f},
    };
    std::vector<float> samples = {1, 1, 0.5f, 0.5f, 0.25f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RubberField field(40, 40, 10, samples);
        float values[3] = {c.vx, c.vy, c.value};
        const float px = 15.5f, py = 16.25f;
        BRect processed = field.Run(c.primitive, px, py, values);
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

namespace {

// The mean displacement over the (2h + 1)² box around (x, y), cut off at the
// rubber's edge, the plain way.
rubber_t box_mean(RubberField& field, int x, int y, int h)
{
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int j = y - h; j <= y + h; j++) {
        for (int i = x - h; i <= x + h; i++) {
            if (i < -field.border || i >= field.width - field.border || j < -field.border ||
                j >= field.height - field.border)
                continue;
            sumX += field.Rubber(i, j).x - i;
            sumY += field.Rubber(i, j).y - j;
            count++;
        }
    }
    return rubber_t{(float)(sumX / count), (float)(sumY / count)};
}

// The sum of squared differences between neighbouring displacements inside
// the square of half side r around (cx, cy): how jagged the warp is there.
double roughness(const std::vector<rubber_t>& cells, RubberField& field, int cx, int cy, int r)
{
    auto at = [&](int x, int y) {
        const rubber_t& c = cells[(size_t)(y + field.border) * field.width + x + field.border];
        return rubber_t{c.x - x, c.y - y};
    };
    double sum = 0;
    for (int y = cy - r; y < cy + r; y++) {
        for (int x = cx - r; x < cx + r; x++) {
            rubber_t a = at(x, y), right = at(x + 1, y), below = at(x, y + 1);
            sum += (a.x - right.x) * (a.x - right.x) + (a.y - right.y) * (a.y - right.y);
            sum += (a.x - below.x) * (a.x - below.x) + (a.y - below.y) * (a.y - below.y);
        }
    }
    return sum;
}

} // namespace

// At full strength a cell takes the box mean of the displacement around it;
// at part strength it moves that part of the way; beyond R it is untouched.
// Near the rubber's edge the box is cut off.
TEST(RubberSmooth, CellsMoveTowardsTheBoxMean)
{
    struct Case
    {
        const char* name;
        float x, y;
        float amount;
        int h;
    } cases[] = {
        {"inside", 20.5f, 15.25f, 1, 2},   {"part strength", 20, 15, 0.25f, 3},
        {"at the left edge", -7, 4, 1, 2}, {"at the bottom right corner", 47, 37, 0.5f, 4},
        {"a box of one", 12, 12, 1, 1},
    };
    std::vector<float> samples = {1, 1, 0.75f, 0.5f, 0.5f, 0.25f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RubberField field(40, 30, 8, samples);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> jitter(-2, 2);
        for (int y = -8; y < 38; y++)
            for (int x = -8; x < 48; x++)
                field.Rubber(x, y) = rubber_t{x + jitter(random), y + jitter(random)};
        field.scratch.assign(rdp_smooth_scratch_floats(6, c.h), 0);
        field.inputs[2] = field.scratch.data();
        float values[2] = {c.amount, (float)c.h};
        BRect processed = field.Run(RDP_smooth, c.x, c.y, values);
        int cx = (int)std::floor(c.x), cy = (int)std::floor(c.y);
        EXPECT_EQ(processed, BRect(cx - 6, cy - 6, cx + 6, cy + 6) & field.bounds);
        for (int y = (int)processed.top; y <= (int)processed.bottom; y++) {
            for (int x = (int)processed.left; x <= (int)processed.right; x++) {
                int k = cell_distance(x, y, cx, cy);
                if (k > 6) {
                    EXPECT_TRUE(field.Untouched(x, y)) << x << ", " << y;
                    continue;
                }
                float w = c.amount * samples[k];
                rubber_t old = field.Rubber(x, y);
                rubber_t mean = box_mean(field, x, y, c.h);
                EXPECT_NEAR(field.Buffer(x, y).x, old.x + w * (mean.x - (old.x - x)), 1e-4)
                    << x << ", " << y;
                EXPECT_NEAR(field.Buffer(x, y).y, old.y + w * (mean.y - (old.y - y)), 1e-4)
                    << x << ", " << y;
            }
        }
    }
}

// A field without roughness keeps every value exactly, at the edge too (the
// shifts are binary fractions, so that the field is even in float).
TEST(RubberSmooth, EvenFieldsStayExactly)
{
    struct Case
    {
        const char* name;
        float shiftX, shiftY;
        float x, y;
    } cases[] = {{"identity", 0, 0, 20, 15},
                 {"uniform shift", 3.25f, -1.75f, 20.4f, 15.6f},
                 {"uniform shift at the corner", 0.125f, 0.75f, -8, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RubberField field(40, 30, 8, flat_samples(8, 1));
        for (int y = -8; y < 38; y++)
            for (int x = -8; x < 48; x++)
                field.Rubber(x, y) = rubber_t{x + c.shiftX, y + c.shiftY};
        field.scratch.assign(rdp_smooth_scratch_floats(7, 3), 0);
        field.inputs[2] = field.scratch.data();
        float values[2] = {1, 3};
        BRect processed = field.Run(RDP_smooth, c.x, c.y, values);
        for (int y = (int)processed.top; y <= (int)processed.bottom; y++) {
            for (int x = (int)processed.left; x <= (int)processed.right; x++) {
                if (field.Untouched(x, y))
                    continue;
                EXPECT_EQ(field.Buffer(x, y).x, field.Rubber(x, y).x) << x << ", " << y;
                EXPECT_EQ(field.Buffer(x, y).y, field.Rubber(x, y).y) << x << ", " << y;
            }
        }
    }
}

// Smoothing a jagged warp lowers its roughness under the brush.
TEST(RubberSmooth, JaggedWarpBecomesSmoother)
{
    RubberField field(60, 60, 10, flat_samples(16, 1));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
    for (int y = -10; y < 70; y++)
        for (int x = -10; x < 70; x++)
            field.Rubber(x, y) =
                rubber_t{x + 2 * std::sin(0.3f * y) + jitter(random), y + jitter(random)};
    field.scratch.assign(rdp_smooth_scratch_floats(15, 3), 0);
    field.inputs[2] = field.scratch.data();
    float values[2] = {1, 3};
    field.Run(RDP_smooth, 30, 30, values);
    std::vector<rubber_t> after = field.rubber;
    for (int y = 20; y <= 40; y++)
        for (int x = 20; x <= 40; x++)
            if (!field.Untouched(x, y))
                after[(size_t)(y + 10) * field.width + x + 10] = field.Buffer(x, y);
    double before = roughness(field.rubber, field, 30, 30, 8);
    double smoothed = roughness(after, field, 30, 30, 8);
    EXPECT_LT(smoothed, 0.2 * before);
}
