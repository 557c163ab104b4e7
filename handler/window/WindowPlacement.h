#pragma once

#include <Point.h>
#include <Rect.h>

// Where a window the editor window opens (a tool editor, an auxiliary
// window) goes: beside the editor window, on its right where the screen has
// room, else on its left; where neither fits, over the editor window's
// canvas side, kept clear of the tool panel along its right edge as far as
// the screen allows. Vertically it is centred on preferredCentreY and kept
// on the screen.
//
// owner, screen: screen coordinates (inclusive rectangles); width and height
// of the window's frame (right - left, bottom - top); panelWidth: how far the
// tool panel reaches in from the owner's right edge. Gives the left-top.
// A pure function: any thread.
BPoint tovo_place_beside_owner(BRect owner, BRect screen, float width, float height,
                               float preferredCentreY, float panelWidth);

// Where an auxiliary window of the editor window (preferences, add-ons,
// colours, a new image) goes: beside the owner, its top 44 pixels below the
// owner's, never over the tool panel. A pure function: any thread.
BPoint tovo_place_auxiliary(BRect owner, BRect screen, float width, float height);

// The width of the editor window's tool panel, counted from the window's
// right edge (the panel, its margin and the gap to the canvas' shadow).
const float TOVO_TOOL_PANEL_WIDTH = 170;
