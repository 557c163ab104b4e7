#pragma once

// Styles of the editor window's tool buttons, and a button that counts its
// presses, for the tool button tests.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <Message.h>

#include "buttons/DDRenderedButton.h"

// The style the editor window gives its buttons: the enabled lighting
// without prefix and with "enabled_", a dimmer one without highlights under
// "disabled_", and one colour for all three.
BMessage tool_button_style(int32 red, int32 green, int32 blue);

class CountingButton : public DDRenderedButton
{
public:
    using DDRenderedButton::DDRenderedButton;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override
    {
        DDRenderedButton::MouseDown(where, buttons, clicks, modifiers);
        std::lock_guard<std::mutex> guard(m_lock);
        m_presses++;
        m_ended.notify_all();
    }
    // Waits (20 s at most) until count presses have ended.
    bool WaitForPresses(int32 count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_ended.wait_for(guard, std::chrono::seconds(20),
                                [&] { return m_presses >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    int32 m_presses = 0;
};
