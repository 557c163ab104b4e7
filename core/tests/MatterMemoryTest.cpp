/*
 * Checks that a matter's rubber buffer gives up its memory when released and that later strokes
 * still render the same pixels. Page residency is read for the buffer's address range before and
 * after the release. Then two matters with the same input take the same strokes, one releasing its
 * buffer after each stroke and the other keeping it, and their outputs must stay equal.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "MatterTestSupport.h"
#include "RubberRenderers.h"

namespace {

// Resident pages among the whole pages inside [begin, end).
size_t resident_pages(const void* begin, const void* end)
{
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    // Rounding inward leaves out pages shared with neighbouring data: with 4096-byte pages, 4100
    // to 12300 becomes 8192 to 12288, one page.
    uintptr_t first = ((uintptr_t)begin + page - 1) & ~(page - 1);
    uintptr_t last = (uintptr_t)end & ~(page - 1);
    if (last <= first)
        return 0;
    std::vector<unsigned char> pages((last - first) / page);
    if (mincore((void*)first, last - first, pages.data()) != 0)
        return (size_t)-1;
    size_t count = 0;
    for (unsigned char p : pages)
        count += p & 1;
    return count;
}

// A staged brush square committed and rendered.
void brush(Matter& matter, BRect square)
{
    rubber_t* staged;
    int32 step;
    matter.GetRubberBufferPointerAndStep(square, &staged, &step);
    // The inner loop already moves staged across the row, so step is the gap to the next row's
    // start, not the full row length.
    for (int32 y = (int32)square.top; y <= (int32)square.bottom; y++, staged += step)
        for (int32 x = (int32)square.left; x <= (int32)square.right; x++, staged++)
            *staged = rubber_t{x + 0.25f, y - 1.5f};
    matter.WriteBackAndRenderRubber(square);
}

// Between strokes the rubber buffer holds no memory, and the strokes after
// a release render exactly what they would have rendered without it.
TEST(MatterMemoryTest, ReleasedRubberBufferHoldsNoPagesAndStillStages)
{
    IMP_set_render_timing(false);
    MatterImages images(600, 400), reference(600, 400);
    reference.input = images.input;
    auto matter = images.Make(200);
    auto kept = reference.Make(200);
    for (Matter* m : {matter.get(), kept.get()}) {
        m->SetLayerState(MATTER_LAYER_RUBBER);
        m->RenderRubber(m->ImageBounds());
    }
    rubber_t* buffer = matter->GetRubberBuffer();
    rubber_t* end = buffer + (size_t)matter->RubberIntegerWidth() * matter->RubberIntegerHeight();
    // Writing the cells makes their pages resident; without it the zero after the release would
    // prove nothing.
    for (rubber_t* cell = buffer; cell < end; cell++)
        *cell = rubber_t{RUBBER_CELL_UNTOUCHED, 0};
    EXPECT_GT(resident_pages(buffer, end), 0u);
    matter->ReleaseRubberBuffer();
    EXPECT_EQ(resident_pages(buffer, end), 0u);

    for (BRect square :
         {BRect(10, 10, 90, 90), BRect(300, 200, 420, 330), BRect(-150, -20, 5, 60)}) {
        brush(*matter, square);
        brush(*kept, square);
        matter->ReleaseRubberBuffer();
        ASSERT_EQ(images.output, reference.output);
    }
    IMP_set_render_timing(true);
}

} // namespace
