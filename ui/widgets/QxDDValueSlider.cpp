/*
 * Keeps one number together with its rendered text, and computes the thumb's place from it on
 * demand. A press goes through MouseDown to either the value editor or ValueAt; both paths end in
 * change_value, which stores through SetFloatValue and then sends the message. Calling
 * SetFloatValue or SetLimits directly sends nothing. Drawing and hit-testing share the same frame
 * methods, so they agree.
 */
#include "widgets/QxDDValueSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "host/PointerDrag.h"
#include "host/QxBitmapView.h"
#include "widgets/QxDDButton.h"
#include "widgets/QxValueEditorWindow.h"

namespace {

constexpr float kThumbWidth = 9;
constexpr float kGap = 4;

void fill(BBitmap* target, BRect r, BRect clip, QxColor color)
{
    r = r & clip;
    if (r.IsValid())
        QxBitmapView::FillRectangle(target, r, color, B_OP_COPY);
}

} // namespace

QxDDValueSlider::QxDDValueSlider(BRect frame, const char* name, BMessage* message, QxColor face,
                                 QxColor track, QxColor thumb, QxColor edge, QxColor text)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN),
      BInvoker(message, nullptr, nullptr), m_face(face), m_track(track), m_thumb(thumb),
      m_edge(edge), m_text(text)
{
    // Room for the widest value of the default limits.
    BBitmap* widest = QxBitmapView::RenderString("100.0", nullptr, nullptr, m_text);
    // The value box and the track's right end both depend on this width, so it must be set before
    // the geometry is used; 36 serves when no bitmap was rendered.
    m_value_width = widest != nullptr ? widest->Bounds().Width() + 4 : 36;
    delete widest;
    render_value();
}

QxDDValueSlider::~QxDDValueSlider()
{
    delete m_value_bitmap;
}

bool QxDDValueSlider::ParseValue(const char* text, float* value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    double parsed = strtod(text, &end);
    // strtod stops at the first character it can't use, so "12abc" gives 12, while "abc" and ""
    // leave end at text and are refused. "inf" and "nan" parse but are refused too.
    if (end == text || !std::isfinite(parsed))
        return false;
    *value = (float)parsed;
    return true;
}

void QxDDValueSlider::render_value()
{
    char text[64];
    snprintf(text, sizeof(text), "%.1f", m_value);
    delete m_value_bitmap;
    m_value_bitmap = QxBitmapView::RenderString(text, nullptr, nullptr, m_text);
}

void QxDDValueSlider::SetFloatValue(float value)
{
    // std::clamp would let a NaN through into the text and the thumb's position.
    if (!std::isfinite(value))
        return;
    m_value = std::clamp(value, m_minimum, m_maximum);
    render_value();
    Invalidate();
}

void QxDDValueSlider::SetLimits(float minimum, float maximum)
{
    // Written as a negation so that a NaN limit is refused too; equal limits are allowed.
    if (!(minimum <= maximum))
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    BBitmap* widest = nullptr;
    char text[64];
    for (float limit : {minimum, maximum}) {
        snprintf(text, sizeof(text), "%.1f", limit);
        BBitmap* bitmap = QxBitmapView::RenderString(text, nullptr, nullptr, m_text);
        if (widest == nullptr || bitmap->Bounds().Width() > widest->Bounds().Width())
            std::swap(widest, bitmap);
        delete bitmap;
    }
    m_value_width = widest->Bounds().Width() + 4;
    delete widest;
    // Brings the old value inside the new limits: 80 becomes 50 under limits 0 to 50.
    SetFloatValue(m_value);
}

BRect QxDDValueSlider::ValueFrame() const
{
    BRect frame = Frame();
    return BRect(std::max(frame.left, frame.right - m_value_width), frame.top, frame.right,
                 frame.bottom);
}

BRect QxDDValueSlider::TrackFrame() const
{
    BRect frame = Frame();
    float middle = floorf((frame.top + frame.bottom) / 2);
    return BRect(frame.left, middle - 2, ValueFrame().left - kGap, middle + 2);
}

BRect QxDDValueSlider::ThumbFrame() const
{
    BRect track = TrackFrame();
    // A BRect's Width() is one less than its pixels, hence the + 1: a track from 10 to 118 leaves
    // 100 steps for the 9-pixel thumb. With limits 0 to 100, value 25 puts the thumb at 35 to 43.
    float travel = std::max(0.0f, track.Width() - kThumbWidth + 1);
    float range = m_maximum - m_minimum;
    float fraction = range > 0 ? (m_value - m_minimum) / range : 0;
    float left = floorf(track.left + fraction * travel);
    BRect frame = Frame();
    return BRect(left, frame.top + 1, left + kThumbWidth - 1, frame.bottom - 1);
}

