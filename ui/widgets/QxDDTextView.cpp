#include "widgets/QxDDTextView.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <Bitmap.h>
#include <Window.h>

#include "host/QxBitmapView.h"

namespace {

const QxColor kLabel = {0, 0, 0, 255};
const QxColor kShade = {120, 120, 120, 255};
const QxColor kGlint = {250, 250, 250, 255};
const QxColor kField = {255, 255, 255, 255};

void fill(BBitmap* target, BRect r, BRect clip, QxColor color)
{
    r = r & clip;
    if (r.IsValid())
        QxBitmapView::FillRectangle(target, r, color, B_OP_COPY);
}

} // namespace

QxDDTextView::QxDDTextView(BRect frame, const char* name, const char* label, float divider,
                           uint32 flags, BMessage* message, const char* text,
                           BMessage* modificationMessage)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW | QX_WANTS_MOUSE_MOVED),
      m_label(strdup(label != nullptr ? label : "")), m_divider(divider), m_text_flags(flags)
{
    m_label_bitmap = QxBitmapView::RenderString(m_label, nullptr, nullptr, kLabel);
    m_text_view = new QxDD_btextview(TextFrame(), "textview", (flags & QX_TEXTVIEW_MULTI_LINE) == 0,
                                     message, nullptr);
    m_text_view->SetText(text != nullptr ? text : "");
    m_text_view->SetModificationMessage(modificationMessage);
    m_placed = TextFrame();
}

QxDDTextView::~QxDDTextView()
{
    if (m_text_view->Parent() != nullptr)
        m_text_view->RemoveSelf();
    delete m_text_view;
    delete m_label_bitmap;
    free(m_label);
}

BRect QxDDTextView::TextFrame() const
{
    BRect frame = Frame();
    BRect field(frame.left + m_divider, frame.top, frame.right, frame.bottom);
    return field.InsetByCopy(2, 2);
}

void QxDDTextView::AttachedToParent()
{
    if (m_text_view->Parent() == nullptr && Parent() != nullptr) {
        Parent()->AddChild(m_text_view);
        if (IsHidden())
            m_text_view->Hide();
    }
    place_text_view();
}

void QxDDTextView::place_text_view()
{
    BRect frame = TextFrame();
    if (frame == m_placed && m_text_view->Frame() == frame)
        return;
    m_placed = frame;
    m_text_view->MoveTo(frame.LeftTop());
    m_text_view->ResizeTo(frame.Width(), frame.Height());
    m_text_view->SetTextRect(BRect(1, 1, frame.Width() - 1, frame.Height() - 1));
}

void QxDDTextView::DirectDraw(BRect update, BBitmap* target)
{
    // The layout may have moved the drawer since it last drew.
    place_text_view();
    BRect clip = update & Frame();
    if (!clip.IsValid())
        return;
    BRect frame = Frame();
    if (m_label_bitmap != nullptr && m_divider > 0) {
        BRect bounds = m_label_bitmap->Bounds();
        BPoint where(frame.left, floorf(frame.top + (frame.Height() - bounds.Height()) / 2));
        BRect labelClip =
            clip & BRect(frame.left, frame.top, frame.left + m_divider - 1, frame.bottom);
        if (labelClip.IsValid())
            QxBitmapView::OverlayBitmap(target, labelClip, m_label_bitmap, where, BPoint(0, 0),
                                        B_OP_COPY);
    }
    BRect field(frame.left + m_divider, frame.top, frame.right, frame.bottom);
    fill(target, field.InsetByCopy(1, 1), clip, kField);
    fill(target, BRect(field.left, field.top, field.right, field.top), clip, kShade);
    fill(target, BRect(field.left, field.top, field.left, field.bottom), clip, kShade);
    fill(target, BRect(field.left + 1, field.bottom, field.right, field.bottom), clip, kGlint);
    fill(target, BRect(field.right, field.top + 1, field.right, field.bottom), clip, kGlint);
}

void QxDDTextView::MouseMoved(BPoint, uint32 transit, const BMessage*)
{
    if (transit == B_ENTERED_VIEW && (m_text_flags & QX_TEXTVIEW_FOCUS_ON_ENTER) != 0 &&
        m_text_view->Window() != nullptr)
        m_text_view->MakeFocus(true);
}

void QxDDTextView::Hide()
{
    bool wasShown = !IsHidden();
    QxDirectDrawer::Hide();
    if (wasShown && m_text_view->Parent() != nullptr)
        m_text_view->Hide();
}

void QxDDTextView::Show()
{
    bool wasHidden = IsHidden();
    QxDirectDrawer::Show();
    if (wasHidden && !IsHidden() && m_text_view->Parent() != nullptr)
        m_text_view->Show();
}

void QxDDTextView::SetLabel(const char* label)
{
    free(m_label);
    m_label = strdup(label != nullptr ? label : "");
    delete m_label_bitmap;
    m_label_bitmap = QxBitmapView::RenderString(m_label, nullptr, nullptr, kLabel);
    Invalidate();
}

void QxDDTextView::SetDivider(float divider)
{
    m_divider = divider;
    place_text_view();
    Invalidate();
}
