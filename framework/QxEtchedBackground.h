#pragma once

// Private to the framework: the grey ground of its small windows (add-on
// editor, preferences), with the etched line that parts their content from
// their buttons.

#include <View.h>

class QxEtchedBackground : public BView
{
public:
    // Named "background", following all sides; the etched line's light half
    // at lineTop, its dark half below it, 10 pixels in from either side.
    QxEtchedBackground(BRect frame, float lineTop);

    void Draw(BRect update) override;

private:
    float m_line_top;
};
