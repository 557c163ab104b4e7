/*
 * Builds a dome-shaped clay knob and runs its drag. Construction takes the clay's lighting and
 * colour as defaults for both looks, lets the archive override them, then applies the enabled
 * look, presses the dome and renders. A press on the disk hands a callback to follow_knob_drag;
 * each change is clamped, stored through the shared pointer, shown as text and reported to the
 * target. Enabling and disabling swap the stored look, and a disabled knob ignores presses.
 */
#include "clay/QxDDClayKnob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Message.h>

#include "clay/IlluminationMessages.h"
#include "clay/KnobDrags.h"
#include "host/QxBitmapView.h"
#include "widgets/QxDDString.h"

namespace {

// The extra pixel on each side puts the disk's centre at radius + 1 from the frame's corner:
// centre 20 and radius 10 span 9 to 31, with the centre at 11 inside. The constructor relies on
// the same offset.
BRect knob_frame(BPoint centre, float radius)
{
    return BRect(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1,
                 centre.y + radius + 1);
}

void replace_string(char** target, const char* text)
{
    // Copies before freeing, so text may point into the string being replaced. Null is stored as
    // an empty string.
    char* copy = strdup(text != nullptr ? text : "");
    free(*target);
    *target = copy;
}

void set_cursor(const void* cursor)
{
    // be_app is null as long as the process has no BApplication.
    if (be_app != nullptr)
        be_app->SetCursor(cursor);
}

} // namespace

QxDDClayKnob::QxDDClayKnob(BPoint centre, float radius, const char* name, int32 flags,
                           BMessage* archive)
    : QxDDClay(knob_frame(centre, radius), name, flags | QX_USE_BACKING_BITMAP | QX_WILL_DRAW,
               archive),
      m_knob_centre(radius + 1, radius + 1), m_radius(radius)
{
    // Must precede Unarchive: lighting keys missing from the archive then fall back to the clay's
    // own values.
    Illumination(&m_enabled_illumination, &m_enabled_material);
    m_disabled_illumination = m_enabled_illumination;
    m_disabled_material = m_enabled_material;
    m_enabled_color = m_disabled_color = Color();
    replace_string(&m_info_prefix, "");
    replace_string(&m_info_suffix, "");
    m_text = (char*)calloc(80, 1);
    m_text_size = m_text != nullptr ? 80 : 0;
    // The base constructor reads just the clay's keys; this call adds the knob's. It needs the
    // prefix and suffix set above, since it measures them.
    Unarchive(archive);

    // No rendering yet, because the dome has still to be pressed out of the clay.
    SetIllumination(&m_enabled_illumination, &m_enabled_material, false);
    BRect frame = Frame();
    // The dome's centre is in host coordinates, hence the frame's corner is added to the offset
    // that m_knob_centre holds.
    PressOutHemisphere(BPoint(frame.left + radius + 1, frame.top + radius + 1), radius, 0.5f);
    SetColor(m_enabled_color);
    // Only the disk is visible, and only it takes presses.
    if (BackingBitmap() != nullptr)
        QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(
            BackingBitmap(), BackingBitmap()->Bounds(), m_knob_centre, radius);
    Render(Frame());
}

QxDDClayKnob::~QxDDClayKnob()
{
    DeleteTickers();
    free(m_info_prefix);
    free(m_info_suffix);
    free(m_text);
}

// Fills the stored looks without applying them: the constructor does that, and later a change of
// state does.
void QxDDClayKnob::Unarchive(BMessage* archive)
{
    if (archive == nullptr)
        return;
    QxDDClay::Unarchive(archive);
    int32 type;
    if (archive->FindInt32("value_type", &type) == B_OK)
        m_value_type = (uint32)type;
    Unarchive_illumination_t(archive, &m_enabled_illumination, "enabled_");
    Unarchive_illumination_t(archive, &m_disabled_illumination, "disabled_");
    Unarchive_material_t(archive, &m_enabled_material, "enabled_");
    Unarchive_material_t(archive, &m_disabled_material, "disabled_");
    struct ColorKey
    {
        const char* name;
        uint8 QxColor::*channel;
        QxColor* color;
    };
    const ColorKey colors[] = {
        {"enabled_red", &QxColor::red, &m_enabled_color},
        {"enabled_green", &QxColor::green, &m_enabled_color},
        {"enabled_blue", &QxColor::blue, &m_enabled_color},
        {"disabled_red", &QxColor::red, &m_disabled_color},
        {"disabled_green", &QxColor::green, &m_disabled_color},
        {"disabled_blue", &QxColor::blue, &m_disabled_color},
    };
    // Each channel keeps the low eight bits of its int32, so 300 is stored as 44.
    for (const ColorKey& key : colors) {
        int32 value;
        if (archive->FindInt32(key.name, &value) == B_OK)
            key.color->*key.channel = (uint8)value;
    }
    m_enabled_color.alpha = m_disabled_color.alpha = 255;
    archive->FindFloat("u_x", &m_u_x);
    archive->FindFloat("u_y", &m_u_y);
    archive->FindFloat("sensitivity", &m_sensitivity);
    archive->FindFloat("f_lower_limit", &m_f_lower_limit);
    archive->FindFloat("f_upper_limit", &m_f_upper_limit);
    int32 limit;
    // Limits are kept as floats because the drag clamps its float sum against them.
    if (archive->FindInt32("i_lower_limit", &limit) == B_OK)
        m_i_lower_limit = (float)limit;
    if (archive->FindInt32("i_upper_limit", &limit) == B_OK)
        m_i_upper_limit = (float)limit;
    const char* text;
    if (archive->FindString("info_prefix", &text) == B_OK)
        replace_string(&m_info_prefix, text);
    if (archive->FindString("info_suffix", &text) == B_OK)
        replace_string(&m_info_suffix, text);
    // Room for the prefix, the value and the suffix.
    size_t size = strlen(m_info_prefix) + strlen(m_info_suffix) + 80;
    // The old buffer is freed after the new one exists, so a failed allocation leaves text and
    // size matching. A pointer obtained earlier from InfoText is invalid after the swap.
    char* buffer = (char*)calloc(size, 1);
    if (buffer != nullptr) {
        free(m_text);
        m_text = buffer;
        m_text_size = size;
    }
}

