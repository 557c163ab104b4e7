/*
 * Tests the rubber codec with byte-exact streams, round trips and broken input. A stream is an
 * eight-byte header holding the rubber and image sizes as big-endian 16-bit numbers, then one
 * record for each cell from (0, 0) to (w, h), row by row. Matter from a fixture goes through
 * FlattenRubber, is compared in places with a plain second writer, and comes back through
 * UnflattenRubber into a Decoded, whose cells are held against the fixture's. Deltas are counted
 * in steps of 1/20 pixel against the left and upper neighbours, so moving one cell also changes
 * the records of the cells after it.
 */
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Deformations.h"
#include "HandlerTestSupport.h"
#include "document/RubberCompression.h"

namespace {

typedef std::vector<uint8> Bytes;

Bytes flatten(Matter* matter)
{
    void* data = nullptr;
    uint32 size = 0;
    EXPECT_EQ(FlattenRubber(matter, &data, &size), 0);
    // The EXPECT above does not stop the test, so a failed writer ends here with empty Bytes
    // instead of a range built on null.
    if (data == nullptr)
        return Bytes();
    Bytes bytes((uint8*)data, (uint8*)data + size);
    // The writer's buffer belongs to the caller and goes back with free, unlike the decoded
    // rubber, which is released with delete[].
    std::free(data);
    return bytes;
}

// The writer as first designed, predicting each cell from the rubber itself
// rather than from what the reader decodes (no alert, no clamping): the
// reference that the cases below must code the same under.
Bytes flatten_from_rubber(Matter* matter)
{
    int32 w = matter->ImageIntegerWidth(), h = matter->ImageIntegerHeight();
    int32 W = matter->RubberIntegerWidth(), H = matter->RubberIntegerHeight();
    Bytes out = {(uint8)(W >> 8), (uint8)W, (uint8)(H >> 8), (uint8)H,
                 (uint8)(w >> 8), (uint8)w, (uint8)(h >> 8), (uint8)h};
    rubber_t* first = nullptr;
    int32 step = 0;
    matter->GetRubberPointerAndStep(BRect(0, 0, w, h), &first, &step);
    auto displacement = [&](int32 c, int32 r, int component) -> float {
        // Neighbours off the left or top edge count as undisplaced, so the first row and column
        // are predicted from one neighbour and cell (0, 0) from none.
        if (c < 0 || r < 0)
            return 0;
        // Rows lie a whole rubber width apart, borders included, so the index uses W and not w.
        const rubber_t& cell = first[(size_t)r * W + c];
        return component == 0 ? cell.x - (float)c : cell.y - (float)r;
    };
    // Both loops include their upper bound: a 100 x 50 image codes 101 x 51 cells.
    for (int32 r = 0; r <= h; r++) {
        for (int32 c = 0; c <= w; c++) {
            uint8 bits[2];
            int32 values[2];
            bool wide = false;
            for (int component = 0; component < 2; component++) {
                // The prediction is the sum of the left and upper displacements, with no diagonal
                // term, so even a uniform shift leaves a delta of minus the shift in the inner
                // cells.
                float d = displacement(c, r, component) - displacement(c - 1, r, component) -
                          displacement(c, r - 1, component);
                if (std::fabs(d) < 0.05f)
                    d = 0;
                values[component] = 0;
                // Code 0 means no delta, 1 exactly plus one pixel and 3 exactly minus one; these
                // need no value byte. Code 2 announces a stored value.
                if (d == 0) {
                    bits[component] = 0;
                } else if (d == 1.0f) {
                    bits[component] = 1;
                } else if (d == -1.0f) {
                    bits[component] = 3;
                } else {
                    bits[component] = 2;
                    // Truncation goes towards zero: 0.07 x 20 = 1.4 is stored as 1, and -0.07 as
                    // -1.
                    values[component] = (int32)std::trunc(d * 20);
                    // 6.3 pixels are 126 steps, so whatever stays below this limit fits in a
                    // signed byte.
                    if (!(std::fabs(d) < 6.3f))
                        wide = true;
                }
            }
            // The x code sits in bits 4 and 5, the y code in bits 2 and 3. The 0x40 flag covers
            // the whole record: one large component widens the other's value too. Two wide values
            // give 0x20 + 0x08 + 0x40 = 0x68.
            out.push_back((uint8)((bits[0] << 4) | (bits[1] << 2) | (wide ? 0x40 : 0)));
            for (int component = 0; component < 2; component++) {
                if (bits[component] != 2)
                    continue;
                // The high byte goes first, as in the header.
                if (wide)
                    out.push_back((uint8)((uint32)values[component] >> 8));
                out.push_back((uint8)values[component]);
            }
        }
    }
    return out;
}

// Decodes in its constructor and owns the resulting array. Helpers take it by reference, since two
// owners would delete the same array.
struct Decoded
{
    // The starting values let a refused stream be told from a decoded one, and a null rubber is
    // harmless to delete[].
    int32 result = -1;
    rubber_t* rubber = nullptr;
    int32 bytes = -1, rubberWidth = -1, rubberHeight = -1, imageWidth = -1, imageHeight = -1;

