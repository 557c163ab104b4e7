#include "PointerState.h"

#include <mutex>

#include <InterfaceDefs.h>

namespace BPrivate {
namespace {
// A plain mutex, held only to copy the few words: readers such as a polling
// thread never wait behind the Qt thread for longer than that.
std::mutex s_mutex;
PointerState s_state;
} // namespace

PointerState pointer_state()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_state;
}

void set_pointer_state(const PointerState& state)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state = state;
}

void set_pointer_position(BPoint screenWhere)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state.screen_where = screenWhere;
}

void set_pointer_buttons(uint32 buttons)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state.buttons = buttons;
}

void set_keyboard_modifiers(uint32 modifiers)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state.modifiers = modifiers;
}

} // namespace BPrivate

uint32 modifiers()
{
    return BPrivate::pointer_state().modifiers;
}
