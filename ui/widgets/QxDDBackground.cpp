/*
 * Fills a rectangle with one colour that is held twice: in the drawer's configuration message and,
 * for drawing, in a member. Both constructors end in configure(), which reads the message into the
 * members. SetBackgroundColor writes both places, so they keep agreeing.
 */
#include "widgets/QxDDBackground.h"

#include "host/QxBitmapView.h"

namespace {

BMessage background_configuration(QxColor color, bool followAll)
{
    BMessage configuration('conf');
    configuration.AddInt32("color", (int32)qx_color_to_pixel(color));
    configuration.AddBool("followall", followAll);
    return configuration;
}

} // namespace

void qx_follow_host_edges(QxDirectDrawer* drawer, float minimum, float maximum)
{
    drawer->SetEdgeRelative(QX_RIGHT_EDGE, QX_WINDOW_RELATIVE, 1, 0, 0);
    drawer->SetEdgeRelative(QX_BOTTOM_EDGE, QX_WINDOW_RELATIVE, 1, 0, 0);
    drawer->SetSizeLimits(minimum, minimum, maximum, maximum);
}

QxDDBackground::QxDDBackground(BRect frame, const char* name, BMessage* configuration)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW, configuration)
{
    configure();
}

QxDDBackground::QxDDBackground(BRect frame, const char* name, QxColor color, bool followAll)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW, nullptr)
{
    *Configuration() = background_configuration(color, followAll);
    // The message has to be filled first, since configure() takes the colour and the follow
    // setting from it.
    configure();
}

void QxDDBackground::configure()
{
    BMessage* configuration = Configuration();
    m_color = qx_pixel_to_color((uint32)configuration->GetInt32("color", (int32)0xFFFFFFFF));
    m_follow_all = configuration->GetBool("followall", true);
    if (m_follow_all)
        qx_follow_host_edges(this, 8, 2000);
}

void QxDDBackground::DirectDraw(BRect update, BBitmap* target)
{
    BRect r = update & Frame();
    if (r.IsValid())
        QxBitmapView::FillRectangle(target, r, m_color, B_OP_COPY);
}

void QxDDBackground::SetBackgroundColor(QxColor color)
{
    m_color = color;
    BMessage* configuration = Configuration();
    // AddInt32 appends to a name that already exists and GetInt32 reads the first value, so
    // without the removal the old colour would still be found.
    configuration->RemoveName("color");
    configuration->AddInt32("color", (int32)qx_color_to_pixel(color));
    Invalidate();
}
