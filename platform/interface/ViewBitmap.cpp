// BView::DrawBitmap: the bitmap's pixels are painted into the view's surface
// (the window's image, whose changed part then goes to the native window,
// or another bitmap's bits) by the native painter (qt/ViewPainter).

#include <View.h>

#include <Bitmap.h>

#include "ViewPainter.h"
#include "ViewState.h"

using namespace BPrivate;

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
    if (bitmap == nullptr || !bitmap->IsValid() || !source.IsValid() || !destination.IsValid())
        return;
    if (!paint_bitmap(*m_view, bitmap, source, destination))
        return;
    m_view->Touched(destination);
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds());
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap == nullptr)
        return;
    BRect bounds = bitmap->Bounds();
    DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

// The copy is made at once in every form; "async" only says the caller does
// not wait for the screen, which holds here too.
void BView::DrawBitmapAsync(const BBitmap* bitmap)
{
    DrawBitmap(bitmap);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
    DrawBitmap(bitmap, where);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect destination)
{
    DrawBitmap(bitmap, destination);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination)
{
    DrawBitmap(bitmap, source, destination);
}
