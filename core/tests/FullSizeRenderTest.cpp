#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <Bitmap.h>
#include <Locker.h>

#include "FullSizeRender.h"
#include "MatterTestSupport.h"

namespace {

const uint32 kAllLayers = MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE;

// A smooth picture, the same at every size: u and v run 0..1 across it.
uint32 picture_at(float u, float v)
{
    auto byte = [](float value) { return (uint32)std::lround(std::clamp(value, 0.0f, 255.0f)); };
    uint32 red = byte(128 + 100 * std::sin(6.2832f * 8 * u));
    uint32 green = byte(128 + 100 * std::cos(6.2832f * 2 * v));
    uint32 blue = byte(60 + 150 * u * v);
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::unique_ptr<BBitmap> make_picture(int32 width, int32 height)
{
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGB32);
    uint32* pixel = (uint32*)bitmap->Bits();
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++)
            *pixel++ = picture_at((float)x / (width - 1), (float)y / (height - 1));
    return bitmap;
}

// The largest difference of one byte between two pixels.
int32 difference(uint32 a, uint32 b)
{
    int32 most = 0;
    for (int32 shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs((int32)(a >> shift & 0xFF) - (int32)(b >> shift & 0xFF)));
    return most;
}

// A document's matter at its working size over a copy of its picture.
struct Working
{
    Working(int32 width, int32 height)
        : picture(make_picture(width, height)),
          input((uint32*)picture->Bits(), (uint32*)picture->Bits() + (size_t)width * height),
          output(input.size(), 0),
          matter(input.data(), output.data(), width, height, 200, shared_distances())
    {
    }

    // Pulls the picture 40 % of the radius to the right inside a disc, and
    // raises a round bump of the clay elsewhere.
    void Deform(float discX, float discY, float discRadius, float bumpX, float bumpY,
                float bumpRadius, float bumpHeight)
    {
        for (int32 y = 0; y < matter.ImageIntegerHeight(); y++)
            for (int32 x = 0; x < matter.ImageIntegerWidth(); x++) {
                float d = std::hypot(x - discX, y - discY) / discRadius;
                if (d < 1)
                    cell_at(matter, x, y).x -= 0.4f * discRadius * (1 - d) * (1 - d);
            }
        for (int32 j = 0; j < matter.ClayIntegerHeight(); j++)
            for (int32 i = 0; i < matter.ClayIntegerWidth(); i++) {
                float d = std::hypot(i - 0.5f - bumpX, j - 0.5f - bumpY) / bumpRadius;
                if (d < 1)
                    clay_at(matter, i, j) = bumpHeight * (1 - d * d);
            }
        matter.SetLayerState(kAllLayers);
        matter.SetSpeedFlag(false);
        matter.RenderClay(matter.ImageBounds());
    }

    std::unique_ptr<BBitmap> picture;
    std::vector<uint32> input;
    std::vector<uint32> output;
    Matter matter;
};

TEST(FullSizeRenderTest, RefusesWhatItCannotRender)
{
    Working working(20, 10);
    auto picture = make_picture(40, 20);
    EXPECT_EQ(RenderFullSize(nullptr, picture.get()), nullptr);
    EXPECT_EQ(RenderFullSize(&working.matter, nullptr), nullptr);
    BBitmap grey(BRect(0, 0, 39, 19), B_GRAY8);
    EXPECT_EQ(RenderFullSize(&working.matter, &grey), nullptr);
    MatterImages images(4, 4);
    Matter unusable(images.input.data(), images.output.data(), 4, 4, -1, shared_distances());
    EXPECT_EQ(RenderFullSize(&unusable, picture.get()), nullptr);
}

