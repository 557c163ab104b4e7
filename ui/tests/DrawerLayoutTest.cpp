// The edge-relative layout, run without a window: rules relative to the host
// and to other drawers, lines as units, size limits, several passes, and
// layouts that cannot be resolved (missing and circular references).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawerTestSupport.h"
#include "host/DrawerLayout.h"
#include "host/QxDirectDrawer.h"

namespace {

// One edge rule, with fields in the argument order of SetEdgeRelative. The edge lands at the
// reference's near side plus fraction times its extent plus offset. The reference "window" means
// the host rather than a drawer.
struct Rule
{
    int32 edge;
    const char* reference;
    float fraction;
    float offset;
    // When 1, the offset counts lines and is multiplied by the line height, so -10 means -130 at
    // 13 pixels a line.
    int32 inLines;
};

// Drawers and their edge lists built the way the host view builds them when
// drawers are added one after the other.
class Layout
{
public:
    QxDirectDrawer* Add(const char* name, BRect frame, std::vector<Rule> rules = {})
    {
        auto drawer = std::make_unique<QxDirectDrawer>(frame, name, 0);
        for (const Rule& rule : rules)
            drawer->SetEdgeRelative(rule.edge, rule.reference, rule.fraction, rule.offset,
                                    rule.inLines);
        m_owned.push_back(std::move(drawer));
        // The raw pointer stays valid while m_owned grows, because only the unique_ptr moves and
        // not the drawer. It is good as long as the Layout lives.
        QxDirectDrawer* d = m_owned.back().get();
        // The drawer joins the list before its edges are inserted, so InsertToList sees it there
        // even when it names itself as its reference.
        m_drawers.push_back(d);
        for (int32 edge : {QX_LEFT_EDGE, QX_RIGHT_EDGE, QX_TOP_EDGE, QX_BOTTOM_EDGE}) {
            char* reference = nullptr;
            d->GetEdgeRelative(edge, &reference, nullptr, nullptr, nullptr);
            // An edge without a rule stays out of its list. The rules were set above, since this
            // loop reads them back from the drawer.
            if (reference != nullptr)
                QxDrawerLayout::InsertToList(m_lists, edge, d, reference, m_drawers);
            free(reference);
        }
        return d;
    }

    // Runs the layout and applies it, as the host does.
    void Run(BRect host, float lineHeight = 13)
    {
        // Frames are set only after LayOut has returned, so it works from the frames the drawers
        // had before the run.
        for (const QxLayoutChange& change :
             QxDrawerLayout::LayOut(m_drawers, m_lists, host, lineHeight))
            change.drawer->SetFrame(change.frame, false);
    }

    QxEdgeLists& Lists() { return m_lists; }

private:
    // Owns the drawers that m_drawers and m_lists merely point to. It is declared first and so
    // destroyed last, after those pointers are gone.
    std::vector<std::unique_ptr<QxDirectDrawer>> m_owned;
    std::vector<QxDirectDrawer*> m_drawers;
    QxEdgeLists m_lists;
};

const BRect kHost(0, 0, 400, 300);

} // namespace

struct EdgeCase
{
    // Printed when a case fails, to tell which one it was.
    const char* what;
    Rule rule;
    BRect expected;
};

class WindowRelativeEdge : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(WindowRelativeEdge, PlacesTheEdgeFromTheHostFrame)
{
    Layout layout;
    // The frame has width 49 and height 19. A left or top rule moves the drawer and keeps its
    // size, while a right or bottom rule stretches it from the edge that stays.
    QxDirectDrawer* d = layout.Add("d", BRect(10, 20, 59, 39), {GetParam().rule});
    layout.Run(kHost);
    // Left at half less 10 gives 0.5 * 400 - 10 = 190, and the right edge follows at 190 + 49 =
    // 239. Bottom two lines above the foot gives 300 - 2 * 13 = 274, with the top still at 20.
    EXPECT_EQ(d->Frame(), GetParam().expected) << GetParam().what;
}

