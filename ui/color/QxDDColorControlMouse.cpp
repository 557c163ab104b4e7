// The colour control's presses: swatches, the two menus, and the slider rows
// with their drags, couplings and value editor.

#include <cstdio>

#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <PopUpMenu.h>

#include "color/ColorMenuItem.h"
#include "color/ColorNames.h"
#include "color/QxDDColorControl.h"
#include "host/PointerDrag.h"
#include "host/QxBitmapView.h"
#include "widgets/QxValueEditorWindow.h"

namespace {

// The host's lock, or nothing for a control that has no host (in tests).
class HostLock
{
public:
    // A null host counts as locked, so callers run the same path with or without one. The caller
    // must check IsLocked, since the host's Lock can fail.
    explicit HostLock(QxBitmapView* host) : m_host(host), m_locked(host == nullptr || host->Lock())
    {
    }
    ~HostLock() { Release(); }
    bool IsLocked() const { return m_locked; }
    void Release()
    {
        // Clearing the flag makes a second call harmless: the destructor runs Release again after
        // an early one and must not unlock twice.
        if (m_locked && m_host != nullptr)
            m_host->Unlock();
        m_locked = false;
    }

private:
    QxBitmapView* m_host;
    bool m_locked;
};

BPoint to_screen(QxBitmapView* host, BPoint point)
{
    return host != nullptr ? host->ConvertToScreen(point) : point;
}

} // namespace

// Tests the targets in a fixed order under one lock. The swatches are handled at once; for menus,
// editor and drag the lock is released first, because those wait for the user and take it again
// themselves, and holding it would stop the window from drawing meanwhile.
void QxDDColorControl::MouseDown(BPoint where, int32 buttons, int32 clicks, int32)
{
    QxBitmapView* host = Parent();
    HostLock lock(host);
    if (!lock.IsLocked())
        return;
    if (m_color_swatch.Contains(where)) {
        m_temp_color = m_color;
        recompute_hsv();
        Invalidate();
        return;
    }
    if (m_accept_swatch.Contains(where)) {
        m_color = m_temp_color;
        Invalidate();
        return;
    }
    if (m_names_button.Contains(where)) {
        // Copied while locked, since a layout may move the button once the lock is gone.
        BRect button = m_names_button;
        lock.Release();
        press_names_button(button);
        return;
    }
    if (m_allowed_color_spaces != 0 && m_space_button.Contains(where)) {
        BRect button = m_space_button;
        lock.Release();
        press_space_button(button);
        return;
    }
    // A negative channel means the press hit no row.
    int32 channel = color_control_row_at(m_rows, where);
    if (channel < 0)
        return;
    BRect thumb = m_thumbs[channel];
    // The thumb is invalid until its row has been drawn, and such a press counts as one beside the
    // thumb.
    bool onThumb = thumb.IsValid() && thumb.Contains(where);
    // A double click beside the thumb does not open the editor but goes on as a drag.
    if (onThumb && clicks >= 2) {
        lock.Release();
        edit_channel(channel, thumb);
        return;
    }
    lock.Release();
    drag_channel(channel, where, (uint32)buttons, onThumb);
}

void QxDDColorControl::press_names_button(BRect button)
{
    QxBitmapView* host = Parent();
    BPopUpMenu menu("colors", false, false, B_ITEMS_IN_COLUMN);
    // The table ends at the entry with a null name, so the count is not needed.
    for (const colorname_t* entry = colornames; entry->name != nullptr; entry++)
        menu.AddItem(
            new ColorMenuItem(entry->red, entry->green, entry->blue, entry->name, nullptr));
    BPoint place;
    {
        HostLock lock(host);
        if (!lock.IsLocked())
            return;
        place = to_screen(host, button.LeftTop());
    }
    // The first flag (false) keeps the menu from sending a message; Go waits and returns the
    // chosen item, or null if there was none. The item belongs to the menu, so chosen is valid
    // only while menu exists.
    ColorMenuItem* chosen = dynamic_cast<ColorMenuItem*>(menu.Go(place, false, true));
    if (chosen == nullptr)
        return;
    HostLock lock(host);
    if (!lock.IsLocked())
        return;
    QxColor named = chosen->Color();
    // Alpha is left out on purpose of the copy: a working colour at alpha 128 stays at 128
    // whatever name is picked.
    m_temp_color.red = named.red;
    m_temp_color.green = named.green;
    m_temp_color.blue = named.blue;
    recompute_hsv();
    Invalidate();
}