    explicit Decoded(const Bytes& data)
    {
        result = UnflattenRubber(data.data(), (uint32)data.size(), &rubber, &bytes, &rubberWidth,
                                 &rubberHeight, &imageWidth, &imageHeight);
    }
    ~Decoded() { delete[] rubber; }
    rubber_t& Cell(int32 x, int32 y)
    {
        // One border serves both axes because the reader rejects streams whose borders differ.
        // With a 500-wide rubber and a 100-wide image it is 200, so Cell(-200, -200) is element 0
        // and Cell(0, 0) is element 200 x 500 + 200 = 100200.
        int32 border = (rubberWidth - imageWidth) / 2;
        return rubber[(size_t)(y + border) * rubberWidth + x + border];
    }
};

// The largest difference, over the coded area, between the decoded rubber
// and the matter's.
double largest_error(MatterFixture& fixture, Decoded& decoded)
{
    double largest = 0;
    for (int32 y = 0; y <= fixture.matter.ImageIntegerHeight(); y++) {
        for (int32 x = 0; x <= fixture.matter.ImageIntegerWidth(); x++) {
            largest =
                std::max(largest, std::fabs((double)decoded.Cell(x, y).x - fixture.Cell(x, y).x));
            largest =
                std::max(largest, std::fabs((double)decoded.Cell(x, y).y - fixture.Cell(x, y).y));
        }
    }
    return largest;
}

// The offset of the record of coded cell (c, r) in a stream of one-byte
// records only up to it.
size_t record_offset(int32 c, int32 r, int32 w)
{
    // Eight header bytes come first, then w + 1 records a row: cell (2, 1) at w = 5 is at 8 + 6 +
    // 2 = 16.
    return 8 + (size_t)r * (w + 1) + c;
}

} // namespace

TEST(RubberCompression, IdentityCodesOneZeroByteACellAndCountsThem)
{
    MatterFixture fixture(100, 50, 200);
    // Capture surrounds the writer alone, so the text compared below holds just its statistics.
    testing::internal::CaptureStdout();
    Bytes bytes = flatten(&fixture.matter);
    std::string statistics = testing::internal::GetCapturedStdout();

    ASSERT_EQ(bytes.size(), 8u + 101u * 51u);
    // 0x01F4 is 500 = 100 + 2 x 200 and 0x01C2 is 450 = 50 + 2 x 200.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              (Bytes{0x01, 0xF4, 0x01, 0xC2, 0, 100, 0, 50}));
    for (size_t i = 8; i < bytes.size(); i++)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes, flatten_from_rubber(&fixture.matter));
    // 5159 is the header plus 5151 records; the percentage is taken against 100 x 50 cells of 8
    // bytes, 5159 / 40000 = 12.90.
    EXPECT_EQ(statistics, "compression done: bytes=5159  percent=12.90 \n"
                          "number of 1-byte encodings=5151\n"
                          "          2-byte encodings=0\n"
                          "          3-byte encodings=0\n"
                          "          4-byte encodings=0\n"
                          "          5-byte encodings=0\n");

    Decoded decoded(bytes);
    ASSERT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.bytes, 500 * 450 * 8);
    EXPECT_EQ(decoded.rubberWidth, 500);
    EXPECT_EQ(decoded.rubberHeight, 450);
    EXPECT_EQ(decoded.imageWidth, 100);
    EXPECT_EQ(decoded.imageHeight, 50);
    // Runs over the whole rubber, so the border, which has no records, must come back as identity
    // too.
    for (int32 y = -200; y < 250; y++) {
        for (int32 x = -200; x < 300; x++) {
            ASSERT_EQ(decoded.Cell(x, y).x, (float)x);
            ASSERT_EQ(decoded.Cell(x, y).y, (float)y);
        }
    }
}

