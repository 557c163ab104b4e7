#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BMessage;
class BView;
class BWindow;

namespace BPrivate {

class ViewHost;
class ViewSurface;
struct PaintFont;

// Everything of a BView that the public header hides.
class ViewState
{
public:
    explicit ViewState(BView* owner) : view(owner) {}

    BView* view;
    BRect frame;   // in the parent's coordinates
    BPoint origin; // left-top of Bounds(), moved by scrolling
    uint32 resizing_mode = 0;
    uint32 flags = 0;
    int32 hide_count = 0;

    BView* parent = nullptr;
    std::vector<BView*> children;
    BWindow* window = nullptr;
    ViewHost* host = nullptr; // the window's state, while window is set
    BBitmap* bitmap = nullptr;
    ViewSurface* surface = nullptr;

    uint32 event_mask = 0;
    uint32 event_options = 0;

    struct Graphics
    {
        rgb_color high = {0, 0, 0, 255};
        rgb_color low = {255, 255, 255, 255};
        drawing_mode mode = B_OP_COPY;
        ::source_alpha alpha_source = B_PIXEL_ALPHA;
        ::alpha_function alpha_func = B_ALPHA_OVERLAY;
        float pen_size = 1.0f;
        BPoint pen;
        BPoint drawing_origin;
        BFont font;
        // What draws it (ViewPainter.h); null until a font engine exists.
        std::shared_ptr<const PaintFont> paint_font;
    };
    Graphics graphics;
    std::vector<Graphics> saved;
    rgb_color view_color = {255, 255, 255, 255};

    struct Line
    {
        BPoint start;
        BPoint end;
        rgb_color color;
    };
    std::vector<Line> lines;
    bool in_line_array = false;

    // Geometry in the surface's coordinates (the visible area in pixels:
    // NativeSurface.h).
    BPoint SurfaceOffset() const; // surface position of local (0, 0)
    bool IsVisible() const;       // attached and no hidden parent

    // Reports the painted rectangle (local coordinates) to the surface.
    void Touched(BRect localRect);

    // Sets the view's font and the Qt font that draws it.
    void SetFont(const BFont& font);
};

// The ViewState of a view.
ViewState* view_state(const BView* view);

// Sets surface, window and bitmap for the whole subtree.
void set_view_surface(BView* view, ViewSurface* surface, BWindow* window, BBitmap* bitmap);
// Calls AttachedToWindow on the subtree (parents first), then AllAttached
// (children first).
void attach_view_tree(BView* view);
void detach_view_tree(BView* view);

// Applies a parent's size change to one child according to its resizing
// mode; the child then passes its own change on to its children.
void follow_parent_resize(BView* child, float dx, float dy);

// The view's scroll bars (ScrollBar.cpp, so that views need not know
// them): a wheel message moves them, true when the view has any; after
// the view scrolled to where they follow it.
bool scroll_by_wheel(BView* view, BMessage* message);
void scroll_bars_follow(BView* view, BPoint where);

} // namespace BPrivate

namespace BPrivate {
// The view's font metrics, without needing Font.h.
void view_font_metrics(const BView* view, float* ascent, float* descent, float* leading);
} // namespace BPrivate