void QxDDColorControl::press_space_button(BRect button)
{
    QxBitmapView* host = Parent();
    BPopUpMenu menu("colorspace", false, false, B_ITEMS_IN_COLUMN);
    BPoint place;
    {
        HostLock lock(host);
        if (!lock.IsLocked())
            return;
        for (int32 space : {QX_COLOR_SPACE_RGB, QX_COLOR_SPACE_HSV, QX_COLOR_SPACE_RGB_HSV}) {
            // The models are single bits: an allowed value of 5 (1 + 4) offers RGB and the
            // combined model but not HSV.
            if ((m_allowed_color_spaces & space) == 0)
                continue;
            BMenuItem* item = new BMenuItem(color_control_space_label(space), nullptr);
            item->SetMarked(space == m_color_space);
            menu.AddItem(item);
        }
        place = to_screen(host, button.LeftTop());
    }
    // Reached when the allowed value has none of the three bits, for example 8.
    if (menu.CountItems() == 0)
        return;
    BMenuItem* chosen = menu.Go(place, false, true);
    if (chosen == nullptr)
        return;
    // The items carry no message or number, so the choice is recognised by its label; 0 stands for
    // an unknown one.
    int32 space = color_control_space_of_label(chosen->Label());
    if (space == 0)
        return;
    HostLock lock(host);
    if (!lock.IsLocked())
        return;
    m_color_space = space;
    // Another model has other rows, so they must be placed again before drawing.
    m_needs_layout = true;
    Invalidate();
}

void QxDDColorControl::edit_channel(int32 channel, BRect thumb)
{
    QxBitmapView* host = Parent();
    char buffer[128];
    BRect frame;
    {
        HostLock lock(host);
        if (!lock.IsLocked())
            return;
        // The buffer carries the current value into the editor and the typed text back out.
        snprintf(buffer, sizeof(buffer), "%u", (unsigned)channel_value(channel));
        frame = host != nullptr ? host->ConvertToScreen(thumb) : thumb;
    }
    // The editor opens slightly up and left of the thumb and 40 wide: a thumb at left 100 gives 94
    // to 134.
    frame.OffsetBy(-6, -3);
    frame.right = frame.left + 40;
    if (QxValueEditorWindow::EditValue(frame, buffer, sizeof(buffer)) != B_OK)
        return;
    HostLock lock(host);
    if (!lock.IsLocked())
        return;
    // Going through store_channel keeps the colour and its triple in step, whichever channel was
    // typed.
    store_channel(channel, color_control_parse_value(buffer));
    Invalidate();
}

void QxDDColorControl::drag_channel(int32 channel, BPoint where, uint32 buttons, bool onThumb)
{
    QxBitmapView* host = Parent();
    QxChannelCoupling coupling;
    float grab = 0;
    {
        HostLock lock(host);
        if (!lock.IsLocked())
            return;
        // Taken once, before the first change, and used for every step of this drag.
        coupling = color_coupling_begin(m_temp_color, channel);
        BRect thumb = m_thumbs[channel];
        // The distance from the thumb's centre to the press: a thumb from 40 to 62 has its centre
        // at 51, so a press at 55 gives 4. Without it the thumb would jump to the pointer when
        // grabbed off centre.
        if (onThumb)
            grab = where.x - (thumb.left + thumb.right) / 2;
    }

    // Sets the channel from pointer column x with the coupling of the keys
    // held now.
    auto update = [&](float x) {
        // Locked per step and not for the whole drag, so the window can draw between steps.
        HostLock lock(host);
        if (!lock.IsLocked())
            return false;
        uint8 value = 0;
        // No value for this column leaves the colour unchanged, but is not a failure.
        if (!color_control_row_value(m_rows[channel], x, grab, &value))
            return true;
        // Red, green and blue must be the lowest channels. They are written straight into the
        // working colour, so the triple is brought along here; the keys are read at each step, so
        // pressing one during a drag takes effect.
        if (channel <= QX_BLUE_CHANNEL) {
            color_coupling_apply(coupling, value, modifiers(), &m_temp_color);
            recompute_hsv();
        } else {
            store_channel(channel, value);
        }
        Invalidate();
        return true;
    };

    // A press beside the thumb moves it there at once; one on the thumb changes nothing until the
    // pointer moves.
    if (!onThumb && !update(where.x))
        return;
    if (host == nullptr)
        return;
    follow_pointer_drag(host, where, buttons, [&](BPoint pointer) { return update(pointer.x); });
}