TEST(RubberCompression, ShiftCodesTheFirstCellAndCorrectsThePrediction)
{
    MatterFixture fixture(6, 4, 3);
    rubber_t* rubber = fixture.matter.GetRubber();
    // The border of 3 makes the rubber 12 x 10; border cells move as well but are not coded.
    for (int32 i = 0; i < 12 * 10; i++)
        rubber[i].x += 0.5f;
    Bytes bytes = flatten(&fixture.matter);
    EXPECT_EQ(bytes, flatten_from_rubber(&fixture.matter));

    Bytes expected = {0, 12, 0, 10, 0, 6, 0, 4};
    for (int32 r = 0; r <= 4; r++) {
        for (int32 c = 0; c <= 6; c++) {
            // The corner has no neighbours and stores 0.5 x 20 = 10. Along the edges 0.5 - 0.5
            // leaves nothing, and inside 0.5 - 0.5 - 0.5 = -0.5 is stored as -10, or 0xF6.
            if (c == 0 && r == 0)
                expected.insert(expected.end(), {0x20, 10});
            else if (c == 0 || r == 0)
                expected.push_back(0x00);
            else
                expected.insert(expected.end(), {0x20, 0xF6});
        }
    }
    EXPECT_EQ(bytes, expected);

    Decoded decoded(bytes);
    ASSERT_EQ(decoded.result, 0);
    // Exact equality is fair here because ten steps are exactly half a pixel.
    EXPECT_EQ(largest_error(fixture, decoded), 0);
}

// One cell of an identity rubber displaced: its record, and those of the
// cells whose prediction it enters, under both writers.
TEST(RubberCompression, SingleDeltasCodeAsTheFormatSays)
{
    // The neighbour sees the displacement with its sign turned. One pixel right and one up gives
    // 0x10 + 0x0C = 0x1C, then 0x30 + 0x04 = 0x34 beside it. 7.0 is 140 steps, too many for a
    // signed byte; 6.3 is only 126 but the limit excludes it, and it takes the 0.1 beside it to 16
    // bits as well.
    struct Case
    {
        const char* name;
        float dx, dy;
        Bytes record;      // of the cell itself
        Bytes rightRecord; // of the cell right of it (the cell below is alike)
    } cases[] = {
        {"0.049 is below a step", 0.049f, 0, {0x00}, {0x00}},
        {"0.07 is one step", 0.07f, 0, {0x20, 0x01}, {0x20, 0xFF}},
        {"-0.07 is minus one step", -0.07f, 0, {0x20, 0xFF}, {0x20, 0x01}},
        {"one pixel has its own bits", 1.0f, -1.0f, {0x1C}, {0x34}},
        {"7.0 in y takes 16 bits", 0, 7.0f, {0x48, 0x00, 0x8C}, {0x48, 0xFF, 0x74}},
        {"6.3 in x takes 16 bits",
         6.3f,
         0.1f,
         {0x68, 0x00, 0x7E, 0x00, 0x02},
         {0x68, 0xFF, 0x82, 0xFF, 0xFE}},
        {"6.25 fits in a byte", 6.25f, 0, {0x20, 0x7D}, {0x20, 0x83}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps displacements from adding up.
        MatterFixture fixture(5, 4, 2);
        fixture.Cell(2, 1).x += c.dx;
        fixture.Cell(2, 1).y += c.dy;
        Bytes bytes = flatten(&fixture.matter);
        EXPECT_EQ(bytes, flatten_from_rubber(&fixture.matter));

        // Cells before (2, 1) take one byte each.
        size_t at = record_offset(2, 1, 5);
        // Stops before the slices below could run past the end of a short stream.
        ASSERT_GE(bytes.size(), at + c.record.size() + c.rightRecord.size());
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + c.record.size()), c.record);
        // Records follow each other along the row, so the right neighbour's begins where this one
        // ends.
        at += c.record.size();
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + c.rightRecord.size()),
                  c.rightRecord);

        Decoded decoded(bytes);
        ASSERT_EQ(decoded.result, 0);
        EXPECT_LT(largest_error(fixture, decoded), 0.05);
    }
}

