#pragma once

#include <View.h>

class BBitmap;

// A title bar: the title in white, 10 points of the plain font, on grey
// (120, 120, 120) with a light line (180, 180, 180) along its bottom, drawn
// once into a picture the view copies. The view colour is transparent.
class TitleView : public BView
{
public:
    TitleView(BRect frame, const char* title, uint32 resizingMode, uint32 flags);
    ~TitleView() override;

    void Draw(BRect update) override;
    const BBitmap* Picture() const { return m_picture; }

private:
    BBitmap* m_picture;
};