// The drawer starts 50 x 20 at (10, 20); the host runs 0..400 by 0..300 and a
// line is 13 pixels.
INSTANTIATE_TEST_SUITE_P(Cases, WindowRelativeEdge,
                         testing::Values(EdgeCase{"left at half less 10",
                                                  {QX_LEFT_EDGE, "window", 0.5f, -10, 0},
                                                  BRect(190, 20, 239, 39)},
                                         EdgeCase{"left at half less 10 lines",
                                                  {QX_LEFT_EDGE, "window", 0.5f, -10, 1},
                                                  BRect(70, 20, 119, 39)},
                                         EdgeCase{"right at the far side",
                                                  {QX_RIGHT_EDGE, "window", 1, -5, 0},
                                                  BRect(10, 20, 395, 39)},
                                         EdgeCase{"top at a quarter",
                                                  {QX_TOP_EDGE, "window", 0.25f, 0, 0},
                                                  BRect(10, 75, 59, 94)},
                                         EdgeCase{"bottom two lines above the foot",
                                                  {QX_BOTTOM_EDGE, "window", 1, -2, 1},
                                                  BRect(10, 20, 59, 274)}));

TEST(DrawerLayout, HostFrameIsInItsParentsCoordinates)
{
    Layout layout;
    QxDirectDrawer* d =
        layout.Add("d", BRect(0, 0, 9, 9),
                   {{QX_LEFT_EDGE, "window", 0, 5, 0}, {QX_RIGHT_EDGE, "window", 1, 0, 0}});
    layout.Run(BRect(100, 50, 300, 150));
    // Left is 100 + 5 = 105 and right is 100 + 200 = 300, so the host's own origin counts. The
    // vertical edges have no rules and are not shifted by the host's top of 50.
    EXPECT_EQ(d->Frame(), BRect(105, 0, 300, 9));
}

TEST(DrawerLayout, DrawerRelativeEdgesFollowTheirReferences)
{
    Layout layout;
    // Added before its reference: the edge list still evaluates "a" first.
    QxDirectDrawer* b = layout.Add("b", BRect(0, 0, 29, 9),
                                   {{QX_LEFT_EDGE, "a", 1, 4, 0}, {QX_TOP_EDGE, "a", 0.5f, 0, 0}});
    QxDirectDrawer* a =
        layout.Add("a", BRect(0, 0, 99, 40),
                   {{QX_LEFT_EDGE, "window", 0, 10, 0}, {QX_TOP_EDGE, "window", 0, 20, 0}});
    // Fraction 0 needs only the reference's near edge.
    QxDirectDrawer* c = layout.Add("c", BRect(0, 0, 9, 9), {{QX_LEFT_EDGE, "b", 0, -3, 0}});
    layout.Run(kHost);
    // Width 99 and height 40 are kept, which puts the right edge at 109 and the bottom at 60 for
    // "b" to use.
    EXPECT_EQ(a->Frame(), BRect(10, 20, 109, 60));
    // Left is 109 + 4 = 113, and top is 20 + 0.5 * 40 = 40. "c" then starts at 113 - 3 = 110.
    EXPECT_EQ(b->Frame(), BRect(113, 40, 142, 49));
    EXPECT_EQ(c->Frame(), BRect(110, 0, 119, 9));
}

TEST(DrawerLayout, ReferencePlacedLaterInThePassIsResolvedByAnotherPass)
{
    Layout layout;
    // "a"'s right follows "b", whose left waits for "c"'s right, which only
    // the right pass places: two rounds.
    QxDirectDrawer* a =
        layout.Add("a", BRect(0, 0, 9, 9),
                   {{QX_LEFT_EDGE, "window", 0, 10, 0}, {QX_RIGHT_EDGE, "b", 0, -5, 0}});
    QxDirectDrawer* b = layout.Add("b", BRect(0, 0, 19, 9), {{QX_LEFT_EDGE, "c", 1, 10, 0}});
    QxDirectDrawer* c =
        layout.Add("c", BRect(0, 0, 9, 9),
                   {{QX_LEFT_EDGE, "window", 0, 0, 0}, {QX_RIGHT_EDGE, "window", 0.25f, 0, 0}});
    layout.Run(kHost);
    // The right edge is 0.25 * 400 = 100. That puts "b" at 100 + 10 = 110, and "a" ends at 110 - 5
    // = 105.
    EXPECT_EQ(c->Frame(), BRect(0, 0, 100, 9));
    EXPECT_EQ(b->Frame(), BRect(110, 0, 129, 9));
    EXPECT_EQ(a->Frame(), BRect(10, 0, 105, 9));
}

