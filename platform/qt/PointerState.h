#pragma once

#include <Point.h>
#include <SupportDefs.h>

namespace BPrivate {

// The pointer and keyboard as the Qt side last saw them (or as a test set
// them). Each read is one consistent snapshot; any thread may read or write.
struct PointerState
{
    BPoint screen_where;
    uint32 buttons = 0;
    uint32 modifiers = 0;
};

PointerState pointer_state();
void set_pointer_state(const PointerState& state);
void set_pointer_position(BPoint screenWhere);
void set_pointer_buttons(uint32 buttons);
void set_keyboard_modifiers(uint32 modifiers);

} // namespace BPrivate
