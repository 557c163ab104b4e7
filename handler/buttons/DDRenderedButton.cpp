/*
 * Shapes a button as a field of clay heights, which the base class lights into pixels: a rounded
 * bar, a dome or dimple at the right end, and the label as faint relief. The label and its offset
 * have to exist before the clay is shaped, because shaping reads both. Enable and Disable store
 * the new state first, then set colour, shape and lighting, and finish with one render. A press
 * changes nothing here; it goes to the target, and the button list answers by calling Enable or
 * Disable.
 */
#include "buttons/DDRenderedButton.h"

#include <cmath>

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <host/QxBitmapView.h>

#include "FastSqrt.h"

namespace {

// Drawer flags every button gets: draws, into a backing bitmap, takes
// presses.
const int32 kButtonFlags = QX_WILL_DRAW | QX_USE_BACKING_BITMAP | QX_WANTS_MOUSE_DOWN;
const QxColor kLabelColor = {0, 0, 0, 255};
// The label's left edge in the bar.
const float kLabelLeft = 16;

} // namespace

// The base class is built first, so its lighting and colour are ready when ClayStyle::Of copies
// them as the fallback for keys the style lacks.
DDRenderedButton::DDRenderedButton(BRect frame, const char* name, const char* label, int32 flags,
                                   BMessage* style, bool hasEditor)
    : QxDDClay(frame, name, flags | kButtonFlags, style), m_has_editor(hasEditor),
      m_style(ClayStyle::Of(*this))
{
    Unarchive(style);
    m_label = QxBitmapView::RenderString(label != nullptr ? label : "", nullptr, be_bold_font,
                                         kLabelColor);
    const float labelHeight = m_label != nullptr ? m_label->Bounds().Height() : 0;
    // Centres the label vertically: a bar of height 20 with a label of height 12 puts the label's
    // top at 4.
    m_label_offset = BPoint(kLabelLeft, (Frame().Height() - labelHeight) / 2);
    RenderClay(Frame(), false);
    shape_alpha();
    SetLayerState(QX_CLAY_SURFACE_LAYER);
    // Every button starts not selected.
    SetColor(m_style.disabled_color);
    SetIllumination(&m_style.disabled_illumination, &m_style.disabled_material, false);
    Render(Frame());
}

DDRenderedButton::~DDRenderedButton()
{
    DeleteTickers();
    delete m_label;
}

void DDRenderedButton::Unarchive(BMessage* style)
{
    m_style.Read(style);
}

void DDRenderedButton::RenderClay(BRect rect, bool render)
{
    // Works on the part of rect that lies on the clay and leaves when nothing remains, before a
    // pointer is asked for.
    BRect clip = ClipToClay(rect);
    if (!clip.IsValid())
        return;
    float* point = nullptr;
    int32 step = 0;
    GetClayPointerAndStep(clip, &point, &step);

    // Everything in frame coordinates: the frame's left-top at (0, 0).
    const BRect frame = Frame();
    const float width = frame.Width();
    const float r = frame.Height() / 2;
    const float centreY = frame.Height() / 2;
    const float leftCap = r;
    // With a width of 100 and a height of 20, r is 10, the cap centres lie at x 10 and 89, and the
    // dome's centre at 90.
    const float rightCap = width - r - 1;
    const float domeX = width - r;
    // The dome is the top of a sphere cut off at domeBase. For r = 10 the sphere's radius is 10.5
    // and the cut is at 7, so the centre rises by 3.5, or sinks by 3.5 while the editor is open.
    const float domeRadius2 = (1.05f * r) * (1.05f * r);
    const float domeBase = 0.7f * r;
    const float domeSign = (m_knob_state & TOVO_BUTTON_EDITOR_OPEN) ? -1.0f : 1.0f;

    const uint32* label = m_label != nullptr ? (const uint32*)m_label->Bits() : nullptr;
    const int32 labelStride = m_label != nullptr ? m_label->BytesPerRow() / 4 : 0;
    // Bounds are inclusive, so the pixel count is one more than the width; the same holds for the
    // height.
    const int32 labelWidth = m_label != nullptr ? m_label->Bounds().IntegerWidth() + 1 : 0;
    const int32 labelHeight = m_label != nullptr ? m_label->Bounds().IntegerHeight() + 1 : 0;
    const int32 labelLeft = (int32)std::floor(m_label_offset.x);
    const int32 labelTop = (int32)std::floor(m_label_offset.y);

    const int32 columns = (int32)(clip.right - clip.left) + 1;
    const int32 rows = (int32)(clip.bottom - clip.top) + 1;
    const float firstX = clip.left - frame.left;
    const float firstY = clip.top - frame.top;
    // The inner loop already moves point past the row's columns, so step is only the distance from
    // there to the start of the next row.
    for (int32 row = 0; row < rows; row++, point += step) {
        const float y = firstY + row;
        const float dy = y - centreY;
        // The clay point at a pixel's top-left corner takes that pixel's
        // label value.
        const int32 labelRow = (int32)std::floor(y + 0.5f) - labelTop;
        const bool labelRowInside = label != nullptr && labelRow >= 0 && labelRow < labelHeight;
        for (int32 column = 0; column < columns; column++, point++) {
            const float x = firstX + column;
            // Squared distance to the line between the cap centres. Between the caps only the
            // vertical part counts, which joins the straight bar and the round ends without a
            // seam.
            float d2 = dy * dy;
            if (x < leftCap)
                d2 += (x - leftCap) * (x - leftCap);
            else if (x > rightCap)
                d2 += (x - rightCap) * (x - rightCap);
            // The profile is a half circle squashed to half its height: for r = 10 the middle line
            // is 5 high and the rim 0. Points outside the pill stay at 0 and never reach the root.
            float height = r * r - d2 > 0 ? fastsqrtf(r * r - d2) / 2 : 0;
            if (m_has_editor) {
                const float q2 = domeRadius2 - ((x - domeX) * (x - domeX) + dy * dy);
                if (q2 > 0) {
                    const float q = fastsqrtf(q2);
                    // Below the cut the dome adds nothing, so its edge meets the bar at the bar's
                    // own height.
                    if (q >= domeBase)
                        height += domeSign * (q - domeBase);
                }
            }
            if (labelRowInside) {
                const int32 labelColumn = (int32)std::floor(x + 0.5f) - labelLeft;
                // The label's alpha is the top byte of its pixel. Full alpha 255 raises the clay
                // by 0.85, and antialiased edges rise in proportion.
                if (labelColumn >= 0 && labelColumn < labelWidth)
                    height += (float)(label[labelRow * labelStride + labelColumn] >> 24) / 300;
            }
            *point = height;
        }
    }
    // Callers inside the class pass false, because they still have to set the lighting and render
    // once afterwards.
    if (render) {
        Render(rect);
        Invalidate();
    }
}

