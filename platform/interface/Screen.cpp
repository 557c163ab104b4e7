/*
 * Reports the main screen's frame, whichever id or window the object was built from.
 */
#include "Screen.h"

#include "WindowRegistry.h"

BScreen::BScreen(screen_id id) : m_id(id) {}

BScreen::BScreen(BWindow*) : m_id(B_MAIN_SCREEN_ID) {}

BRect BScreen::Frame() const
{
    return BPrivate::screen_frame();
}
