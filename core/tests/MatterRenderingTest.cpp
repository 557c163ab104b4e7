/*
 * Checks a matter's rendering, clay smoothing and drawing against results worked out separately.
 * The synchronous tests deform the rubber or the clay, render through the matter and compare the
 * output with direct calls of the renderers and shading routines, or with values computed by hand.
 * The asynchronous tests hold the looper's lock or a drawer so that requests meet in a known
 * order, then let go, wait, and look at the pixels and the pending draw rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "MatterDrawer.h"
#include "MatterTestSupport.h"
#include "RenderLooper.h"
#include "RubberRenderers.h"
#include "Shading.h"

namespace {

class MatterRenderingTest : public ::testing::Test
{
protected:
    // The timing switch belongs to no matter, so TearDown has to turn it on again for the tests
    // that follow.
    void SetUp() override { IMP_set_render_timing(false); }
    void TearDown() override { IMP_set_render_timing(true); }
};

// A smooth deformation of the whole field.
void swirl(Matter& matter)
{
    int32 b = matter.GetBorderSize();
    float cx = matter.ImageIntegerWidth() / 2.0f;
    float cy = matter.ImageIntegerHeight() / 2.0f;
    // The border cells on all four sides are set too, so the deformation has no jump at the
    // picture's edge.
    for (int32 y = -b; y < matter.ImageIntegerHeight() + b; y++)
        for (int32 x = -b; x < matter.ImageIntegerWidth() + b; x++) {
            float dx = x - cx, dy = y - cy;
            // The turn is 0.4 radians at the centre and fades with distance: cx pixels away it is
            // 0.4 * exp(-0.5), about 0.24.
            float angle = 0.4f * std::exp(-(dx * dx + dy * dy) / (2 * cx * cx));
            // A cell holds the place in the picture its pixel is taken from. A rotation keeps the
            // distance to the centre, so sources stay near the picture.
            cell_at(matter, x, y) = rubber_t{cx + std::cos(angle) * dx - std::sin(angle) * dy,
                                             cy + std::sin(angle) * dx + std::cos(angle) * dy};
        }
}

void bumps(Matter& matter)
{
    // The heights stay within 6 either way and vary slowly, repeating after about 107 points
    // across and 145 down.
    for (int32 j = 0; j < matter.ClayIntegerHeight(); j++)
        for (int32 i = 0; i < matter.ClayIntegerWidth(); i++)
            clay_at(matter, i, j) = 6.0f * std::sin(i / 17.0f) * std::cos(j / 23.0f);
}

TEST_F(MatterRenderingTest, NoLayersCopiesTheSnappedRectangle)
{
    MatterImages images(10, 9);
    auto matter = images.Make(2);
    // Left and top round down, right and bottom round up, and the edges are inclusive: 2.3 to 5.2
    // becomes columns 2 to 6, so 5 x 5 pixels are copied.
    EXPECT_EQ(matter->RenderClay(BRect(2.3f, 2.7f, 5.2f, 5.9f)), BRect(2, 2, 6, 6));
    for (int32 y = 0; y < 9; y++)
        for (int32 x = 0; x < 10; x++)
            EXPECT_EQ(images.Out(x, y),
                      (x >= 2 && x <= 6 && y >= 2 && y <= 6) ? images.In(x, y) : 0u)
                << x << "," << y;
}

TEST_F(MatterRenderingTest, RubberOnlyRenderClayIsRenderRubber)
{
    for (bool fast : {false, true}) {
        MatterImages a(40, 30), b(40, 30);
        auto first = a.Make(4);
        auto second = b.Make(4);
        for (Matter* m : {first.get(), second.get()}) {
            swirl(*m);
            m->SetLayerState(MATTER_LAYER_RUBBER);
            m->SetSpeedFlag(fast);
        }
        // The fractional request must snap to the whole-pixel one given to the second matter: 3.5
        // goes down to 3 and 30.1 up to 31.
        EXPECT_EQ(first->RenderClay(BRect(3.5f, 1.2f, 30.1f, 29)),
                  second->RenderRubber(BRect(3, 1, 31, 29)));
        EXPECT_EQ(a.output, b.output);
    }
}

// The renderer that the speed flag picks, on the caller's thread for a
// small rectangle and shared out for a large one: the same pixels as one
// call of the renderer.
TEST_F(MatterRenderingTest, RenderRubberMatchesOneRendererCall)
{
    for (bool fast : {false, true}) {
        MatterImages images(800, 800);
        auto matter = images.Make(20);
        swirl(*matter);
        matter->SetLayerState(MATTER_LAYER_RUBBER);
        matter->SetSpeedFlag(fast);

        // Starts at zero as the matter's output does and is kept across both rectangles, so the
        // comparison also catches pixels written outside the requested area.
        std::vector<uint32> expected(images.output.size(), 0);
        // The first argument is the size of one element in bytes: 8 for a rubber cell of two
        // floats, 4 for a pixel.
        TBC2DBuffer rubber(8, matter->RubberBounds(), matter->GetRubber());
        TBC2DBuffer input(4, matter->ImageBounds(), images.input.data());
        TBC2DBuffer output(4, matter->ImageBounds(), expected.data());
        void* inputs[2] = {&rubber, &input};
        void* outputs[1] = {&output};
        // The first rectangle reaches past the picture on every side, so the clipping is compared
        // too; the second covers 41 x 61 pixels.
        for (BRect r : {BRect(-5, -5, 900, 900), BRect(100, 200, 140, 260)}) {
            BRect got = matter->RenderRubber(r);
            BRect want = fast ? IMP_render_lq(inputs, outputs, &r)
                              : IMP_render_hq_3x3_subpixel_was(inputs, outputs, &r);
            EXPECT_EQ(got, want);
            ASSERT_EQ(images.output, expected) << (fast ? "lq" : "hq");
        }
    }
}

// The matter's own lighting, set up the way a caller of the shading
// routines would.
void default_lighting(SPhRP_Parameters* parameters)
{
    // RenderClayMatchesTheSingleThreadedSteps sets no light on its matter, so these numbers must
    // equal the matter's defaults; changing a default means changing it here as well.
    parameters->DirectionalLightSource()->SetDirection(1.0f, 0.0f, -0.5f);
    parameters->DirectionalLightSource()->SetIntensity(REFRGBColor(1.118f, 1.118f, 1.118f));
    parameters->DirectionalLightSource()->SetHardness(0.8f);
    parameters->AmbientLightSource()->SetIntensity(REFRGBColor(0.5f, 0.5f, 0.5f));
    parameters->AmbientLightSource()->SetShadowIntensity(0.4f);
    parameters->MaterialProperties()->SetKA(1.0f);
    parameters->MaterialProperties()->SetKD(1.0f);
    parameters->MaterialProperties()->SetKS(0.5f);
    parameters->MaterialProperties()->SetExponent(50);
}

// RenderClay with both clay layers against the same steps done one routine
// call at a time: shadow map, surface coefficients, the rubber picture, the
// shading. The whole-image case is shared out across the workers.
TEST_F(MatterRenderingTest, RenderClayMatchesTheSingleThreadedSteps)
{
    struct Case
    {
        uint32 layers;
        bool fast;
        BRect request;
    };
    // Between them the cases take every shading path below, with and without the rubber, and
    // include a request that is fractional and larger than the picture.
    const Case cases[] = {
        {MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE, false, BRect(0, 0, 799, 599)},
        {MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE | MATTER_LAYER_RUBBER, true,
         BRect(0, 0, 799, 599)},
        {MATTER_LAYER_SURFACE, false, BRect(-20, 10.5f, 900, 590)},
        {MATTER_LAYER_SURFACE | MATTER_LAYER_RUBBER, true, BRect(100, 100, 180, 150)},
        {MATTER_LAYER_SHADOW, false, BRect(300, 300, 310, 310)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layers " << c.layers << (c.fast ? " fast" : ""));
        MatterImages images(800, 600);
        auto matter = images.Make(10);
        swirl(*matter);
        bumps(*matter);
        matter->SetLayerState(c.layers);
        matter->SetSpeedFlag(c.fast);
        BRect got = matter->RenderClay(c.request);

        SPhRP_Parameters parameters;
        default_lighting(&parameters);
        int32 w = 800, h = 600;
        // The clay has one point more than the picture each way, 801 x 601. A square with its
        // diagonal as side has room for it at any rotation: the root is about 1001.4, so side is
        // 1006.
        int32 side = (int32)std::sqrt(801.0 * 801.0 + 601.0 * 601.0) + 5;
        std::vector<uint8> map((size_t)side * side, 255);
        std::vector<float> a((size_t)w * h, 0.0f), b((size_t)w * h, 0.0f);
        std::vector<uint32> expected(images.output.size(), 0);
        TBC2DBuffer clay(4, matter->ClayBounds(), matter->GetClay());
        TBC2DBuffer shadow(1, BRect(0, 0, 0, 0), map.data());
        TBC2DBuffer coefficientsA(4, matter->ImageBounds(), a.data());
        TBC2DBuffer coefficientsB(4, matter->ImageBounds(), b.data());
        TBC2DBuffer rubber(8, matter->RubberBounds(), matter->GetRubber());
        TBC2DBuffer input(4, matter->ImageBounds(), images.input.data());
        TBC2DBuffer output(4, matter->ImageBounds(), expected.data());

        // The shading routines are called with whole-pixel edges, so the snapping is repeated
        // here: a top of 10.5 becomes 10.
        BRect snapped(std::floor(c.request.left), std::floor(c.request.top),
                      std::ceil(c.request.right), std::ceil(c.request.bottom));
        parameters.rectangle = snapped;
        bool withShadow = c.layers & MATTER_LAYER_SHADOW;
        bool withSurface = c.layers & MATTER_LAYER_SURFACE;
        BRect affected;
        if (withShadow) {
            void* in[1] = {&clay};
            void* out[1] = {&shadow};
            // The shadow step reports the area it affects, which need not be the requested one;
            // the later steps work on that result.
            affected = SPhRP_compute_shadow_coefficients(in, out, &parameters);
        }
        if (withSurface) {
            void* in[1] = {&clay};
            void* out[2] = {&coefficientsA, &coefficientsB};
            BRect r = c.fast ? SPhRP_compute_surface_shadeing_coefficients_lq(in, out, &parameters)
                             : SPhRP_compute_surface_shadeing_coefficients_hq(in, out, &parameters);
            // With both layers on, the picture has to be redone wherever either the shadow or the
            // surface changed, hence the union.
            affected = withShadow ? (affected | r) : r;
        }
        {
            // The base picture must be in output before the shading, which reads it from there. It
            // covers the affected area, not just the request.
            void* in[2] = {&rubber, &input};
            void* out[1] = {&output};
            if (c.layers & MATTER_LAYER_RUBBER) {
                if (c.fast)
                    IMP_render_lq(in, out, &affected);
                else
                    IMP_render_hq_3x3_subpixel_was(in, out, &affected);
            } else {
                // Without the rubber layer the base is the input picture itself, whatever the
                // swirl did to the cells.
                for (int32 y = 0; y < h; y++)
                    for (int32 x = 0; x < w; x++)
                        if (x >= affected.left && x <= affected.right && y >= affected.top &&
                            y <= affected.bottom)
                            expected[(size_t)y * w + x] = images.In(x, y);
            }
        }
        // The coefficient steps took the requested rectangle; the shading needs the wider affected
        // one, so this has to come after them and before the calls below.
        parameters.rectangle = affected;
        BRect want;
        if (withShadow && withSurface) {
            // Output is both the last input and the target: the shading works in place over the
            // base picture, so running it twice would shade twice.
            void* in[4] = {&coefficientsA, &coefficientsB, &shadow, &output};
            void* out[1] = {&output};
            want = SPhRP_render_surface_and_shadow(in, out, &parameters);
        } else if (withSurface) {
            void* in[3] = {&coefficientsA, &coefficientsB, &output};
            void* out[1] = {&output};
            want = SPhRP_render_surface(in, out, &parameters);
        } else {
            void* in[2] = {&shadow, &output};
            void* out[1] = {&output};
            want = SPhRP_render_shadow(in, out, &parameters);
        }
        EXPECT_EQ(got, want);
        ASSERT_EQ(images.output, expected);
    }
}

// The write-back renders through the rubber even with the rubber layer off.
TEST_F(MatterRenderingTest, WriteBackIgnoresLayersAndSpeed)
{
    MatterImages images(12, 8);
    auto matter = images.Make(3);
    matter->SetLayerState(0);
    // With the flag off RenderRubber would use the full-quality renderer, yet the pixel expected
    // below is a plain blend of two neighbours.
    matter->SetSpeedFlag(false);
    rubber_t* staged;
    int32 step;
    // Inclusive edges make this a rectangle of exactly one cell, so step is not needed.
    matter->GetRubberBufferPointerAndStep(BRect(2, 2, 2, 2), &staged, &step);
    *staged = rubber_t{7.5f, 3.0f};
    // The write-back covers more than the one staged cell; the others keep their rubber values.
    // Columns -2 and -1 lie in the border and are cut from the returned rectangle.
    EXPECT_EQ(matter->WriteBackAndRenderRubber(BRect(-2, 1, 4, 3)), BRect(0, 1, 4, 3));
    EXPECT_EQ(cell_at(*matter, 2, 2).x, 7.5f);
    uint32 expected = 0;
    // A source x of 7.5 weighs pixels 7 and 8 by 512 of 1024 each, and y of 3.0 gives row 4 no
    // weight. The shift drops the fraction: channels 100 and 201 give 154112 >> 10 = 150.
    for (int32 c = 0; c < 4; c++)
        expected |= ((512 * ((images.In(7, 3) >> (8 * c)) & 0xff) +
                      512 * ((images.In(8, 3) >> (8 * c)) & 0xff)) >>
                     10)
                    << (8 * c);
    // The rest of the rectangle shows the picture as it was.
    for (int32 y = 0; y < 8; y++)
        for (int32 x = 0; x < 12; x++) {
            bool inside = x <= 4 && y >= 1 && y <= 3;
            EXPECT_EQ(images.Out(x, y),
                      x == 2 && y == 2 ? expected : (inside ? images.In(x, y) : 0u));
        }
}

TEST_F(MatterRenderingTest, SmoothClayAverage)
{
    MatterImages images(8, 7);
    auto matter = images.Make(2);
    // One point of 9 averaged over 3 x 3 gives 1 to each of its nine places. The smoothing must
    // read the old heights throughout; reading ones already replaced would spread the point
    // further.
    clay_at(*matter, 4, 3) = 9.0f;
    EXPECT_EQ(matter->SmoothClay(0), 0);
    for (int32 j = 0; j < 8; j++)
        for (int32 i = 0; i < 9; i++)
            EXPECT_EQ(clay_at(*matter, i, j),
                      (std::abs(i - 4) <= 1 && std::abs(j - 3) <= 1) ? 1.0f : 0.0f)
                << i << "," << j;

    // At a corner the edge values repeat: the corner point sees itself four
    // times, its neighbours twice or once.
    MatterImages corner(5, 5);
    auto edge = corner.Make(2);
    clay_at(*edge, 0, 0) = 9.0f;
    EXPECT_EQ(edge->SmoothClay(0), 0);
    // Four of the nine samples fall on the corner point, so 4 * 9 / 9 = 4. Its side neighbours see
    // it twice and get 2, the diagonal one once and gets 1.
    EXPECT_FLOAT_EQ(clay_at(*edge, 0, 0), 4.0f);
    EXPECT_FLOAT_EQ(clay_at(*edge, 1, 0), 2.0f);
    EXPECT_FLOAT_EQ(clay_at(*edge, 0, 1), 2.0f);
    EXPECT_FLOAT_EQ(clay_at(*edge, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(clay_at(*edge, 2, 0), 0.0f);
}

TEST_F(MatterRenderingTest, SmoothClayOtherTypes)
{
    MatterImages images(8, 7);
    auto matter = images.Make(2);
    bumps(*matter);
    // An 8 x 7 picture has 9 x 8 clay points. The copy is needed because SmoothClay changes the
    // clay in place.
    std::vector<float> before(matter->GetClay(), matter->GetClay() + 9 * 8);
    auto unchanged = [&] { return std::equal(before.begin(), before.end(), matter->GetClay()); };
    // The stored matrix is the identity at first: its forms change nothing.
    EXPECT_EQ(matter->SmoothClay(1), 0);
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(matter->SmoothClay(3), 0);
    EXPECT_TRUE(unchanged());
    // A type it does not know is refused with -1, and the clay must be left as it was.
    EXPECT_EQ(matter->SmoothClay(7), -1);
    EXPECT_TRUE(unchanged());

    // A 3 x 3 matrix that takes the right-hand neighbour.
    float shift[9] = {0, 0, 0, 0, 0, 1, 0, 0, 0};
    // The single weight is in the middle row's last column and picks the point at i + 1, so the
    // matrix is applied as written, not mirrored. The last column has no right neighbour and
    // repeats itself.
    EXPECT_EQ(matter->SetConvolutionMatrix(shift, 3), 0);
    EXPECT_EQ(matter->SmoothClay(1), 0);
    for (int32 j = 0; j < 8; j++)
        for (int32 i = 0; i < 9; i++)
            EXPECT_EQ(clay_at(*matter, i, j), before[j * 9 + std::min(i + 1, 8)]) << i << "," << j;

    // The 5 x 5 average spreads one point over 25.
    MatterImages flat(8, 8);
    auto point = flat.Make(2);
    clay_at(*point, 4, 4) = 25.0f;
    EXPECT_EQ(point->SmoothClay(2), 0);
    // The point's 25 is shared by columns and rows 2 to 6, 1 each. The tolerance is there because
    // 1/25 has no exact binary form.
    for (int32 j = 0; j < 9; j++)
        for (int32 i = 0; i < 9; i++)
            EXPECT_NEAR(clay_at(*point, i, j),
                        (std::abs(i - 4) <= 2 && std::abs(j - 4) <= 2) ? 1.0f : 0.0f, 1e-6)
                << i << "," << j;
}

TEST_F(MatterRenderingTest, ConvolutionMatrix)
{
    MatterImages images(4, 4);
    auto matter = images.Make(2);
    float five[25];
    // Values from 100 to 124 cannot be confused with the 1 to 9 of the small matrix, so each entry
    // shows which call set it.
    for (int32 i = 0; i < 25; i++)
        five[i] = 100.0f + i;
    float three[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(matter->SetConvolutionMatrix(five, 5), 0);
    // The order matters: a 3 x 3 matrix replaces just the middle of the stored 5 x 5 one. Entry 6
    // becomes 1, while entry 0 stays 100 and entry 24 stays 124.
    EXPECT_EQ(matter->SetConvolutionMatrix(three, 3), 0);
    const float* m = matter->ConvolutionMatrix();
    for (int32 j = 0; j < 5; j++)
        for (int32 i = 0; i < 5; i++) {
            bool centre = j >= 1 && j <= 3 && i >= 1 && i <= 3;
            EXPECT_EQ(m[j * 5 + i], centre ? three[(j - 1) * 3 + (i - 1)] : five[j * 5 + i]);
        }
    EXPECT_EQ(matter->SetConvolutionMatrix(three, 4), -1);
    EXPECT_EQ(matter->SetConvolutionMatrix(nullptr, 3), -1);
    // A matter built without images refuses even a matrix that is valid elsewhere.
    Matter unusable(nullptr, nullptr, 4, 4, 2, shared_distances());
    EXPECT_EQ(unusable.SetConvolutionMatrix(three, 3), -1);
}

// Records what DrawIfNeeded draws.
class RecordingDrawer : public MatterDrawer
{
public:
    // The attempt is counted even when it fails; after a false, DrawIfNeeded must neither draw nor
    // unlock.
    bool LockDrawing() override
    {
        locks++;
        return lockable;
    }
    void UnlockDrawing() override { unlocks++; }
    void DrawMatter(BRect rect) override { drawn.push_back(rect); }

    bool lockable = true;
    int32 locks = 0;
    int32 unlocks = 0;
    std::vector<BRect> drawn;
};

TEST_F(MatterRenderingTest, DrawIfNeededDrawsThePendingUnion)
{
    MatterImages images(20, 20);
    auto matter = images.Make(2);
    RecordingDrawer drawer;
    matter->DrawIfNeeded(&drawer);
    // With nothing pending the drawer is not even locked; an invalid rectangle stands for that
    // state.
    EXPECT_EQ(drawer.locks, 0);
    EXPECT_FALSE(matter->PendingDrawRect().IsValid());

    matter->DrawAsync(BRect(1, 1, 3, 3));
    matter->DrawAsync(BRect(10, 2, 12, 4));
    // The union takes in columns 4 to 9, which neither request named, and is drawn with one call.
    EXPECT_EQ(matter->PendingDrawRect(), BRect(1, 1, 12, 4));
    matter->DrawIfNeeded(&drawer);
    ASSERT_EQ(drawer.drawn.size(), 1u);
    EXPECT_EQ(drawer.drawn[0], BRect(1, 1, 12, 4));
    EXPECT_EQ(drawer.locks, 1);
    EXPECT_EQ(drawer.unlocks, 1);
    EXPECT_FALSE(matter->PendingDrawRect().IsValid());

    // A drawer that cannot lock takes the draw without drawing.
    RecordingDrawer gone;
    gone.lockable = false;
    matter->DrawAsync(BRect(0, 0, 1, 1));
    matter->DrawIfNeeded(&gone);
    EXPECT_EQ(gone.locks, 1);
    EXPECT_EQ(gone.unlocks, 0);
    EXPECT_TRUE(gone.drawn.empty());
    EXPECT_FALSE(matter->PendingDrawRect().IsValid());
}

// Requests made while the looper is busy are merged into one rectangle and
// rendered together: a pixel inside their union but outside every one of
// them is rendered too.
TEST_F(MatterRenderingTest, RenderAsyncMergesRequests)
{
    MatterImages images(30, 30);
    auto matter = images.Make(2);
    RenderLooper* looper = matter->GetRenderLooper();
    // The lock below is taken through this pointer, so the test has to stop here if there is no
    // looper.
    ASSERT_NE(looper, nullptr);
    // While the test holds the looper's lock it cannot take the request.
    ASSERT_TRUE(looper->Lock());
    matter->RenderAsync(BRect(2, 2, 3, 3));
    // The matter counts as rendering from the request on, before the looper has got to it.
    EXPECT_TRUE(matter->IsRenderingInProgress());
    matter->RenderAsync(BRect(10, 2, 11, 3));
    matter->RenderAsync(BRect(5, 12, 6, 13));
    // The lock must be given up before the wait, or the looper could never finish the request
    // being waited for.
    looper->Unlock();
    matter->WaitForRenderingCompletes();
    EXPECT_FALSE(matter->IsRenderingInProgress());

    for (int32 y = 0; y < 30; y++)
        for (int32 x = 0; x < 30; x++) {
            // Pixel (8, 8) is in none of the three requests but lies in their union, so it must be
            // rendered.
            bool inside = x >= 2 && x <= 11 && y >= 2 && y <= 13;
            EXPECT_EQ(images.Out(x, y), inside ? images.In(x, y) : 0u) << x << "," << y;
        }
    EXPECT_EQ(matter->PendingDrawRect(), BRect(2, 2, 11, 13));

    // Idle again: a new request renders on its own.
    matter->RenderAsync(BRect(20, 20, 20, 20));
    matter->WaitForRenderingCompletes();
    EXPECT_EQ(images.Out(20, 20), images.In(20, 20));
    // Pixel (15, 15) lies between the old area and the new one. It stays empty because the merged
    // rectangle starts afresh once its render is done.
    EXPECT_EQ(images.Out(15, 15), 0u);
    // The pending draw, unlike the render request, has kept growing, since nothing has drawn in
    // between.
    EXPECT_EQ(matter->PendingDrawRect(), BRect(2, 2, 20, 20));
}

// A drawer that holds its draw until released, to keep drawing in progress.
class BlockingDrawer : public MatterDrawer
{
public:
    bool LockDrawing() override { return true; }
    void UnlockDrawing() override {}
    void DrawMatter(BRect) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_entered = true;
        m_changed.notify_all();
        // Waiting gives up m_lock, so Release can get in. The flag is checked first, so a Release
        // that came earlier is not missed.
        m_changed.wait(lock, [this] { return m_released; });
    }
    void WaitUntilDrawing()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Returns at once if the draw has already begun, so it does not matter which thread gets
        // here first.
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Both flags are guarded by m_lock and are never reset, so a drawer blocks until its first
    // Release and lets later draws straight through.
    bool m_entered = false;
    bool m_released = false;
};

// A clay render requested while a draw is in progress is held back until the
// draw ends, and then completes.
TEST_F(MatterRenderingTest, ClayRenderWaitsForTheDraw)
{
    MatterImages images(40, 40);
    auto matter = images.Make(2);
    matter->SetLayerState(MATTER_LAYER_SURFACE);
    BlockingDrawer drawer;
    // Without a pending rectangle DrawIfNeeded would not call the drawer, and WaitUntilDrawing
    // would never return.
    matter->DrawAsync(BRect(0, 0, 1, 1));
    std::thread drawing([&] { matter->DrawIfNeeded(&drawer); });
    // The draw must be under way before the render is requested; otherwise the render could run
    // first and nothing would be held back.
    drawer.WaitUntilDrawing();

    matter->RenderAsync(BRect(5, 5, 9, 9));
    // The output cannot have been written while the draw holds on.
    for (uint32 pixel : images.output)
        ASSERT_EQ(pixel, 0u);
    // The drawing thread ends only after the release, and the held-back render only after the
    // draw, so release, join and wait have to come in this order.
    drawer.Release();
    drawing.join();
    matter->WaitForRenderingCompletes();
    EXPECT_NE(images.Out(7, 7), 0u);
}

} // namespace
