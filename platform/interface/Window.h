#pragma once

#include <memory>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

class BButton;
class BMenuBar;
class BMessage;
class BView;

namespace BPrivate {
class WindowState;
struct WindowPort;
class ViewSurface;
} // namespace BPrivate

// A window: a looper with its own thread and a native window on the Qt
// thread. The two sides talk only through queues: drawing is copied to the
// native window's image and the Qt side is asked to repaint; input from Qt
// arrives as messages (B_MOUSE_DOWN, B_MOUSE_UP, B_MOUSE_MOVED,
// B_MOUSE_WHEEL_CHANGED, B_KEY_DOWN, B_KEY_UP, B_WINDOW_RESIZED,
// B_WINDOW_MOVED, B_WINDOW_ACTIVATED, B_QUIT_REQUESTED on close, drops as
// B_SIMPLE_DATA with "refs") that the window thread dispatches to its views.
//
// A new window is hidden; the first Show() starts its thread. The calls that
// change the window (views, geometry, Show and Hide, looks, shortcuts...)
// may come from any thread: they take the window's lock themselves when the
// caller does not hold it. Frame(), Bounds(), IsActive(), IsHidden(),
// IsMinimized(), Look(), Feel(), Flags(), Workspaces() and the coordinate
// conversions read a mirror of the native state or atomic fields and answer
// on any thread without the lock. The other getters, which walk the views or
// give pointers into the window (Title(), ChildAt(), CurrentFocus()...),
// are for the window's thread or a thread holding the lock.
//
// Archives: "_frame" (BRect), "_title" (string), "_wlook", "_wfeel",
// "_flags", "_wspaces" (int32), "_sizel" (four floats: minimum width,
// maximum width, minimum height, maximum height) and "_views" (one message
// per top view, rebuilt through the archivable registry).
class BWindow : public BLooper
{
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    explicit BWindow(BMessage* archive);
    virtual ~BWindow();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void Quit();
    void Close() { Quit(); }

    // Views. The window owns its views and deletes them with itself.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    BView* FindView(BPoint where) const;
    BView* CurrentFocus() const;
    BView* LastMouseMovedView() const;

    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
    virtual void WorkspaceActivated(int32 workspace, bool active);
    virtual void Minimize(bool minimize);
    virtual void Zoom(BPoint origin, float width, float height);
    void Zoom();
    void SetZoomLimits(float maxWidth, float maxHeight);
    virtual void ScreenChanged(BRect screenSize, color_space depth);
    virtual void MenusBeginning();
    virtual void MenusEnded();
    virtual void WindowActivated(bool active);
    virtual bool QuitRequested();
    virtual thread_id Run();

    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    bool IsMinimized() const;
    void Activate(bool active = true);
    bool IsActive() const;
    bool IsFront() const;

    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint point);
    void MoveTo(float x, float y);
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void CenterOnScreen();

    // The content area in screen coordinates; Bounds() is the same at (0, 0).
    BRect Frame() const;
    BRect Bounds() const;
    const char* Title() const;
    void SetTitle(const char* title);

    window_look Look() const;
    status_t SetLook(window_look look);
    window_feel Feel() const;
    status_t SetFeel(window_feel feel);
    uint32 Flags() const;
    status_t SetFlags(uint32 flags);
    window_type Type() const;
    status_t SetType(window_type type);
    bool IsModal() const;
    bool IsFloating() const;
    uint32 Workspaces() const;
    void SetWorkspaces(uint32 workspaces);

    // A subset window stays above (floating) or blocks (modal) the windows
    // of its subset.
    status_t AddToSubset(BWindow* window);
    status_t RemoveFromSubset(BWindow* window);

    // Runs the pending update now when called on the window's thread.
    void UpdateIfNeeded();
    bool NeedsUpdate() const;
    void DisableUpdates();
    void EnableUpdates();
    void BeginViewTransaction();
    void EndViewTransaction();
    // Sends what was drawn to the native window; Sync() also waits until
    // the Qt side has taken it.
    void Flush() const;
    void Sync() const;

    BMenuBar* KeyMenuBar() const;
    void SetKeyMenuBar(BMenuBar* bar);
    // Shortcuts use Ctrl: a key with B_COMMAND_KEY in modifiers fires with
    // Ctrl held. The window owns message.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
    void RemoveShortcut(uint32 key, uint32 modifiers);
    bool HasShortcut(uint32 key, uint32 modifiers);

    void SetDefaultButton(BButton* button);
    BButton* DefaultButton() const;

    void SetPulseRate(bigtime_t rate);
    bigtime_t PulseRate() const;

    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BPoint* point) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertToScreen(BRect* rect) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BPoint* point) const;
    BRect ConvertFromScreen(BRect rect) const;
    void ConvertFromScreen(BRect* rect) const;

    // Private to the layer.
    BPrivate::WindowState* State() const { return m_window.get(); }

private:
    friend class BPrivate::WindowState;

    void init_window(BRect frame, const char* title, window_look look, window_feel feel,
                     uint32 flags, uint32 workspace);

    // DispatchMessage's handlers, one per kind of message.
    void dispatch_mouse(BMessage* message, BHandler* handler);
    void dispatch_key(BMessage* message, BHandler* handler);
    void window_resized(BMessage* message);
    void window_moved(BMessage* message);
    void view_resized(BMessage* message, BHandler* handler);
    void view_moved(BMessage* message, BHandler* handler);
    void sync(BMessage* message);
    void dispatch_other(BMessage* message, BHandler* handler);

    std::unique_ptr<BPrivate::WindowState> m_window;
};
