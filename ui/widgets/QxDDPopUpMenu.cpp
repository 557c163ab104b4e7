#include "widgets/QxDDPopUpMenu.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <Bitmap.h>
#include <MenuItem.h>
#include <PopUpMenu.h>

#include "host/QxBitmapView.h"
#include "widgets/QxDDButton.h"
#include "widgets/QxDDTriangle.h"

namespace {

const QxColor kText = {0, 0, 0, 255};
constexpr int32 kArrowSize = 4;

// Left-top that centres bitmap vertically in box, left from x.
BPoint beside(BRect box, float x, BBitmap* bitmap)
{
    return BPoint(x, floorf(box.top + (box.Height() - bitmap->Bounds().Height()) / 2));
}

char* copy_text(const char* text)
{
    return strdup(text != nullptr ? text : "");
}

} // namespace

QxDDPopUpMenu::QxDDPopUpMenu(BRect frame, const char* name, const char* label, float divider,
                             BPopUpMenu* menu, QxColor color)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN), m_label(copy_text(label)),
      m_divider(divider), m_menu(menu != nullptr ? menu : new BPopUpMenu("menu", true, true)),
      m_color(color)
{
    render_label();
    BMenuItem* marked = m_menu->FindMarked();
    m_popup_text = copy_text(marked != nullptr ? marked->Label() : "");
    render_popup_text();
}

QxDDPopUpMenu::~QxDDPopUpMenu()
{
    delete m_menu;
    free(m_label);
    free(m_popup_text);
    delete m_label_bitmap;
    delete m_popup_bitmap;
}

void QxDDPopUpMenu::render_label()
{
    delete m_label_bitmap;
    m_label_bitmap = QxBitmapView::RenderString(m_label, nullptr, nullptr, kText);
}

void QxDDPopUpMenu::render_popup_text()
{
    delete m_popup_bitmap;
    m_popup_bitmap = QxBitmapView::RenderString(m_popup_text, nullptr, nullptr, kText);
}

void QxDDPopUpMenu::SetLabel(const char* label)
{
    free(m_label);
    m_label = copy_text(label);
    render_label();
    Invalidate();
}

void QxDDPopUpMenu::SetDivider(float divider)
{
    m_divider = divider;
    Invalidate();
}

void QxDDPopUpMenu::SetPopupText(const char* text)
{
    free(m_popup_text);
    m_popup_text = copy_text(text);
    render_popup_text();
    Invalidate();
}

BRect QxDDPopUpMenu::FieldFrame() const
{
    BRect frame = Frame();
    frame.left = std::min(frame.right, frame.left + m_divider);
    return frame;
}

void QxDDPopUpMenu::DirectDraw(BRect update, BBitmap* target)
{
    BRect clip = update & Frame();
    if (!clip.IsValid())
        return;
    BRect frame = Frame();
    if (m_label_bitmap != nullptr && m_divider > 0) {
        BRect labelClip =
            clip & BRect(frame.left, frame.top, frame.left + m_divider - 1, frame.bottom);
        if (labelClip.IsValid())
            QxBitmapView::OverlayBitmap(target, labelClip, m_label_bitmap,
                                        beside(frame, frame.left, m_label_bitmap), BPoint(0, 0),
                                        B_OP_COPY);
    }

    // A raised field one pixel deep, the text at its left, the arrow right.
    BRect field = FieldFrame();
    BRect fieldClip = clip & field;
    if (!fieldClip.IsValid())
        return;
    QxColor light = QxDDButton::BevelColor(m_color, 1.2f, 1);
    QxColor dark = QxDDButton::BevelColor(m_color, 0.6f, 1);
    auto fill = [&](BRect r, QxColor color) {
        r = r & fieldClip;
        if (r.IsValid())
            QxBitmapView::FillRectangle(target, r, color, B_OP_COPY);
    };
    fill(field, m_color);
    fill(BRect(field.left, field.top, field.right, field.top), light);
    fill(BRect(field.left, field.top, field.left, field.bottom), light);
    fill(BRect(field.left, field.bottom, field.right, field.bottom), dark);
    fill(BRect(field.right, field.top, field.right, field.bottom), dark);
    BRect arrow(field.right - 4 - 2 * kArrowSize, field.top, field.right - 4, field.bottom);
    qx_fill_down_triangle(target, fieldClip, arrow, kArrowSize, kText);
    if (m_popup_bitmap != nullptr) {
        BRect textClip = fieldClip & field.InsetByCopy(1, 1);
        textClip.right = std::min(textClip.right, arrow.left - 2);
        if (textClip.IsValid())
            QxBitmapView::OverlayBitmap(target, textClip, m_popup_bitmap,
                                        beside(field, field.left + 3, m_popup_bitmap), BPoint(0, 0),
                                        B_OP_COPY);
    }
}

void QxDDPopUpMenu::MouseDown(BPoint, int32, int32, int32)
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return;
    BPoint where = host->ConvertToScreen(FieldFrame().LeftTop());
    BPopUpMenu* menu = m_menu;
    host->Unlock();

    BMenuItem* chosen = menu->Go(where, true, true);
    if (chosen == nullptr || !menu->IsLabelFromMarked() || !menu->IsRadioMode())
        return;
    if (!host->Lock())
        return;
    SetPopupText(chosen->Label());
    host->Unlock();
}
