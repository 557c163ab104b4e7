/*
 * Works out where drawers go when their edges are tied to the window or to other drawers by name.
 * LayOut copies the frames into scratch members of the drawers, marks edges that need no work as
 * done, and then settles the horizontal and the vertical axis in rounds, each placing the edges
 * whose references are ready. The edge lists decide the order within a round, and InsertToList
 * puts a drawer behind its reference so that fewer rounds are needed. The frames themselves are
 * not changed here: the caller gets a list of the new ones. As the scratch state lives in the
 * drawers, two layouts must not run over the same drawers at once.
 */
#include "host/DrawerLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pixels/PixelAlerts.h"

namespace {

// Layout state bits of a drawer.
enum : uint32
{
    // A done bit means that the edge in the scratch rectangle is final and others may measure from
    // it.
    BOTTOM_DONE = 0x01,
    TOP_DONE = 0x02,
    RIGHT_DONE = 0x04,
    LEFT_DONE = 0x08,
    // A far rule whose reference is missing: the far edge keeps the size.
    RIGHT_MISSING = 0x10,
    BOTTOM_MISSING = 0x20,
    // Set for the drawers passed to LayOut; an entry of the edge lists without it is skipped.
    IN_LAYOUT = 0x80,
};

bool is_window(const char* reference)
{
    // The reference is compared by its text, so a copy of the window name works too. Null means no
    // rule and is not the window.
    return reference != nullptr && std::strcmp(reference, QX_WINDOW_RELATIVE) == 0;
}

QxDirectDrawer* find_by_name(const std::vector<QxDirectDrawer*>& drawers, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Drawers without a name can't be referred to. When two share a name, the first in the list is
    // taken.
    for (QxDirectDrawer* drawer : drawers) {
        const char* other = drawer->Name();
        if (other != nullptr && std::strcmp(other, name) == 0)
            return drawer;
    }
    return nullptr;
}

void layout_alert(const char* format, const char* name, const char* reference)
{
    char text[512];
    // Expects a format with two %s, for the drawer and its reference. A text that is too long is
    // cut off at the buffer's end.
    std::snprintf(text, sizeof text, format, name != nullptr ? name : "NULL",
                  reference != nullptr ? reference : "NULL");
    show_pixel_alert("Vela Lib Error", text, "OK");
}

} // namespace

// The layout reads and writes the drawers' scratch members; one axis at a
// time, so that the horizontal and vertical passes share one body.
struct QxLayoutAxis
{
    int32 nearEdge; // left or top
    int32 farEdge;  // right or bottom
    uint32 nearDone;
    uint32 farDone;
    uint32 farMissing;
    // Pointers to members let one body serve both axes: r.*axis.nearSide is r.left in the
    // horizontal pass and r.top in the vertical one.
    float BRect::*nearSide;
    float BRect::*farSide;
    float hostNear;
    // The distance between the edges, not the number of pixels: 479 for a host from 0 to 479, so
    // that fraction 1 lands on 479 itself.
    float hostExtent;
    // A negative limit in the drawer means that there is none.
    float QxDirectDrawer::*minimum;
    float QxDirectDrawer::*maximum;
    const char* nearName;
    const char* farName;
};

namespace {

enum class Resolution
{
    Placed,
    Pending,
};

} // namespace

// What the layout needs of a drawer, for the one class allowed to see it.
struct QxLayoutAccess
{
    static const char* Reference(QxDirectDrawer* d, int32 edge)
    {
        // Edges are numbered from 1 and the arrays start at 0, hence the edge - 1 here and below.
        return d->m_edges[edge - 1].reference;
    }
    static uint32& State(QxDirectDrawer* d) { return d->m_layout_state; }
    static BRect& Rect(QxDirectDrawer* d) { return d->m_layout_rect; }
    static QxDirectDrawer*& ResolvedReference(QxDirectDrawer* d, int32 edge)
    {
        return d->m_layout_references[edge - 1];
    }

