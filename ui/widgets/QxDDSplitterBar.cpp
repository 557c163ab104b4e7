#include "widgets/QxDDSplitterBar.h"

#include "host/PointerDrag.h"
#include "host/QxBitmapView.h"

namespace {

const uint8 kDefaultGreys[4] = {150, 250, 220, 20};
const char* const kColorNames[4] = {"color1", "color2", "color3", "color4"};

} // namespace

QxDDSplitterBar::QxDDSplitterBar(BRect frame, const char* name, BMessage* configuration)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN, configuration)
{
    BMessage* settings = Configuration();
    m_direction = settings->GetInt32("direction", QX_SPLIT_VERTICAL);
    if (m_direction != QX_SPLIT_HORIZONTAL)
        m_direction = QX_SPLIT_VERTICAL;
    for (int32 line = 0; line < 4; line++) {
        uint8 grey = kDefaultGreys[line];
        uint32 fallback = 0xFF000000 | grey << 16 | grey << 8 | grey;
        m_colors[line] =
            qx_pixel_to_color((uint32)settings->GetInt32(kColorNames[line], (int32)fallback));
    }
    fit_frame();
}

void QxDDSplitterBar::fit_frame()
{
    BRect frame = Frame();
    if (m_direction == QX_SPLIT_HORIZONTAL)
        frame.bottom = frame.top + 3;
    else
        frame.right = frame.left + 3;
    SetFrame(frame, true);
}

void QxDDSplitterBar::SetDirection(int32 direction)
{
    m_direction = direction == QX_SPLIT_HORIZONTAL ? QX_SPLIT_HORIZONTAL : QX_SPLIT_VERTICAL;
    fit_frame();
}

void QxDDSplitterBar::DirectDraw(BRect update, BBitmap* target)
{
    BRect frame = Frame();
    for (int32 line = 0; line < 4; line++) {
        BRect r = m_direction == QX_SPLIT_HORIZONTAL
                      ? BRect(frame.left, frame.top + line, frame.right, frame.top + line)
                      : BRect(frame.left + line, frame.top, frame.left + line, frame.bottom);
        r = r & update;
        if (r.IsValid())
            QxBitmapView::FillRectangle(target, r, m_colors[line], B_OP_COPY);
    }
}

BPoint QxDDSplitterBar::DragPosition(BPoint where, BPoint grab) const
{
    BPoint place = Frame().LeftTop();
    if (m_direction == QX_SPLIT_HORIZONTAL)
        place.y = where.y - grab.y;
    else
        place.x = where.x - grab.x;
    return place;
}

void QxDDSplitterBar::MouseDown(BPoint where, int32 buttons, int32, int32)
{
    QxBitmapView* host = Parent();
    if (host == nullptr)
        return;
    if (!host->Lock())
        return;
    BPoint grab = where - Frame().LeftTop();
    host->Unlock();
    follow_pointer_drag(host, where, (uint32)buttons, [&](BPoint pointer) {
        if (!host->Lock())
            return false;
        MoveTo(DragPosition(pointer, grab), true);
        host->CalculatePositions();
        host->Unlock();
        return true;
    });
}
