#include "host/QxDirectFilter.h"

#include <Message.h>
#include <View.h>

#include "host/QxBitmapView.h"

QxDirectFilter::QxDirectFilter(QxBitmapView* view)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), m_view(view), m_messenger(view)
{
}

filter_result QxDirectFilter::Filter(BMessage* message, BHandler** target)
{
    switch (message->what) {
    case B_MOUSE_UP: {
        // Only the host view's own pointer messages are taken: other views
        // of the window (a Close button under an editor) need their
        // releases and moves to work.
        const bool ours = owns_pointer_message(message);
        // "where" is in the window's coordinates until the window routes
        // the message to a view.
        BPoint where;
        message->FindPoint("where", &where);
        if (m_messenger.IsValid())
            m_view->handle_mouse_up(m_view->ConvertFromParent(where));
        return ours ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    }
    case B_MOUSE_MOVED:
        return owns_pointer_message(message) ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    case B_VIEW_RESIZED:
        // The view's own resize notice; other views' go their way.
        if (*target != m_view)
            return B_DISPATCH_MESSAGE;
        if (m_messenger.IsValid())
            m_view->handle_view_resized(message->GetFloat("width", 0),
                                        message->GetFloat("height", 0));
        return B_SKIP_MESSAGE;
    default:
        return B_DISPATCH_MESSAGE;
    }
}

// While a drawer of the view holds a press, or with the pointer over the
// view.
bool QxDirectFilter::owns_pointer_message(BMessage* message) const
{
    if (m_view->MouseDownDrawer() != nullptr)
        return true;
    BPoint screen;
    if (message->FindPoint("be:screen_where", &screen) != B_OK)
        return true;
    return m_view->Bounds().Contains(m_view->ConvertFromScreen(screen));
}