    // The target of one edge rule, or Pending when its reference is not
    // far enough yet.
    static Resolution Target(QxDirectDrawer* d, int32 edge, const QxLayoutAxis& axis,
                             float lineHeight, float* value)
    {
        const QxDirectDrawer::EdgeRule& rule = d->m_edges[edge - 1];
        // An offset counted in lines is scaled by the line height: -3 lines of 15 pixels make -45.
        float offset = rule.inLines ? rule.offset * lineHeight : rule.offset;
        if (is_window(rule.reference)) {
            *value = axis.hostNear + rule.fraction * axis.hostExtent + offset;
            return Resolution::Placed;
        }
        // Not null here. ResolveReferences marks an edge with a missing reference as done, or as
        // missing on the far side, and Round passes neither kind to this method.
        QxDirectDrawer* reference = d->m_layout_references[edge - 1];
        uint32 state = reference->m_layout_state;
        bool nearDone = state & axis.nearDone;
        bool farDone = state & axis.farDone;
        const BRect& r = reference->m_layout_rect;
        // Fraction 0 needs just the near edge; anything between needs both. With a reference from
        // 100 to 200, fraction 0.5 and offset 5 the value is 155. The far side must not be read
        // before its done bit is set, as it may still hold the old position.
        if ((nearDone && farDone) || (nearDone && rule.fraction == 0)) {
            *value =
                r.*axis.nearSide + rule.fraction * (r.*axis.farSide - r.*axis.nearSide) + offset;
            return Resolution::Placed;
        }
        // At fraction 1 the near side drops out of the sum, so the far edge is enough.
        if (rule.fraction == 1 && farDone) {
            *value = r.*axis.farSide + offset;
            return Resolution::Placed;
        }
        return Resolution::Pending;
    }

    // One near pass and one far pass; answers whether any edge was placed,
    // and sets pending when some edge still waits.
    static bool Round(const QxEdgeLists& lists, const QxLayoutAxis& axis, float lineHeight,
                      bool* pending)
    {
        bool progress = false;
        // Results are written straight into the drawer's state and rectangle, so a drawer later in
        // the list can already build on them in the same pass.
        for (QxDirectDrawer* d : lists.lists[axis.nearEdge - 1]) {
            uint32& state = d->m_layout_state;
            if (!(state & IN_LAYOUT) || (state & axis.nearDone))
                continue;
            float value;
            if (Target(d, axis.nearEdge, axis, lineHeight, &value) == Resolution::Pending) {
                *pending = true;
                continue;
            }
            BRect& r = d->m_layout_rect;
            // The size is taken before the near side is overwritten. Without a usable far rule the
            // drawer moves as a whole: 20 to 59, with a new near edge at 100, becomes 100 to 139.
            float size = r.*axis.farSide - r.*axis.nearSide;
            r.*axis.nearSide = value;
            if (d->m_edges[axis.farEdge - 1].reference == nullptr || (state & axis.farMissing)) {
                r.*axis.farSide = value + size;
                state |= axis.farDone;
            }
            state |= axis.nearDone;
            progress = true;
        }
        for (QxDirectDrawer* d : lists.lists[axis.farEdge - 1]) {
            uint32& state = d->m_layout_state;
            if (!(state & IN_LAYOUT) || (state & axis.farDone))
                continue;
            // The size is measured from the drawer's own near edge, so that
            // must be in place first.
            float value;
            // The near edge is tested first and the test stops there. This also keeps a far edge
            // with a missing reference away from Target, because it is marked done together with
            // its near edge.
            if (!(state & axis.nearDone) ||
                Target(d, axis.farEdge, axis, lineHeight, &value) == Resolution::Pending) {
                *pending = true;
                continue;
            }
            BRect& r = d->m_layout_rect;
            float size = value - r.*axis.nearSide;
            float minimum = d->*axis.minimum;
            float maximum = d->*axis.maximum;
            // The maximum is applied after the minimum and so wins if the two conflict. With the
            // near edge at 100, a target of 130 and a minimum of 50, the size of 30 becomes 50 and
            // the far edge lands at 150.
            if (minimum >= 0 && minimum > size)
                size = minimum;
            if (maximum >= 0 && maximum < size)
                size = maximum;
            r.*axis.farSide = r.*axis.nearSide + size;
            state |= axis.farDone;
            progress = true;
        }
        return progress;
    }