TEST(DrawerLayout, FarEdgeOfADrawerWithoutRulesIsKnownAtOnce)
{
    Layout layout;
    // With no rules this drawer is in no edge list, so its frame is final from the start and its
    // right and bottom edges can be used in the first pass.
    layout.Add("fixed", BRect(20, 30, 69, 59));
    QxDirectDrawer* d =
        layout.Add("d", BRect(0, 0, 9, 9),
                   {{QX_LEFT_EDGE, "fixed", 1, 1, 0}, {QX_TOP_EDGE, "fixed", 1, 1, 0}});
    layout.Run(kHost);
    // Left is 69 + 1 = 70 and top is 59 + 1 = 60, with the size of 9 kept.
    EXPECT_EQ(d->Frame(), BRect(70, 60, 79, 69));
}

// Limits given to both dimensions alike, where -1 means no limit, and the width that results. The
// same number is expected for the height.
struct LimitCase
{
    float minimum;
    float maximum;
    float expectedWidth;
};

class SizeLimits : public testing::TestWithParam<LimitCase>
{
};

TEST_P(SizeLimits, BoundTheWidthAndHeightFromFarRules)
{
    Layout layout;
    // The rules ask for 60 x 60.
    QxDirectDrawer* d = layout.Add("d", BRect(0, 0, 9, 9),
                                   {{QX_LEFT_EDGE, "window", 0, 20, 0},
                                    {QX_RIGHT_EDGE, "window", 0, 80, 0},
                                    {QX_TOP_EDGE, "window", 0, 20, 0},
                                    {QX_BOTTOM_EDGE, "window", 0, 80, 0}});
    LimitCase c = GetParam();
    // Both minimums come first, then both maximums.
    d->SetSizeLimits(c.minimum, c.minimum, c.maximum, c.maximum);
    layout.Run(kHost);
    // The left and top edges stay at 20 and the far edges give way. A minimum of 100 widens the 60
    // asked for, a maximum of 40 cuts it, and 10 to 500 leaves it alone.
    EXPECT_EQ(d->Frame(), BRect(20, 20, 20 + c.expectedWidth, 20 + c.expectedWidth));
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeLimits,
                         testing::Values(LimitCase{100, -1, 100}, LimitCase{-1, -1, 60},
                                         LimitCase{-1, 40, 40}, LimitCase{10, 500, 60}));

TEST(DrawerLayout, SizeLimitsDoNotApplyToAWidthKeptFromTheFrame)
{
    Layout layout;
    QxDirectDrawer* d = layout.Add("d", BRect(0, 0, 9, 9), {{QX_LEFT_EDGE, "window", 0, 20, 0}});
    // The minimum of 100 has no effect, because without a right or bottom rule the size comes from
    // the frame and stays 9.
    d->SetSizeLimits(100, 100, -1, -1);
    layout.Run(kHost);
    EXPECT_EQ(d->Frame(), BRect(20, 0, 29, 9));
}