// A real deformation: a predictor that follows the rubber rather than the
// decoded values lets quantisation errors add up along every path, so its
// stream decodes far from the rubber; predicting from the decoded values
// keeps every component within one step.
TEST(RubberCompression, TwirledRubberDecodesWithinOneStep)
{
    MatterFixture fixture(320, 210, 200);
    twirl_strokes(&fixture.matter);
    Bytes bytes = flatten(&fixture.matter);
    Decoded decoded(bytes);
    ASSERT_EQ(decoded.result, 0);
    EXPECT_LT(largest_error(fixture, decoded), 0.05);
    // The strokes did deform it, and it still compresses.
    MatterFixture untouched(320, 210, 200);
    // Decoding an untouched rubber gives the identity to measure against: the error from it is how
    // far the strokes moved the cells.
    Decoded identity(flatten(&untouched.matter));
    EXPECT_GT(largest_error(fixture, identity), 5.0);
    // Half of the raw image cells: 320 x 210 x 8 / 2 = 268800 bytes.
    EXPECT_LT(bytes.size(), 320u * 210u * 8u / 2u);

    // Outside the coded area the decoded rubber is the identity.
    EXPECT_EQ(decoded.Cell(-1, 5).x, -1.0f);
    // The coded area ends at (320, 210), so this is the first cell diagonally past it.
    EXPECT_EQ(decoded.Cell(321, 211).y, 211.0f);
    EXPECT_EQ(decoded.Cell(-200, -200).x, -200.0f);

    Decoded drifting(flatten_from_rubber(&fixture.matter));
    ASSERT_EQ(drifting.result, 0);
    EXPECT_GT(largest_error(fixture, drifting), 1.0);
}

TEST(RubberCompression, WriterRefusesWhatItCannotCode)
{
    MatterFixture fixture(4, 3, 2);
    MatterFixture noBorder(4, 3, 0);
    Matter unusable(nullptr, nullptr, 4, 3, 2, &fixture.distances);
    // Recognisable starting values show that a refused call leaves its outputs alone.
    void* data = (void*)0x1;
    uint32 size = 77;
    EXPECT_EQ(FlattenRubber(nullptr, &data, &size), -1);
    EXPECT_EQ(FlattenRubber(&fixture.matter, nullptr, &size), -1);
    EXPECT_EQ(FlattenRubber(&fixture.matter, &data, nullptr), -1);
    EXPECT_EQ(FlattenRubber(&unusable, &data, &size), -1);
    // A rubber without a border is refused here, just as the reader rejects one as wide as its
    // image.
    EXPECT_EQ(FlattenRubber(&noBorder.matter, &data, &size), -1);
    EXPECT_EQ(data, (void*)0x1);
    EXPECT_EQ(size, 77u);
}

