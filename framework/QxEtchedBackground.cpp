/*
 * Fills a view with grey and strokes a light line directly above a dark one, taking their right
 * end from the current bounds at each draw.
 */
#include "QxEtchedBackground.h"

QxEtchedBackground::QxEtchedBackground(BRect frame, float lineTop)
    : BView(frame, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), m_line_top(lineTop)
{
    SetViewColor(220, 220, 220);
}

void QxEtchedBackground::Draw(BRect)
{
    float right = Bounds().right - 10;
    SetHighColor(250, 250, 250);
    StrokeLine(BPoint(10, m_line_top), BPoint(right, m_line_top));
    SetHighColor(160, 160, 160);
    StrokeLine(BPoint(10, m_line_top + 1), BPoint(right, m_line_top + 1));
}
