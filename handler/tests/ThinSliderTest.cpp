// The thin slider's three runs (track, thumb, track) worked out for a 40-pixel
// bar, and the cases that draw nothing.

#include <string>

#include <gtest/gtest.h>

#include <Bitmap.h>

#include "CanvasTestSupport.h"
#include "buttons/DDThinSlider.h"

namespace {

const uint32 kTrack = 0xFFF0F0F0u;
const uint32 kThumb = 0xFF0A0A0Au;
const uint32 kPaper = 0xFF804020u;

// What the bar shows along its length: '-' track, '#' thumb, '.' untouched.
std::string along(BBitmap* bitmap, bool horizontal, int32 across)
{
    std::string result;
    for (int32 i = 0; i < 40; i++) {
        uint32 p = horizontal ? pixel_at(bitmap, i, across) : pixel_at(bitmap, across, i);
        result += p == kTrack ? '-' : p == kThumb ? '#' : p == kPaper ? '.' : '?';
    }
    return result;
}

void fill(BBitmap* bitmap)
{
    uint32* bits = (uint32*)bitmap->Bits();
    for (int32 i = 0; i < bitmap->BitsLength() / 4; i++)
        bits[i] = kPaper;
}

} // namespace

// A bar from 0 to 39 (length 39): thumb 39 x visible / total, placed at
// value / (total - visible) of the free length; edges snap outward and the
// later run wins where two meet.
TEST(ThinSlider, DrawsTrackThumbAndTrack)
{
    struct Case
    {
        bool horizontal;
        float total, visible, value;
        BRect update;
        const char* expected;
    } cases[] = {
        // thumb 19.5, offset 9.75: track 0..8.75, thumb 9.75..29.25, track on.
        {true, 200, 100, 50, BRect(0, 0, 39, 9), "---------####################-----------"},
        {true, 200, 100, 0, BRect(0, 0, 39, 9), "###################---------------------"},
        // At the end the last run is left out.
        {true, 200, 100, 100, BRect(0, 0, 39, 9), "-------------------#####################"},
        {false, 400, 100, 150, BRect(0, 0, 39, 39), "--------------##########----------------"},
        {true, 200, 100, 50, BRect(0, 0, 15, 9), "---------#######........................"},
    };
    for (const Case& c : cases) {
        BBitmap bitmap(BRect(0, 0, 39, 39), B_RGB32);
        fill(&bitmap);
        BRect frame = c.horizontal ? BRect(0, 4, 39, 5) : BRect(4, 0, 5, 39);
        DDThinSlider slider(frame, "slider", c.horizontal);
        slider.SetProportion(c.total, c.visible);
        slider.SetValue(c.value);
        slider.DirectDraw(c.update, &bitmap);
        EXPECT_EQ(along(&bitmap, c.horizontal, 4), c.expected) << c.value;
        EXPECT_EQ(along(&bitmap, c.horizontal, 5), c.expected) << c.value;
        // Across, the runs span the frame and no more.
        EXPECT_EQ(along(&bitmap, c.horizontal, 3), std::string(40, '.'));
        EXPECT_EQ(along(&bitmap, c.horizontal, 6), std::string(40, '.'));
    }
}

TEST(ThinSlider, DrawsNothingWhileEverythingIsVisible)
{
    const float visibles[] = {200, 250};
    for (float visible : visibles) {
        BBitmap bitmap(BRect(0, 0, 39, 39), B_RGB32);
        fill(&bitmap);
        DDThinSlider slider(BRect(0, 4, 39, 5), "slider", true);
        slider.SetProportion(200, visible);
        slider.DirectDraw(bitmap.Bounds(), &bitmap);
        EXPECT_EQ(along(&bitmap, true, 4), std::string(40, '.')) << visible;
    }
    DDThinSlider fresh(BRect(0, 4, 39, 5), "fresh", true);
    EXPECT_EQ(fresh.Total(), 100);
    EXPECT_EQ(fresh.Visible(), 10);
    EXPECT_EQ(fresh.Flags(), 64);
}