// Opaque over the bar between the two cap centres and on the two caps; the
// rest lets presses and the background through.
void DDRenderedButton::shape_alpha()
{
    BBitmap* backing = BackingBitmap();
    if (backing == nullptr)
        return;
    const BRect frame = Frame();
    const float r = frame.Height() / 2;
    const float leftCap = r;
    const float rightCap = frame.Width() - r - 1;
    // Clears the whole channel first, so that what the bar and the caps below don't cover ends up
    // transparent.
    QxBitmapView::FillRectangleOnAlphaChannel(backing, backing->Bounds(), 0);
    // A frame narrower than its height plus 1 has no room between the cap centres, and then only
    // the caps are drawn.
    if (rightCap >= leftCap)
        QxBitmapView::FillRectangleOnAlphaChannel(backing,
                                                  BRect(leftCap, 0, rightCap, frame.Height()), 255);
    QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(backing, backing->Bounds(),
                                                      BPoint(leftCap, r), r - 0.25f);
    QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(backing, backing->Bounds(),
                                                      BPoint(rightCap, r), r - 0.25f);
}

void DDRenderedButton::DirectDraw(BRect update, BBitmap* target)
{
    QxDDClay::DirectDraw(update, target);
    if (m_label == nullptr)
        return;
    const BRect frame = Frame();
    // Uses the same offset as the relief in RenderClay, so the printed letters lie on the raised
    // ones. Clipping to the frame keeps the label from spilling out.
    QxBitmapView::OverlayBitmap(target, update & frame, m_label, frame.LeftTop() + m_label_offset,
                                BPoint(0, 0), B_OP_COPY);
}

void DDRenderedButton::MouseDown(BPoint where, int32 buttons, int32, int32)
{
    // The frame with the window locked: composing moves it for a moment.
    QxBitmapView* host = Parent();
    if (host != nullptr && !host->Lock())
        return;
    const BRect frame = Frame();
    // Released before the target is told, since the button list takes this lock itself and sends
    // its selection message only after letting go of it.
    if (host != nullptr)
        host->Unlock();
    // For a frame with right edge 200 and height 20, presses from x = 180 on hit the editor knob,
    // whichever mouse button is used.
    const bool onEditor = m_has_editor && where.x >= frame.right - frame.Height();
    uint32 what = TOVO_BUTTON_EDITOR_CLICK;
    if (!onEditor)
        what = (buttons & B_PRIMARY_MOUSE_BUTTON) ? TOVO_BUTTON_PRIMARY_CLICK
                                                  : TOVO_BUTTON_SECONDARY_CLICK;
    // Lives on the stack, so the target must finish with it during the call.
    BMessage message(what);
    message.AddPointer("DD", this);
    message.AddPoint("point", where);
    if (m_target != nullptr)
        m_target->MessageArrived(&message);
}

void DDRenderedButton::Enable(bool redraw, bool editor)
{
    const uint8 wanted =
        editor ? TOVO_BUTTON_SELECTED | TOVO_BUTTON_EDITOR_OPEN : TOVO_BUTTON_SELECTED;
    if (m_knob_state == wanted)
        return;
    // The clay changes only when the editor bit flips: going from 0 to 1 needs new light alone,
    // from 1 to 129 a new shape too.
    const bool reshape = ((m_knob_state ^ wanted) & TOVO_BUTTON_EDITOR_OPEN) != 0;
    // Must come before RenderClay, which chooses dome or dimple from this state.
    m_knob_state = wanted;
    SetColor(m_style.enabled_color);
    if (reshape && m_has_editor)
        RenderClay(Frame(), false);
    SetIllumination(&m_style.enabled_illumination, &m_style.enabled_material, false);
    apply_look(redraw);
}

void DDRenderedButton::Disable(bool redraw)
{
    if (m_knob_state == TOVO_BUTTON_NOT_SELECTED)
        return;
    const bool reshape = (m_knob_state & TOVO_BUTTON_EDITOR_OPEN) != 0;
    m_knob_state = TOVO_BUTTON_NOT_SELECTED;
    SetColor(m_style.disabled_color);
    if (reshape && m_has_editor)
        RenderClay(Frame(), false);
    SetIllumination(&m_style.disabled_illumination, &m_style.disabled_material, false);
    apply_look(redraw);
}

void DDRenderedButton::apply_look(bool redraw)
{
    // Renders even without redraw, so the new look is ready; the flag only decides whether the
    // view is invalidated now.
    Render(Frame());
    if (redraw)
        Invalidate();
}
