#pragma once

// The edge-relative layout of a host view's drawers, apart from the view so
// that it can be run (and tested) without a window.
//
// Each drawer edge may follow the host ("window": the host frame's left or
// top plus fraction x its width or height plus offset) or another drawer,
// found by name at the time of the layout (the reference's near edge plus
// fraction x its width or height plus offset; with fraction 1, its far edge
// plus offset). Offsets given in lines are multiplied by the line height. A
// left (top) edge without a right (bottom) rule keeps the drawer's width
// (height); a right (bottom) rule sets the width (height), bounded by the
// drawer's size limits.
//
// Edges are resolved in passes over four edge lists, kept in an order in
// which references come before their dependants, until nothing is left that
// can be resolved. A rule whose reference does not exist gives an alert and
// leaves that edge where it was; edges that wait on each other in a circle
// give an alert and stay where they were; the rest of the layout goes on.
//
// Not thread-safe: the host runs it with its window locked.

#include <utility>
#include <vector>

#include <Rect.h>

#include "host/QxDirectDrawer.h"

struct QxEdgeLists
{
    // Indexed by edge - 1: left, top, right, bottom.
    std::vector<QxDirectDrawer*> lists[4];

    std::vector<QxDirectDrawer*>& operator[](int32 edge) { return lists[edge - 1]; }
};

struct QxLayoutChange
{
    QxDirectDrawer* drawer;
    BRect frame;
};

struct QxDrawerLayout
{
    // Inserts the drawer into edge's list: at the front for "window"; right
    // after its reference when the reference is in this list; else at the end.
    static void InsertToList(QxEdgeLists& lists, int32 edge, QxDirectDrawer* drawer,
                             const char* reference, const std::vector<QxDirectDrawer*>& drawers);
    static void RemoveFromList(QxEdgeLists& lists, int32 edge, QxDirectDrawer* drawer);

    // Lays the drawers out against the host frame (in its parent's
    // coordinates) and answers the drawers whose frame must change, with
    // their new frames, in drawer order. Frames are not touched.
    static std::vector<QxLayoutChange> LayOut(const std::vector<QxDirectDrawer*>& drawers,
                                              const QxEdgeLists& lists, BRect hostFrame,
                                              float lineHeight);
};