    // Resolves the references by name; a missing one is reported and its
    // edge stays where it was.
    static void ResolveReferences(QxDirectDrawer* d, const std::vector<QxDirectDrawer*>& drawers,
                                  const QxLayoutAxis& axis)
    {
        // Indexed by edge - 1, so the order left, top, right, bottom must match the edge numbers.
        static const char* const formats[4] = {
            "\"%s\" left specified relative to a non-existant dd: \"%s\"\n",
            "\"%s\" top specified relative to a non-existant dd: \"%s\"\n",
            "\"%s\" right specified relative to a non-existant dd: \"%s\"\n",
            "\"%s\" bottom specified relative to a non-existant dd: \"%s\"\n",
        };
        // The near edge has to come first: the far branch below looks at the near done bit that
        // this step may have set.
        for (int32 edge : {axis.nearEdge, axis.farEdge}) {
            const char* reference = d->m_edges[edge - 1].reference;
            // Cleared each time so that no pointer from an earlier layout, perhaps to a drawer
            // since deleted, is used.
            d->m_layout_references[edge - 1] = nullptr;
            if (reference == nullptr || is_window(reference))
                continue;
            QxDirectDrawer* found = find_by_name(drawers, reference);
            if (found != nullptr) {
                d->m_layout_references[edge - 1] = found;
                continue;
            }
            layout_alert(formats[edge - 1], d->Name(), reference);
            uint32& state = d->m_layout_state;
            if (edge == axis.nearEdge) {
                state |= axis.nearDone;
                // With no far rule nothing is left to move, so both edges count as placed where
                // they are.
                if (d->m_edges[axis.farEdge - 1].reference == nullptr)
                    state |= axis.farDone;
            } else if (d->m_edges[axis.nearEdge - 1].reference == nullptr ||
                       (state & axis.nearDone)) {
                // Nothing will move the near edge: the drawer stays as it is.
                state |= axis.farDone;
            } else {
                // The near edge will still move, so the far edge can't be final yet; Round carries
                // it along at the old size.
                state |= axis.farMissing;
            }
        }
    }

    static void LayOutAxis(const std::vector<QxDirectDrawer*>& drawers, const QxEdgeLists& lists,
                           const QxLayoutAxis& axis, float lineHeight)
    {
        // All references are resolved before the first round, because this step also sets done
        // bits that other drawers' rules depend on.
        for (QxDirectDrawer* d : drawers)
            ResolveReferences(d, drawers, axis);
        // Each round either places an edge or changes nothing, so a round
        // without progress means the rest wait on each other in a circle.
        bool pending = true;
        // Progress sets at least one done bit and no round clears any, so the loop must end. If
        // A's left hangs on B's and B's on A's, both stay pending, the round places nothing and
        // the loop is left with pending still true.
        while (pending) {
            pending = false;
            if (!Round(lists, axis, lineHeight, &pending))
                break;
        }
        if (!pending)
            return;
        // Reports each drawer still waiting, including one that is not in the circle itself but
        // hangs on a drawer that is. There is one alert per drawer, for the near edge if both
        // wait. The unplaced edges keep the values they had.
        for (QxDirectDrawer* d : drawers) {
            uint32 state = d->m_layout_state;
            int32 edge = 0;
            if (d->m_edges[axis.nearEdge - 1].reference != nullptr && !(state & axis.nearDone))
                edge = axis.nearEdge;
            else if (d->m_edges[axis.farEdge - 1].reference != nullptr && !(state & axis.farDone))
                edge = axis.farEdge;
            if (edge == 0)
                continue;
            char format[128];
            // Formatted in two steps: this one fills in the side's name and turns each %% into %,
            // which leaves the two %s for layout_alert.
            std::snprintf(format, sizeof format,
                          "\"%%s\" %s specified in a circle of references through \"%%s\"\n",
                          edge == axis.nearEdge ? axis.nearName : axis.farName);
            layout_alert(format, d->Name(), d->m_edges[edge - 1].reference);
        }
    }
};

