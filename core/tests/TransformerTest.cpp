/*
 * Exercises the tool base class with a tool that adds no behaviour, so what is checked is the
 * base's own state and arithmetic. The canvas feeds a scripted pointer in host coordinates and
 * logs invalidated rectangles; the tool converts between those and image coordinates with the
 * canvas's frame and bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include <DecayFunction.h>
#include <IMP_Distances.h>
#include <Matter.h>
#include <Transformer.h>
#include <TransformerCanvas.h>

namespace {

// A canvas showing the image scrolled to bounds inside frame, with a
// scripted pointer, that records what is invalidated.
class FakeCanvas : public TransformerCanvas
{
public:
    FakeCanvas(BRect frame, BRect bounds) : m_frame(frame), m_bounds(bounds) {}

    BRect CanvasBounds() const override { return m_bounds; }
    BRect CanvasFrame() const override { return m_frame; }
    void InvalidateCanvas(BRect r, bool updateNow) override
    {
        invalidated.push_back(r);
        updates.push_back(updateNow);
    }
    void GetHostMouse(BPoint* where, uint32* buttons) override
    {
        *where = pointer;
        *buttons = pointerButtons;
    }

    BPoint pointer;
    uint32 pointerButtons = 0;
    std::vector<BRect> invalidated;
    // Entry i belongs to the same call as entry i of invalidated.
    std::vector<bool> updates;

private:
    BRect m_frame;
    BRect m_bounds;
};

// The least a tool must supply.
class NullTool : public Transformer
{
public:
    NullTool() : Transformer(nullptr) {}
    BRect Operation(float, float, float*) override { return BRect(); }
    void MouseDown(float, float) override {}
};

} // namespace

TEST(TransformerTest, StartsWithNothing)
{
    NullTool tool;
    EXPECT_EQ(tool.GetMatter(), nullptr);
    EXPECT_EQ(tool.GetDecayFunction(), nullptr);
    EXPECT_EQ(tool.GetDistances(), nullptr);
    EXPECT_EQ(tool.View(), nullptr);
    // Without a canvas the view operations are harmless.
    EXPECT_FALSE(tool.ImageBounds().IsValid());
    // Non-zero start values show that GetMouse writes zeros when there is no canvas, rather than
    // leaving its outputs alone.
    BPoint where(7, 7);
    uint32 buttons = 7;
    tool.GetMouse(&where, &buttons);
    EXPECT_EQ(where, BPoint(0, 0));
    EXPECT_EQ(buttons, 0u);
    // Nothing to compare here: returning at all is the check.
    tool.Invalidate(BRect(0, 0, 10, 10), true);
}

TEST(TransformerTest, AnUnusableMatterKeepsThePreviousDistances)
{
    IMP_Distances distances(20);
    IMP_Distances other(10);
    std::vector<uint32> input(3 * 2), output(3 * 2);
    Matter usable(input.data(), output.data(), 3, 2, 2, &distances);
    // Differs from usable only in the -1 and the other distances. Its failed status is why the
    // tool takes the matter below but not its distances.
    Matter unusable(input.data(), output.data(), 3, 2, -1, &other);
    ASSERT_EQ(usable.InitStatus(), 0);
    ASSERT_EQ(unusable.InitStatus(), -1);

    NullTool tool;
    tool.SetMatter(&usable);
    EXPECT_EQ(tool.GetMatter(), &usable);
    EXPECT_EQ(tool.GetDistances(), &distances);
    tool.SetMatter(&unusable);
    EXPECT_EQ(tool.GetMatter(), &unusable);
    EXPECT_EQ(tool.GetDistances(), &distances);
    // Clearing the matter keeps the distances too, so GetDistances can be non-null while GetMatter
    // is null.
    tool.SetMatter(nullptr);
    EXPECT_EQ(tool.GetMatter(), nullptr);
    EXPECT_EQ(tool.GetDistances(), &distances);

    DecayFunction profile(201);
    tool.SetDecayFunction(&profile);
    EXPECT_EQ(tool.GetDecayFunction(), &profile);
    tool.DecayFunctionChanged();
    EXPECT_EQ(tool.GetDecayFunction(), &profile);
}

TEST(TransformerTest, CanvasCoordinatesFollowScrollingAndFrame)
{
    // The canvas shows the image scrolled to (100, 50); its frame starts at
    // (10, 20) in the host view.
    FakeCanvas canvas(BRect(10, 20, 209, 219), BRect(100, 50, 299, 249));
    NullTool tool;
    tool.SetView(&canvas);
    EXPECT_EQ(tool.View(), &canvas);
    // The visible bounds moved to the origin: the size stays, the scroll offset of (100, 50) is
    // gone.
    EXPECT_EQ(tool.ImageBounds(), BRect(0, 0, 199, 199));

    struct Case
    {
        BPoint host;
        uint32 buttons;
        BPoint image;
    };
    const Case cases[] = {
        {BPoint(10, 20), 1, BPoint(100, 50)},
        {BPoint(209.5f, 219), 3, BPoint(299.5f, 249)},
        {BPoint(0, 0), 0, BPoint(90, 30)},
    };
    // The image point is the host point minus the frame's origin plus the bounds' origin: 209.5 -
    // 10 + 100 gives 299.5. The host's (0, 0) lies outside the frame and still converts, to (90,
    // 30), without clamping.
    for (const Case& item : cases) {
        canvas.pointer = item.host;
        canvas.pointerButtons = item.buttons;
        BPoint where;
        uint32 buttons = 0;
        tool.GetMouse(&where, &buttons);
        EXPECT_EQ(where, item.image);
        EXPECT_EQ(buttons, item.buttons);
    }

    // The reverse path subtracts the bounds' origin and adds the frame's, so (100, 50) becomes
    // (10, 20). The second rectangle lies outside the visible part and is passed on unclipped: -5
    // - 100 + 10 gives -95.
    tool.Invalidate(BRect(100, 50, 110, 60), true);
    tool.Invalidate(BRect(-5, 0, 0, 5), false);
    ASSERT_EQ(canvas.invalidated.size(), 2u);
    EXPECT_EQ(canvas.invalidated[0], BRect(10, 20, 20, 30));
    EXPECT_EQ(canvas.invalidated[1], BRect(-95, -30, -90, -25));
    EXPECT_EQ(canvas.updates, (std::vector<bool>{true, false}));
}

TEST(TransformerTest, IsAnAddOnThatArchivesItsName)
{
    NullTool tool;
    tool.SetName("Smudge");
    tool.GetInfo()->AddInt32("Flags", TRANSFORMER_RUBBER_TOOL);
    BMessage archive;
    tool.Archive(&archive, true);
    EXPECT_STREQ(archive.GetString("name", ""), "Smudge");
    // The fallback 0 differs from the expected 1, so a missing field would fail.
    EXPECT_EQ(tool.GetInfo()->GetInt32("Flags", 0), 1);
}
