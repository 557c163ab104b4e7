#pragma once

// Styles of the editor window's tool buttons, and a button that counts its
// presses, for the tool button tests.

#include <Message.h>
#include <Signal.h>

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
        m_presses.Raise();
    }
    // Waits (within the tests' bound) until count presses have ended.
    bool WaitForPresses(int32 count) { return m_presses.WaitFor(count); }

private:
    Signal m_presses;
};
