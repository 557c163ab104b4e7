// The view side of BBitmap: views attached to a bitmap that accepts views
// and draw into its bits.
//
// FIXME: views cannot be attached yet; until the view classes exist these
// keep a bitmap that accepts views usable as a plain, lockable bitmap.

#include "Bitmap.h"

void BBitmap::setup_views() {}

void BBitmap::cleanup_views()
{
    m_view_host = nullptr;
}

void BBitmap::AddChild(BView*) {}

bool BBitmap::RemoveChild(BView*)
{
    return false;
}

int32 BBitmap::CountChildren() const
{
    return 0;
}

BView* BBitmap::ChildAt(int32) const
{
    return nullptr;
}

BView* BBitmap::FindView(const char*) const
{
    return nullptr;
}

BView* BBitmap::FindView(BPoint) const
{
    return nullptr;
}