float QxDDValueSlider::ValueAt(float x) const
{
    BRect track = TrackFrame();
    float travel = track.Width() - kThumbWidth + 1;
    // A track no wider than the thumb leaves it no room to move, so the value is kept and the
    // division below never meets zero.
    if (!(travel > 0))
        return m_value;
    // The inverse of ThumbFrame, with 4 taken off to centre the thumb on the pointer: on a track
    // from 10 to 118, x 39 gives offset 25, and x beyond either end gives a limit.
    float offset = std::clamp(x - track.left - floorf(kThumbWidth / 2), 0.0f, travel);
    return m_minimum + offset / travel * (m_maximum - m_minimum);
}

void QxDDValueSlider::DirectDraw(BRect update, BBitmap* target)
{
    BRect clip = update & Frame();
    if (!clip.IsValid())
        return;
    fill(target, Frame(), clip, m_face);
    // The track is sunken: darker above and left.
    BRect track = TrackFrame();
    fill(target, track, clip, m_track);
    QxColor shade = QxDDButton::BevelColor(m_track, 0.6f, 1);
    QxColor glint = QxDDButton::BevelColor(m_track, 1.4f, 1);
    fill(target, BRect(track.left, track.top, track.right, track.top), clip, shade);
    fill(target, BRect(track.left, track.top, track.left, track.bottom), clip, shade);
    // Drawn after the shade, so the bottom left and top right corners take the glint.
    fill(target, BRect(track.left, track.bottom, track.right, track.bottom), clip, glint);
    fill(target, BRect(track.right, track.top, track.right, track.bottom), clip, glint);

    BRect thumb = ThumbFrame();
    fill(target, thumb, clip, m_edge);
    fill(target, thumb.InsetByCopy(1, 1), clip, m_thumb);
    QxColor highlight = QxDDButton::BevelColor(m_thumb, 1.3f, 1);
    fill(target, BRect(thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.top + 1), clip,
         highlight);
    fill(target, BRect(thumb.left + 1, thumb.top + 1, thumb.left + 1, thumb.bottom - 1), clip,
         highlight);

    if (m_value_bitmap != nullptr) {
        BRect box = ValueFrame();
        BRect bounds = m_value_bitmap->Bounds();
        BPoint where(floorf(box.right - bounds.Width()),
                     floorf(box.top + (box.Height() - bounds.Height()) / 2));
        QxBitmapView::OverlayBitmap(target, clip & box, m_value_bitmap, where, BPoint(0, 0),
                                    B_OP_COPY);
    }
}

void QxDDValueSlider::change_value(float value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    // Compared after clamping, so dragging on past an end, or typing 250 when the value is already
    // at a limit of 100, sends nothing.
    if (value == m_value)
        return;
    SetFloatValue(value);
    if (Message() == nullptr)
        return;
    BMessage message(*Message());
    // AddFloat appends to an existing name, so a "value" already in the slider's message would
    // otherwise be the first one found.
    message.RemoveName("value");
    message.AddFloat("value", m_value);
    Invoke(&message);
}

void QxDDValueSlider::MouseDown(BPoint where, int32 buttons, int32, int32)
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return;
    if (!Messenger().IsValid() && host->Window() != nullptr)
        SetTarget(host->Window());

    if (ValueFrame().Contains(where)) {
        BRect box = host->ConvertToScreen(ValueFrame());
        char buffer[128];
        snprintf(buffer, sizeof(buffer), "%.1f", m_value);
        // EditValue waits until the editor closes; holding the lock that long would keep the host
        // window from drawing.
        host->Unlock();
        BRect editorFrame(box.left - 6, box.top - 3, box.left - 6 + 40, box.top + 22);
        if (QxValueEditorWindow::EditValue(editorFrame, buffer, sizeof(buffer)) != B_OK)
            return;
        float typed = 0;
        if (!ParseValue(buffer, &typed) || !host->Lock())
            return;
        change_value(typed);
        host->Unlock();
        return;
    }

    change_value(ValueAt(where.x));
    host->Unlock();
    follow_pointer_drag(host, where, (uint32)buttons, [&](BPoint pointer) {
        if (!host->Lock())
            return false;
        change_value(ValueAt(pointer.x));
        host->Unlock();
        return true;
    });
}