// At the working size the export is the working render itself, bit for bit,
// in full quality while a drag has the speed flag set, with the clay layers
// the light editor shows; the document is not touched and the lock is free
// again afterwards.
TEST(FullSizeRenderTest, AtTheWorkingSizeIsTheFullQualityRender)
{
    const uint32 clayLayers[] = {MATTER_LAYER_SURFACE, MATTER_LAYER_SHADOW, 0};
    for (uint32 clay : clayLayers) {
        SCOPED_TRACE(clay);
        Working shown(120, 90);
        shown.Deform(60, 45, 30, 30, 60, 15, 6);
        shown.matter.SetLayerState(MATTER_LAYER_RUBBER | clay);
        shown.matter.RenderAll();
        std::unique_ptr<BBitmap> exported(RenderFullSize(&shown.matter, shown.picture.get()));
        ASSERT_NE(exported, nullptr);
        EXPECT_EQ(0, std::memcmp(exported->Bits(), shown.output.data(), shown.output.size() * 4));
    }

    Working working(120, 90);
    working.Deform(60, 45, 30, 30, 60, 15, 6);
    const std::vector<uint32> rendered = working.output;
    working.matter.SetSpeedFlag(true);

    BLocker lock("document_lock");
    std::vector<float> progress;
    auto record = [](float done, void* data) { ((std::vector<float>*)data)->push_back(done); };
    std::unique_ptr<BBitmap> result(
        RenderFullSize(&working.matter, working.picture.get(), &lock, record, &progress));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Bounds(), BRect(0, 0, 119, 89));
    EXPECT_EQ(result->ColorSpace(), B_RGB32);
    EXPECT_EQ(0, std::memcmp(result->Bits(), rendered.data(), rendered.size() * 4));
    EXPECT_EQ(working.output, rendered);
    EXPECT_EQ(working.matter.LayerState(), kAllLayers);
    EXPECT_TRUE(working.matter.SpeedFlag());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(lock.LockWithTimeout(0) == B_OK);
    lock.Unlock();
}

// A 4000 x 3000 photo worked at 800 x 600 exports at 4000 x 3000, and the
// export shows the deformation where the screen, scaled up, shows it.
TEST(FullSizeRenderTest, ExportsAPhotoWorkedSmallAtItsOwnSize)
{
    const int32 width = 800, height = 600;
    Working working(width, height);
    working.Deform(400, 300, 80, 200, 150, 50, 25);
    auto photo = make_picture(4000, 3000);
    std::unique_ptr<BBitmap> result(RenderFullSize(&working.matter, photo.get()));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Bounds(), BRect(0, 0, 3999, 2999));
    const uint32* exported = (const uint32*)result->Bits();
    const uint32* plain = (const uint32*)photo->Bits();

    // Each screen pixel against the export's pixel at the same place.
    int64 compared = 0, mismatched = 0;
    int64 inDisc = 0, discChanged = 0, inBump = 0, bumpChanged = 0;
    for (int32 y = 2; y < height - 2; y++)
        for (int32 x = 2; x < width - 2; x++) {
            const int32 ex = (int32)std::lround(x * 3999.0 / 799.0);
            const int32 ey = (int32)std::lround(y * 2999.0 / 599.0);
            const uint32 big = exported[(size_t)ey * 4000 + ex];
            compared++;
            if (difference(big, working.output[(size_t)y * width + x]) > 24)
                mismatched++;
            const bool changed = difference(big, plain[(size_t)ey * 4000 + ex]) > 24;
            if (std::hypot(x - 400, y - 300) < 60) {
                inDisc++;
                discChanged += changed;
            }
            if (std::hypot(x - 200, y - 150) < 40) {
                inBump++;
                bumpChanged += changed;
            }
        }
    EXPECT_LT(mismatched, compared / 100) << mismatched << " of " << compared;
    // The deformation is there at all: the disc and the bump differ from the
    // plain photo.
    EXPECT_GT(discChanged, inDisc / 3) << discChanged << " of " << inDisc;
    EXPECT_GT(bumpChanged, inBump / 3) << bumpChanged << " of " << inBump;
}

} // namespace
