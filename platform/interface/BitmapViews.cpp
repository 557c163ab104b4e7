// The view side of BBitmap: views attached to a bitmap that accepts views
// draw straight into the bitmap's bits, through a surface that wraps them
// and keeps their alpha. So text drawn there leaves its glyphs'
// coverage in the fourth byte, where the caller can read it.

#include "Bitmap.h"

#include <algorithm>
#include <vector>

#include <View.h>

#include "ImageSurface.h"
#include "ViewState.h"

namespace BPrivate {

namespace {
SurfacePixels bitmap_pixels(BBitmap* bitmap)
{
    BRect bounds = bitmap->Bounds();
    return SurfacePixels{bitmap->Bits(), bitmap->BytesPerRow(), bounds.IntegerWidth() + 1,
                         bounds.IntegerHeight() + 1, bitmap->ColorSpace()};
}
} // namespace

class BitmapViewHost
{
public:
    explicit BitmapViewHost(BBitmap* bitmap) : surface(bitmap_pixels(bitmap), bitmap) {}

    ImageSurface surface;
    std::vector<BView*> views;
};

} // namespace BPrivate

using namespace BPrivate;

void BBitmap::setup_views()
{
    m_view_host = new BitmapViewHost(this);
}

void BBitmap::cleanup_views()
{
    // The bitmap's views go with it, as a window's do.
    std::vector<BView*> views = m_view_host->views;
    for (BView* view : views) {
        RemoveChild(view);
        delete view;
    }
    delete m_view_host;
    m_view_host = nullptr;
}

void BBitmap::AddChild(BView* view)
{
    if (m_view_host == nullptr || view == nullptr || view->Parent() != nullptr ||
        view->Window() != nullptr || view->Bitmap() != nullptr)
        return;
    m_view_host->views.push_back(view);
    set_view_surface(view, &m_view_host->surface, nullptr, this);
    attach_view_tree(view);
}

bool BBitmap::RemoveChild(BView* view)
{
    if (m_view_host == nullptr)
        return false;
    std::vector<BView*>& views = m_view_host->views;
    auto position = std::find(views.begin(), views.end(), view);
    if (position == views.end())
        return false;
    detach_view_tree(view);
    views.erase(std::find(views.begin(), views.end(), view));
    set_view_surface(view, nullptr, nullptr, nullptr);
    return true;
}

int32 BBitmap::CountChildren() const
{
    return m_view_host ? int32(m_view_host->views.size()) : 0;
}

BView* BBitmap::ChildAt(int32 index) const
{
    if (m_view_host == nullptr || index < 0 || index >= CountChildren())
        return nullptr;
    return m_view_host->views[size_t(index)];
}

BView* BBitmap::FindView(const char* viewName) const
{
    if (m_view_host == nullptr)
        return nullptr;
    for (BView* view : m_view_host->views) {
        if (BView* found = view->FindView(viewName))
            return found;
    }
    return nullptr;
}

BView* BBitmap::FindView(BPoint point) const
{
    if (m_view_host == nullptr)
        return nullptr;
    for (auto it = m_view_host->views.rbegin(); it != m_view_host->views.rend(); ++it) {
        if ((*it)->Frame().Contains(point))
            return *it;
    }
    return nullptr;
}