TEST(RubberCompression, ReaderRejectsBrokenBuffers)
{
    MatterFixture fixture(3, 2, 1);
    // The two displacements give the stream plain, 8-bit and 16-bit records, so cutting it short
    // tests more than zero bytes.
    fixture.Cell(1, 1).y += 7.0f;
    fixture.Cell(2, 0).x += 0.5f;
    const Bytes good = flatten(&fixture.matter);
    // The intact stream must decode first, or the rejections below would prove nothing about the
    // damage.
    ASSERT_EQ(Decoded(good).result, 0);

    auto header = [](int W, int H, int w, int h) {
        Bytes bytes = {(uint8)(W >> 8), (uint8)W, (uint8)(H >> 8), (uint8)H,
                       (uint8)(w >> 8), (uint8)w, (uint8)(h >> 8), (uint8)h};
        // Appends the exact number of zero records for the image, so that only the sizes in the
        // header can be at fault.
        bytes.resize(bytes.size() + (size_t)(w + 1) * (h + 1), 0);
        return bytes;
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", Bytes()},
        {"part of a header", Bytes(good.begin(), good.begin() + 7)},
        {"no records", Bytes(good.begin(), good.begin() + 8)},
        {"one record short", Bytes(good.begin(), good.end() - 1)},
        {"ends inside a 16-bit value", Bytes(good.begin(), good.begin() + 8 + 5 + 2)},
        {"image width 0", header(4, 4, 0, 2)},
        {"image height 0", header(4, 4, 2, 0)},
        {"rubber as wide as its image", header(3, 4, 3, 2)},
        {"rubber narrower than its image", header(2, 4, 3, 2)},
        {"odd border", header(6, 5, 3, 2)},
        {"borders that differ", header(5, 6, 3, 2)},
        {"rubber too large for its byte count", header(65535, 65535, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values the reader would not produce, to show that a rejected buffer writes none of the
        // results.
        rubber_t* rubber = (rubber_t*)0x1;
        int32 bytes = -7, rubberWidth = -7, rubberHeight = -7, imageWidth = -7, imageHeight = -7;
        EXPECT_EQ(UnflattenRubber(c.bytes.empty() ? nullptr : c.bytes.data(),
                                  (uint32)c.bytes.size(), &rubber, &bytes, &rubberWidth,
                                  &rubberHeight, &imageWidth, &imageHeight),
                  -1);
        EXPECT_EQ(rubber, (rubber_t*)0x1);
        EXPECT_EQ(bytes, -7);
        EXPECT_EQ(rubberWidth, -7);
        EXPECT_EQ(imageHeight, -7);
    }

    // A well-formed header of the largest consistent shape still decodes,
    // and the optional results may be left out.
    rubber_t* rubber = nullptr;
    // A 3 x 3 rubber around a 1 x 1 image has a border of 1, so element 0 is cell (-1, -1) and
    // element 8 is cell (1, 1).
    Bytes smallest = header(3, 3, 1, 1);
    ASSERT_EQ(UnflattenRubber(smallest.data(), (uint32)smallest.size(), &rubber, nullptr, nullptr,
                              nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(rubber[0].x, -1.0f);
    EXPECT_EQ(rubber[8].y, 1.0f);
    delete[] rubber;
    // The rubber pointer is the one result that may not be left out, even for a good stream.
    EXPECT_EQ(UnflattenRubber(good.data(), (uint32)good.size(), nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
              -1);
}

// A displacement beyond what 16 bits hold: one alert for the whole rubber,
// the nearest codable value written, and the stream still decodes.
TEST(RubberCompression, DeltaTooLargeToCodeAlertsOnceAndStaysDecodable)
{
    run_in_application([] {
        AlertAnswers alerts;
        MatterFixture fixture(6, 5, 2);
        // 2000 pixels are 40000 steps, above 32767, and -5000 are -100000, below -32768. One
        // overflow is in x and the other in y, yet they share one alert.
        fixture.Cell(2, 2).x += 2000.0f;
        fixture.Cell(4, 1).y -= 5000.0f;
        Bytes bytes = flatten(&fixture.matter);
        // An ASSERT, because the lines below index the first alert.
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_EQ(alerts.Alerts()[0].title, "");
        EXPECT_EQ(alerts.Alerts()[0].text, "Cannot encode v_x. Number is too high.");
        EXPECT_EQ(alerts.Alerts()[0].buttons, std::vector<std::string>{"OK"});

        Decoded decoded(bytes);
        ASSERT_EQ(decoded.result, 0);
        // The clamped values are 32767 / 20 = 1638.35 and -32768 / 20 = -1638.4 pixels, added to
        // the cell's own coordinate.
        EXPECT_FLOAT_EQ(decoded.Cell(2, 2).x, 2.0f + 32767 / 20.0f);
        EXPECT_FLOAT_EQ(decoded.Cell(4, 1).y, 1.0f - 32768 / 20.0f);
        // The cells right of and below them are predicted from the clamped
        // values, so their deltas are too large as well, by less than a step;
        // past them the stream is exact again.
        auto nextTo = [](int32 x, int32 y, int32 bigX, int32 bigY) {
            return (x == bigX + 1 && y == bigY) || (x == bigX && y == bigY + 1);
        };
        for (int32 y = 0; y <= 5; y++) {
            for (int32 x = 0; x <= 6; x++) {
                // The two clamped cells are far from the fixture's by design and were checked
                // above.
                if ((x == 2 && y == 2) || (x == 4 && y == 1))
                    continue;
                // Beside the cell clamped at -1638.4 the delta would be +32768 steps, one more
                // than 16 bits hold, which leaves an error of one step, 0.05; the extra 0.001
                // absorbs float rounding.
                double bound = nextTo(x, y, 2, 2) || nextTo(x, y, 4, 1) ? 0.051 : 0.05;
                EXPECT_NEAR(decoded.Cell(x, y).x, fixture.Cell(x, y).x, bound) << x << ", " << y;
                EXPECT_NEAR(decoded.Cell(x, y).y, fixture.Cell(x, y).y, bound) << x << ", " << y;
            }
        }
    });
}
