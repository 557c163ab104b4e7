#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

// A display. Frame() is the main screen's rectangle in screen coordinates,
// as the native side last reported it; any thread may ask.
class BScreen
{
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
    explicit BScreen(BWindow* window);
    ~BScreen() = default;

    bool IsValid() const { return true; }
    status_t SetToNext() { return B_ERROR; }
    BRect Frame() const;
    color_space ColorSpace() const { return B_RGB32; }
    screen_id ID() const { return m_id; }

private:
    screen_id m_id;
};
