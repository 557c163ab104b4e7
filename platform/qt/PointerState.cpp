/*
 * Keeps one process-wide pointer and keyboard state, with a change count, behind a single mutex.
 * Every setter goes through store(), which raises the count and wakes waiters only when a value
 * differs. Readers get copies, and a thread can pass the count it last got to
 * wait_for_pointer_change() so that no change between two calls is missed.
 */
#include "PointerState.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <InterfaceDefs.h>

namespace BPrivate {
namespace {
// A plain mutex, held only to copy the few words: readers such as a polling
// thread never wait behind the Qt thread for longer than that.
std::mutex s_mutex;
std::condition_variable s_changed;
PointerState s_state;
uint32 s_changes = 0;

// Stores a new state; wakes the waiters when anything in it differs. Called
// with s_mutex held.
void store(BPoint where, uint32 buttons, uint32 modifiers, float pressure)
{
    // Pressure counts as a change too, so a pen pressing harder without moving wakes the waiters.
    bool moved = where != s_state.screen_where || buttons != s_state.buttons ||
                 modifiers != s_state.modifiers || pressure != s_state.pressure;
    s_state.screen_where = where;
    s_state.buttons = buttons;
    s_state.modifiers = modifiers;
    s_state.pressure = pressure;
    if (moved) {
        s_changes++;
        s_changed.notify_all();
    }
}
} // namespace

PointerState pointer_state()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_state;
}

PointerState pointer_state(uint32* changes)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    *changes = s_changes;
    return s_state;
}

// With seen 5 and the count at 5 it sleeps until a change makes it 6, then answers true; if the
// count is already 6 it returns at once. The predicate keeps a spurious wakeup from ending the
// wait early.
bool wait_for_pointer_change(uint32 seen, bigtime_t timeout, PointerState* state,
                             uint32* changes)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    if (timeout > 0 && s_changes == seen)
        s_changed.wait_for(lock, std::chrono::microseconds(timeout),
                           [seen] { return s_changes != seen; });
    *state = s_state;
    *changes = s_changes;
    // Compares for difference, not order, so the count may wrap past its maximum.
    return s_changes != seen;
}

void set_pointer_state(const PointerState& state)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(state.screen_where, state.buttons, state.modifiers, state.pressure);
}

void set_pointer_position(BPoint screenWhere)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // The other fields are read under the same lock that stores them, so a concurrent setter's
    // value is not overwritten with an old one.
    store(screenWhere, s_state.buttons, s_state.modifiers, s_state.pressure);
}

void set_pointer_buttons(uint32 buttons)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(s_state.screen_where, buttons, s_state.modifiers, s_state.pressure);
}

void set_keyboard_modifiers(uint32 modifiers)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(s_state.screen_where, s_state.buttons, modifiers, s_state.pressure);
}

void set_pointer_pressure(float pressure)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(s_state.screen_where, s_state.buttons, s_state.modifiers, pressure);
}

} // namespace BPrivate

// Takes its own snapshot, so calling this and then modifiers() may combine two different states.
float pointer_pressure()
{
    return BPrivate::pointer_state().pressure;
}

uint32 modifiers()
{
    return BPrivate::pointer_state().modifiers;
}
