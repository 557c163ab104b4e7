#pragma once

// A window that holds a canvas the way the editor window does, over a
// document of the stand-in handler, with a pointer the test scripts.

#include <memory>
#include <mutex>
#include <vector>

#include <Message.h>
#include <Signal.h>
#include <Window.h>

#include "canvas/DDTovoBitmapView.h"

class BBitmap;
class DDThinSlider;
class QxBitmapView;
class StandInHandler;
class TovoDocument;
class Transformer;

// A canvas whose pointer follows a script: before each read of the mouse
// the test's user moves it to the next step (the last one repeats) through
// the platform's pointer hook, and the read goes through the host view as a
// real canvas's does. It counts the presses it has finished.
class ScriptedCanvas : public DDTovoBitmapView
{
public:
    struct Step
    {
        BPoint where; // host view coordinates
        uint32 buttons;
    };

    ScriptedCanvas(BRect frame, TovoDocument* document);

    // The script of the next press, with the modifier keys held throughout.
    void Script(std::vector<Step> steps, uint32 modifiers);
    void GetHostMouse(BPoint* where, uint32* buttons) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    // Waits (within the tests' bound) until count presses have ended.
    bool WaitForPresses(int32 count);
    int32 Reads();

private:
    std::mutex m_lock;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    uint32 m_modifiers = 0;
    int32 m_reads = 0;
    // Ended presses.
    Signal m_presses;
};

// The window: records the messages the canvas posts to it.
class CanvasWindow : public BWindow
{
public:
    explicit CanvasWindow(BRect frame);
    void MessageReceived(BMessage* message) override;
    std::vector<BMessage> Received();

private:
    std::mutex m_lock;
    std::vector<BMessage> m_received;
};

// A document over the built tool add-ons showing a width x height picture
// in a window whose canvas lies at (5, 20) with the editor window's margins
// (182 pixels at the right, 9 at the bottom) and is canvasWidth x
// canvasHeight pixels large; the sliders lie 3 pixels outside it. Needs a
// running application.
struct CanvasFixture
{
    CanvasFixture(int32 width, int32 height, int32 canvasWidth, int32 canvasHeight);
    ~CanvasFixture();

    // The tool of that name, made active.
    Transformer* UseTool(const char* name);
    // A press at where (host coordinates) with the buttons and modifiers,
    // following the script, until the canvas has finished it; then the
    // release.
    void Press(BPoint where, uint32 buttons, uint32 modifiers,
               std::vector<ScriptedCanvas::Step> script);
    // What the processing looper does with the canvas's TOVO_SET_BITMAP: the
    // document takes the bitmap and renders it again.
    void TakeScaledBitmap(const BMessage& setBitmap);
    // Frame and visible rectangle, read with the window locked.
    BRect CanvasFrame();
    BRect CanvasBounds();

    StandInHandler* handler = nullptr;
    TovoDocument* document = nullptr;
    CanvasWindow* window = nullptr;
    QxBitmapView* host = nullptr;
    ScriptedCanvas* canvas = nullptr;
    DDThinSlider* horizontal = nullptr;
    DDThinSlider* vertical = nullptr;
    int32 presses = 0;
};

// The 32-bit pixel at (x, y).
uint32 pixel_at(BBitmap* bitmap, int32 x, int32 y);
