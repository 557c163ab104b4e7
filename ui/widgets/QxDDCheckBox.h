#pragma once

// A check box: a small bevelled box at the font's height with the label after
// it, on a face of the given colour. It is a multi-state button of three
// looks: an empty box (state 0), a ticked box (1) and a box with a square in
// it (2), stepping 0 -> 1 -> 2 -> 0 on presses. Each state's message is a
// copy of the given message with the int32 "state" set to that state's
// number; as for every multi-state button, a press sends the message of the
// state shown before the press (State() tells the new one).
//
// Threads: as QxDDButton.

#include "widgets/QxDDButton.h"

class QxDDCheckBox : public QxDDButton
{
public:
    // value true starts ticked. message is copied (null: the states send
    // nothing); font null is the plain font.
    QxDDCheckBox(BRect frame, const char* name, const char* label, bool value, BMessage* message,
                 QxColor color, const BFont* font = nullptr);

    // The box of one look (0, 1 or 2), size x size pixels, on face; the
    // caller owns it.
    static BBitmap* MakeBox(int32 look, int32 size, QxColor face);
};