// Does nothing, not even render, if already enabled. The colour is set before the lighting so that
// a render requested there finds both in place.
void QxDDClayKnob::Enable(bool render)
{
    if (m_knob_state == 1)
        return;
    m_knob_state = 1;
    SetColor(m_enabled_color);
    SetIllumination(&m_enabled_illumination, &m_enabled_material, render);
}

void QxDDClayKnob::Disable(bool render)
{
    if (m_knob_state == 0)
        return;
    m_knob_state = 0;
    SetColor(m_disabled_color);
    SetIllumination(&m_disabled_illumination, &m_disabled_material, render);
}

void QxDDClayKnob::MouseDown(BPoint where, int32 buttons, int32, int32)
{
    if (m_knob_state != 1)
        return;
    BRect frame;
    QxBitmapView* view = ParentWithFrame(&frame);
    if (view == nullptr)
        return;
    if (m_mouse_form != nullptr)
        set_cursor(m_mouse_form);
    // The press is in host coordinates, so the centre is moved by the frame's current corner
    // before measuring.
    float dx = where.x - (frame.left + m_knob_centre.x);
    float dy = where.y - (frame.top + m_knob_centre.y);
    bool isFloat = m_value_type == QX_KNOB_FLOAT_VALUE;
    bool hasValue = isFloat ? m_float_value != nullptr : m_int32_value != nullptr;
    // Compares squares and includes the rim: with radius 10 an offset of (6, 8) gives 100 and
    // counts, (8, 8) gives 128 and does not.
    if ((buttons & B_PRIMARY_MOUSE_BUTTON) && dx * dx + dy * dy <= m_radius * m_radius &&
        hasValue) {
        // The exact sum of an int32 drag, of which the value shows the
        // truncation.
        float exact = isFloat ? 0 : (float)*m_int32_value;
        show_value();
        // The callback captures locals by reference, so it must not outlive this call.
        follow_knob_drag(view, where, BPoint(m_u_x, m_u_y), m_sensitivity, [&](float change) {
            if (isFloat) {
                *m_float_value =
                    std::clamp(*m_float_value + change, m_f_lower_limit, m_f_upper_limit);
            } else {
                // Someone else set the value meanwhile: go on from there.
                if (*m_int32_value != (int32)exact)
                    exact = (float)*m_int32_value;
                // Steps of 0.4 from 10 give 10.4, 10.8 and 11.2, stored as 10, 10 and 11; adding
                // to the stored integer would stay at 10. Clamping the sum itself makes a drag
                // past the limit respond as soon as it turns back.
                exact = std::clamp(exact + change, m_i_lower_limit, m_i_upper_limit);
                *m_int32_value = (int32)exact;
            }
            show_value();
            // Told after the value is written, so the target can read the new one.
            tell_drawer(m_target, isFloat ? 0 : 2);
        });
        show_text("");
        // Sent at the end of each drag, even if the value never changed.
        tell_drawer(m_target, isFloat ? 1 : 3);
    }
    if (m_mouse_form != nullptr)
        set_cursor(B_HAND_CURSOR);
}

// With prefix "Gain ", value 0.25 and suffix " dB" the text is "Gain 0.250 dB".
void QxDDClayKnob::show_value()
{
    char value[64];
    if (m_value_type == QX_KNOB_FLOAT_VALUE)
        std::snprintf(value, sizeof value, "%.3f", m_float_value ? *m_float_value : 0.0f);
    else
        std::snprintf(value, sizeof value, "%" B_PRId32, m_int32_value ? *m_int32_value : 0);
    size_t size = strlen(m_info_prefix) + strlen(m_info_suffix) + 80;
    // A separate buffer is needed because show_text prints into m_text, and snprintf must not read
    // from the memory it writes.
    char* text = (char*)malloc(size);
    if (text == nullptr)
        return;
    std::snprintf(text, size, "%s%s%s", m_info_prefix, value, m_info_suffix);
    show_text(text);
    free(text);
}

// On the drag's thread: the string is changed with the window locked.
void QxDDClayKnob::show_text(const char* text)
{
    // The size is 0 while there is no buffer; longer text is cut to fit.
    if (m_text_size > 0)
        std::snprintf(m_text, m_text_size, "%s", text);
    show_drag_text(this, m_info_string, m_text);
}
