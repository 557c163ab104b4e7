#pragma once

// The window filter of a host view: mouse-ups go to the drawer that got the
// mouse-down, pointer motion over the view or during its press is dropped
// (the view's mouser thread follows the pointer instead); other views of the
// window get their own pointer messages, and view resizes reach the view's FrameResized. Every
// other message is dispatched normally. Runs on the window thread.

#include <MessageFilter.h>
#include <Messenger.h>

class QxBitmapView;

class QxDirectFilter : public BMessageFilter
{
public:
    explicit QxDirectFilter(QxBitmapView* view);

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    bool owns_pointer_message(BMessage* message) const;

    QxBitmapView* m_view;
    BMessenger m_messenger;
};
