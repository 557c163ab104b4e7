#pragma once

#include <memory>

#include <Font.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BMessage;
class BScrollBar;
class BScrollView;
class BWindow;

namespace BPrivate {
class ViewState;
class ViewSurface;
class WindowState;
} // namespace BPrivate

// A rectangle of a window (or of a bitmap that accepts views) that draws
// itself and receives input. Frame() is in the parent's coordinates,
// Bounds() in the view's own; both are inclusive rectangles.
//
// Threads: a view is used with its window locked, from the window's thread
// or any other thread holding the lock. The hooks (Draw, MouseDown, KeyDown,
// FrameResized, ...) run on the window's thread. Drawing outside Draw()
// reaches the screen at the end of the current message, at Flush()/Sync(),
// or at once when the drawing thread is not the window's.
//
// Archives: "class", "_name", "_frame" (BRect), "_resize_mode" and "_flags"
// (int32), "_vcol", "_hcol", "_lcol" (rgb_color), "_hidden" (bool), and with
// deep archiving the children under "_views".
class BView : public BHandler
{
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    explicit BView(BMessage* archive);
    virtual ~BView();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    // Hooks.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void Draw(BRect updateRect);
    virtual void DrawAfterChildren(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WindowActivated(bool active);
    virtual void Pulse();
    virtual void MakeFocus(bool focus = true);
    virtual void TargetedByScrollView(BScrollView* scrollView);
    virtual void MessageReceived(BMessage* message);
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();
    virtual void SetFlags(uint32 flags);
    virtual void SetResizingMode(uint32 mode);
    virtual void Show();
    virtual void Hide();

    // Tree.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* NextSibling() const;
    BView* PreviousSibling() const;
    BView* Parent() const;
    BView* FindView(const char* name) const;
    BWindow* Window() const;
    BBitmap* Bitmap() const;
    bool IsFocus() const;
    bool IsHidden() const;
    bool IsHidden(const BView* looking) const;

    uint32 Flags() const;
    uint32 ResizingMode() const;

    // Geometry.
    BRect Bounds() const;
    BRect Frame() const;
    BPoint LeftTop() const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ScrollBy(float dx, float dy);
    virtual void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    // The scroll bar of that direction that targets this view, if any.
    BScrollBar* ScrollBar(orientation direction) const;

    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BPoint* point) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertToScreen(BRect* rect) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BPoint* point) const;
    BRect ConvertFromScreen(BRect rect) const;
    void ConvertFromScreen(BRect* rect) const;
    BPoint ConvertToParent(BPoint point) const;
    void ConvertToParent(BPoint* point) const;
    BRect ConvertToParent(BRect rect) const;
    void ConvertToParent(BRect* rect) const;
    BPoint ConvertFromParent(BPoint point) const;
    void ConvertFromParent(BPoint* point) const;
    BRect ConvertFromParent(BRect rect) const;
    void ConvertFromParent(BRect* rect) const;

    // Input. GetMouse reads the pointer state the native side keeps, so any
    // thread may call it; the location is in this view's coordinates.
    void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
    // GetMouse that first waits, at most timeout microseconds, until the
    // pointer (position, buttons or modifiers) changes after the read whose
    // change count is *changes; then reads it and sets *changes to this
    // read's count. True when it changed. With a timeout of 0 it reads at
    // once (a first call gives the count to wait from). Any thread; holds no
    // lock while it waits, so the caller's own locks are its business.
    bool WaitForMouse(BPoint* location, uint32* buttons, uint32* changes, bigtime_t timeout);
    status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
    status_t SetEventMask(uint32 mask, uint32 options = 0);
    uint32 EventMask();
    // Starts a drag of a copy of message; the window under the release point
    // gets it as a dropped message. The bitmap is deleted by the layer.
    void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);
    void DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset,
                     BHandler* replyTo = nullptr);
    void DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode mode, BPoint offset,
                     BHandler* replyTo = nullptr);

    // Updating.
    void Invalidate();
    void Invalidate(BRect rect);
    void Flush() const;
    void Sync() const;

    // Drawing state.
    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color ViewColor() const;
    void SetHighColor(rgb_color color);
    void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color HighColor() const;
    void SetLowColor(rgb_color color);
    void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color LowColor() const;
    void SetDrawingMode(drawing_mode mode);
    drawing_mode DrawingMode() const;
    void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
    void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
    void SetPenSize(float size);
    float PenSize() const;
    void MovePenTo(BPoint point);
    void MovePenTo(float x, float y);
    void MovePenBy(float x, float y);
    BPoint PenLocation() const;
    void SetOrigin(BPoint origin);
    void SetOrigin(float x, float y);
    BPoint Origin() const;
    void PushState();
    void PopState();

    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetFontHeight(font_height* height) const;

    // Drawing. Patterns other than B_SOLID_HIGH / B_SOLID_LOW use the high
    // colour; B_MIXED_COLORS mixes high and low.
    void StrokeLine(BPoint end, ::pattern pattern = B_SOLID_HIGH);
    void StrokeLine(BPoint start, BPoint end, ::pattern pattern = B_SOLID_HIGH);
    void StrokeRect(BRect rect, ::pattern pattern = B_SOLID_HIGH);
    void FillRect(BRect rect, ::pattern pattern = B_SOLID_HIGH);
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
                         ::pattern pattern = B_SOLID_HIGH);
    void FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern pattern = B_SOLID_HIGH);
    void StrokeEllipse(BPoint center, float xRadius, float yRadius,
                       ::pattern pattern = B_SOLID_HIGH);
    void StrokeEllipse(BRect rect, ::pattern pattern = B_SOLID_HIGH);
    void FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern pattern = B_SOLID_HIGH);
    void FillEllipse(BRect rect, ::pattern pattern = B_SOLID_HIGH);
    void StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern pattern = B_SOLID_HIGH);
    void FillArc(BRect rect, float startAngle, float arcAngle, ::pattern pattern = B_SOLID_HIGH);
    void StrokeTriangle(BPoint first, BPoint second, BPoint third,
                        ::pattern pattern = B_SOLID_HIGH);
    void FillTriangle(BPoint first, BPoint second, BPoint third, ::pattern pattern = B_SOLID_HIGH);
    void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
                       ::pattern pattern = B_SOLID_HIGH);
    void FillPolygon(const BPoint* points, int32 count, ::pattern pattern = B_SOLID_HIGH);
    void InvertRect(BRect rect);

    // Lines drawn together, each with its own colour.
    void BeginLineArray(int32 count);
    void AddLine(BPoint start, BPoint end, rgb_color color);
    void EndLineArray();

    // Text on the baseline at the pen (or at point); the pen moves past it.
    void DrawString(const char* string);
    void DrawString(const char* string, BPoint point);
    void DrawString(const char* string, int32 length);
    void DrawString(const char* string, int32 length, BPoint point);
    void DrawChar(char c);
    void DrawChar(char c, BPoint point);

    // Bitmaps: copied into the window's image (or the target bitmap) with
    // the drawing mode; B_OP_ALPHA and B_OP_OVER honour the bitmap's alpha.
    void DrawBitmap(const BBitmap* bitmap);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    void DrawBitmap(const BBitmap* bitmap, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
    void DrawBitmapAsync(const BBitmap* bitmap);
    void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
    void DrawBitmapAsync(const BBitmap* bitmap, BRect destination);
    void DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination);

    // Private to the layer.
    BPrivate::ViewState* State() const { return m_view.get(); }

private:
    friend class BWindow;
    friend class BBitmap;
    friend class BPrivate::WindowState;

    std::unique_ptr<BPrivate::ViewState> m_view;
};