TEST(DrawerLayout, MissingReferenceKeepsTheEdgeAndTellsWhich)
{
    AlertRecorder alerts;
    // The recorded texts are static and outlive any one recorder, so leftovers from an earlier
    // test would upset the count below.
    AlertRecorder::Clear();
    Layout layout;
    QxDirectDrawer* d = layout.Add("d", BRect(5, 6, 14, 15),
                                   {{QX_LEFT_EDGE, "ghost", 0, 0, 0},
                                    {QX_TOP_EDGE, "window", 0, 40, 0},
                                    {QX_BOTTOM_EDGE, "phantom", 1, 0, 0}});
    layout.Run(kHost);
    // The left edge keeps its 5. The top rule still works, and the bottom follows it at 40 + 9 =
    // 49 as if it had no rule, so the height survives.
    EXPECT_EQ(d->Frame(), BRect(5, 40, 14, 49));
    std::vector<std::string> texts = AlertRecorder::Texts();
    // One alert for each edge that could not be resolved, with left reported before bottom.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "\"d\" left specified relative to a non-existant dd: \"ghost\"\n");
    EXPECT_EQ(texts[1], "\"d\" bottom specified relative to a non-existant dd: \"phantom\"\n");
    EXPECT_EQ(AlertRecorder::Titles()[0], "Vela Lib Error");
}

TEST(DrawerLayout, CircularReferencesFinishAndLeaveTheRestPlaced)
{
    AlertRecorder alerts;
    AlertRecorder::Clear();
    Layout layout;
    // "a" and "b" each wait for the other's right edge; "c" is placed after
    // them in the same list and must not be held up.
    QxDirectDrawer* a = layout.Add("a", BRect(0, 0, 9, 9), {{QX_LEFT_EDGE, "b", 1, 0, 0}});
    QxDirectDrawer* b = layout.Add("b", BRect(50, 0, 59, 9), {{QX_LEFT_EDGE, "a", 1, 0, 0}});
    QxDirectDrawer* c = layout.Add("c", BRect(0, 0, 9, 9), {{QX_LEFT_EDGE, "window", 1, -10, 0}});
    // A drawer that follows itself vertically.
    QxDirectDrawer* self = layout.Add("self", BRect(0, 0, 9, 9), {{QX_TOP_EDGE, "self", 1, 0, 0}});
    layout.Run(kHost);
    EXPECT_EQ(a->Frame(), BRect(0, 0, 9, 9));
    EXPECT_EQ(b->Frame(), BRect(50, 0, 59, 9));
    // Placed at 400 - 10 = 390 although the two drawers ahead of it in the left list never
    // resolve.
    EXPECT_EQ(c->Frame(), BRect(390, 0, 399, 9));
    EXPECT_EQ(self->Frame(), BRect(0, 0, 9, 9));
    std::vector<std::string> texts = AlertRecorder::Texts();
    // Each stuck edge is reported once, however many passes were tried, and names the drawer it
    // was waiting for.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\"a\" left specified in a circle of references through \"b\"\n");
    EXPECT_EQ(texts[1], "\"b\" left specified in a circle of references through \"a\"\n");
    EXPECT_EQ(texts[2], "\"self\" top specified in a circle of references through \"self\"\n");
}

TEST(DrawerLayout, EdgeListsPutReferencesBeforeTheirDependants)
{
    Layout layout;
    // The reference "b" does not exist yet, so "a" is alone in the list. Adding "b" puts it ahead
    // of "a", and "d" goes to the end because nobody has the name it refers to. The layout is
    // never run here, so empty frames will do.
    QxDirectDrawer* a = layout.Add("a", BRect(), {{QX_LEFT_EDGE, "b", 0, 0, 0}});
    QxDirectDrawer* b = layout.Add("b", BRect(), {{QX_LEFT_EDGE, "window", 0, 0, 0}});
    QxDirectDrawer* c = layout.Add("c", BRect(), {{QX_LEFT_EDGE, "b", 0, 0, 0}});
    QxDirectDrawer* d = layout.Add("d", BRect(), {{QX_LEFT_EDGE, "nobody", 0, 0, 0}});
    // "c" goes right after its reference "b", ahead of "a".
    std::vector<QxDirectDrawer*> expected = {b, c, a, d};
    EXPECT_EQ(layout.Lists()[QX_LEFT_EDGE], expected);
    // Removal takes out the one entry and keeps the order of the rest. The drawer itself remains
    // owned by the layout.
    QxDrawerLayout::RemoveFromList(layout.Lists(), QX_LEFT_EDGE, c);
    expected = {b, a, d};
    EXPECT_EQ(layout.Lists()[QX_LEFT_EDGE], expected);
}
