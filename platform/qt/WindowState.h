#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Messenger.h>

#include "ViewSurface.h"
#include "WindowPort.h"

class BButton;
class BHandler;
class BLooper;
class BMenuBar;
class BMessage;
class BView;
class BWindow;

namespace BPrivate {

class ViewState;
// The window's image and the regions to draw and to send (WindowState.cpp).
struct WindowImage;

// Private command codes of a window's own queue.
enum : uint32
{
    B_WINDOW_UPDATE_COMMAND = '_UPD',
    B_WINDOW_SYNC_COMMAND = '_SYN',
};

struct WindowShortcut
{
    uint32 key;
    uint32 modifiers;
    BMessage* message;
    BHandler* target;
};

// Everything of a BWindow that the public header hides. Used on the
// window's thread or with the window locked; the public calls of BWindow
// that change it take the lock themselves.
// Set by the menu and control code: a Ctrl shortcut for the key menu bar,
// and pressing the default button.
extern bool (*g_menu_shortcut_hook)(BView* bar, uint32 key, uint32 modifiers);
extern void (*g_default_button_hook)(BView* button);
// BMenuBar and BView, converted where BMenuBar is known.
BMenuBar* key_menu_bar_of(BView* view);
BView* menu_bar_view(BMenuBar* bar);

class WindowState : public ViewSurface
{
public:
    // looper is the window itself, the looper its queue and thread are.
    WindowState(BWindow* window, BLooper* looper);
    ~WindowState() override;

    // ViewSurface.
    SurfacePixels Pixels() override;
    SurfaceImage* Image() override;
    void Touched(const SurfaceRect& rect) override;
    const SurfaceRegion* UpdateRegion() const override;
    BWindow* Window() const override { return window; }

    BWindow* window;
    BLooper* looper;
    std::shared_ptr<WindowPort> port;
    std::string title;
    // Written with the lock held; atomic so that the getters answer on any
    // thread (other windows ask for them too).
    std::atomic<window_look> look{B_TITLED_WINDOW_LOOK};
    std::atomic<window_feel> feel{B_NORMAL_WINDOW_FEEL};
    std::atomic<uint32> flags{0};
    std::atomic<uint32> workspaces{B_CURRENT_WORKSPACE};
    float min_width = 0, max_width = 32768, min_height = 0, max_height = 32768;
    int32 hide_count = 1;
    bool running = false;
    std::vector<BWindow*> subset;

    std::vector<BView*> views;
    BView* focus = nullptr;
    BView* mouse_view = nullptr; // gets the pointer until the buttons are up
    BView* moved_view = nullptr; // last view told of a pointer move
    bool mouse_view_inside = false;
    // Kept as views; Window.cpp casts them back.
    BView* key_menu_bar = nullptr;
    BView* default_button = nullptr;
    std::vector<WindowShortcut> shortcuts;
    // Pulses: a thread of their own posts B_PULSE at the rate while the
    // window lives; started when a view needs pulses.
    std::shared_ptr<std::atomic<bigtime_t>> pulse_rate =
        std::make_shared<std::atomic<bigtime_t>>(500000);
    bool pulsing = false;
    void StartPulse();

    // Drawing. image->back is the window's image; the Qt side keeps its own
    // copy, to which flushes send the changed parts.
    std::unique_ptr<WindowImage> image;
    bool update_posted = false;
    bool updating = false;
    int32 updates_disabled = 0;

    // Posts the update message when none is pending, for a frame in window coordinates, as whole
    // pixels from its truncated left-top; for rect (local coordinates) of a view of this window, as
    // the pixels it touches that the view shows; for the whole window.
    void InvalidateFrame(BRect frame);
    void InvalidateView(const ViewState& view, BRect rect);
    void InvalidateAll();
    bool HasInvalid() const;
    // A new image of width by height pixels in the window's colour, before
    // anything draws.
    void NewImage(int width, int height);
    // Draws every invalid view now.
    void UpdateNow();
    // Sends the changed part of the image to the native window.
    void Flush();
    void Resize(int width, int height);

    BView* ViewAt(BPoint windowPoint) const;
    void RouteMouse(BMessage* message);
    void RouteKey(BMessage* message);
    bool HandleShortcut(BMessage* message);
    void NavigateFocus(bool forward);
    void PressDefaultButton(BView* from);
    void Forget(BView* view); // a view leaves the window

    // Sends a job to the native window.
    void Native(std::function<void(NativeWindow*)> job);
    // Asks the native window for frame; Frame() answers it at once.
    void RequestFrame(BRect frame);
    void PushFlags();
};

} // namespace BPrivate
