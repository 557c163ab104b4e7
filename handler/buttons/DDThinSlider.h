#pragma once

#include <host/QxDirectDrawer.h>

// A thin bar along an edge of the canvas that shows which part of the image
// is visible: a dark thumb of length proportion x the bar's length, placed
// by the value (the first visible image column or row), on a light track.
// Nothing is drawn while the whole image is visible.
//
// Threads: as every drawer, used with the host window locked.
class DDThinSlider : public QxDirectDrawer
{
public:
    DDThinSlider(BRect frame, const char* name, bool horizontal);
    ~DDThinSlider() override;

    void DirectDraw(BRect update, BBitmap* target) override;

    // Each stores and invalidates.
    void SetValue(float value);
    void SetProportion(float total, float visible);

    bool IsHorizontal() const { return m_horizontal; }
    float Total() const { return m_total; }
    float Visible() const { return m_visible; }
    float Value() const { return m_value; }

private:
    bool m_horizontal;
    float m_total = 100;
    float m_visible = 10;
    float m_value = 0;
};
