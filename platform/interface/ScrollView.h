#pragma once

#include <ScrollBar.h>
#include <View.h>

// A frame around a target view with scroll bars along its right and bottom
// edges. The scroll view takes the target as its child; its own frame is the
// target's frame grown by the bars and the border.
class BScrollView : public BView
{
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    virtual ~BScrollView();

    virtual void Draw(BRect updateRect);
    virtual void FrameResized(float width, float height);

    BScrollBar* ScrollBar(orientation direction) const;
    BView* Target() const { return m_target; }
    void SetTarget(BView* target);
    void SetBorder(border_style border);
    border_style Border() const { return m_border; }

private:
    BView* m_target;
    BScrollBar* m_horizontal = nullptr;
    BScrollBar* m_vertical = nullptr;
    border_style m_border;
};
