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
    // 0..1; 1 for a mouse.
    float pressure = 1;
};

PointerState pointer_state();
// The state and its change count: the count grows by one whenever the
// position, the buttons or the modifiers change (not for a write of the same
// values).
PointerState pointer_state(uint32* changes);
// Blocks until the change count differs from seen, or timeout microseconds
// pass (at once for a timeout of 0 or less), then reads the state as above.
// True when it changed. Any thread; no lock is held while it waits.
bool wait_for_pointer_change(uint32 seen, bigtime_t timeout, PointerState* state,
                             uint32* changes);
void set_pointer_state(const PointerState& state);
void set_pointer_position(BPoint screenWhere);
void set_pointer_buttons(uint32 buttons);
void set_keyboard_modifiers(uint32 modifiers);
void set_pointer_pressure(float pressure);

} // namespace BPrivate