void QxDrawerLayout::InsertToList(QxEdgeLists& lists, int32 edge, QxDirectDrawer* drawer,
                                  const char* reference,
                                  const std::vector<QxDirectDrawer*>& drawers)
{
    if (edge < QX_LEFT_EDGE || edge > QX_BOTTOM_EDGE || drawer == nullptr)
        return;
    std::vector<QxDirectDrawer*>& list = lists[edge];
    // Edges tied to the window wait for no other drawer, so they go to the front of the list.
    if (is_window(reference)) {
        list.insert(list.begin(), drawer);
        return;
    }
    QxDirectDrawer* found = find_by_name(drawers, reference);
    // The drawer goes right behind its reference: B, tied to A, turns the list A, C into A, B, C.
    // If the reference is unknown or has no entry in this list, the drawer goes to the end. The
    // order saves rounds but the result does not rest on it.
    auto position = found != nullptr ? std::find(list.begin(), list.end(), found) : list.end();
    if (position == list.end())
        list.push_back(drawer);
    else
        list.insert(position + 1, drawer);
}

void QxDrawerLayout::RemoveFromList(QxEdgeLists& lists, int32 edge, QxDirectDrawer* drawer)
{
    if (edge < QX_LEFT_EDGE || edge > QX_BOTTOM_EDGE)
        return;
    std::vector<QxDirectDrawer*>& list = lists[edge];
    // Removes each entry of the drawer; if there is none, the list stays as it is.
    list.erase(std::remove(list.begin(), list.end(), drawer), list.end());
}

std::vector<QxLayoutChange> QxDrawerLayout::LayOut(const std::vector<QxDirectDrawer*>& drawers,
                                                   const QxEdgeLists& lists, BRect hostFrame,
                                                   float lineHeight)
{
    for (QxDirectDrawer* d : drawers) {
        uint32 state = IN_LAYOUT;
        bool left = QxLayoutAccess::Reference(d, QX_LEFT_EDGE) != nullptr;
        bool top = QxLayoutAccess::Reference(d, QX_TOP_EDGE) != nullptr;
        bool right = QxLayoutAccess::Reference(d, QX_RIGHT_EDGE) != nullptr;
        bool bottom = QxLayoutAccess::Reference(d, QX_BOTTOM_EDGE) != nullptr;
        // A drawer without rules on an axis is placed on that axis already.
        if (!left)
            state |= LEFT_DONE;
        if (!top)
            state |= TOP_DONE;
        // The far edge is final just when the near edge has no rule either; otherwise it still
        // moves along with the near edge.
        if (!left && !right)
            state |= RIGHT_DONE;
        if (!top && !bottom)
            state |= BOTTOM_DONE;
        QxLayoutAccess::State(d) = state;
        // Starting from the present frame is what lets an edge without a rule keep its place or
        // size.
        QxLayoutAccess::Rect(d) = d->Frame();
    }
    const QxLayoutAxis horizontal = {
        QX_LEFT_EDGE,  QX_RIGHT_EDGE,  LEFT_DONE,
        RIGHT_DONE,    RIGHT_MISSING,  &BRect::left,
        &BRect::right, hostFrame.left, hostFrame.right - hostFrame.left,
        nullptr,       nullptr,        "left",
        "right",
    };
    const QxLayoutAxis vertical = {
        QX_TOP_EDGE,    QX_BOTTOM_EDGE, TOP_DONE,
        BOTTOM_DONE,    BOTTOM_MISSING, &BRect::top,
        &BRect::bottom, hostFrame.top,  hostFrame.bottom - hostFrame.top,
        nullptr,        nullptr,        "top",
        "bottom",
    };
    QxLayoutAxis axes[2] = {horizontal, vertical};
    axes[0].minimum = &QxDirectDrawer::m_min_width;
    axes[0].maximum = &QxDirectDrawer::m_max_width;
    axes[1].minimum = &QxDirectDrawer::m_min_height;
    axes[1].maximum = &QxDirectDrawer::m_max_height;
    // Rules on one axis read nothing from the other, so the two passes don't depend on each
    // other's results.
    for (const QxLayoutAxis& axis : axes)
        QxLayoutAccess::LayOutAxis(drawers, lists, axis, lineHeight);

    std::vector<QxLayoutChange> changes;
    for (QxDirectDrawer* d : drawers) {
        BRect r = QxLayoutAccess::Rect(d);
        // Clears the marks so that a drawer left out of the next layout does not seem to take part
        // in it.
        QxLayoutAccess::State(d) = 0;
        // Just the drawers whose frame differs are reported; if nothing moved, the list comes back
        // empty.
        if (r != d->Frame())
            changes.push_back({d, r});
    }
    return changes;
}
