/*
 * Runs a real canvas in a real window and plays pointer gestures into it. CanvasFixture builds
 * document, window, host view, canvas and sliders, and Press hands a script to the canvas before
 * injecting the mouse down. The canvas's press handling then reads the mouse through GetHostMouse,
 * which moves the platform pointer one step per read. When that handling returns, a signal lets
 * Press send the release. The test and the window's thread share the script and the recorded
 * messages, so each is kept under its own mutex.
 */
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Matter.h>
#include <TestInput.h>
#include <Transformer.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDBackground.h>

#include "DocumentTestSupport.h"
#include "buttons/DDThinSlider.h"
#include "document/TovoDocument.h"

ScriptedCanvas::ScriptedCanvas(BRect frame, TovoDocument* document)
    : DDTovoBitmapView(frame, "bitmapview", nullptr, document)
{
}

void ScriptedCanvas::Script(std::vector<Step> steps, uint32 modifiers)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_steps = std::move(steps);
    m_next = 0;
    m_modifiers = modifiers;
}

void ScriptedCanvas::GetHostMouse(BPoint* where, uint32* buttons)
{
    Step step{};
    uint32 modifiers = 0;
    bool scripted = false;
    {
        // Held just long enough to pick the step; the pointer move and the host read below run
        // without it.
        std::lock_guard<std::mutex> guard(m_lock);
        m_reads++;
        if (!m_steps.empty()) {
            step = m_steps[m_next];
            // Stops at the last step instead of running out: with three steps, successive reads
            // get 0, 1, 2, 2, 2.
            if (m_next + 1 < m_steps.size())
                m_next++;
            modifiers = m_modifiers;
            scripted = true;
        }
    }
    // Without a script the pointer stays where the test's own input put it. Steps are in host
    // coordinates, while the pointer hook takes screen coordinates, hence the conversion by the
    // parent.
    if (scripted && Parent() != nullptr)
        BTestInput::SetPointer(Parent()->ConvertToScreen(step.where), step.buttons, modifiers);
    DDTovoBitmapView::GetHostMouse(where, buttons);
}

void ScriptedCanvas::MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers)
{
    DDTovoBitmapView::MouseDown(where, buttons, clicks, modifiers);
    // Raised after the base class returns, so a counted press has run its whole gesture.
    m_presses.Raise();
}

bool ScriptedCanvas::WaitForPresses(int32 count)
{
    return m_presses.WaitFor(count);
}

int32 ScriptedCanvas::Reads()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_reads;
}

CanvasWindow::CanvasWindow(BRect frame) : BWindow(frame, "canvas", B_TITLED_WINDOW, 0) {}

void CanvasWindow::MessageReceived(BMessage* message)
{
    if (message->what == TOVO_SET_BITMAP || message->what == TOVO_OPTIMAL_WINDOW_SIZE) {
        std::lock_guard<std::mutex> guard(m_lock);
        // Stores a copy and doesn't pass the message on. The list is not cleared between gestures,
        // so a second scaling's messages start at index 2.
        m_received.push_back(*message);
        return;
    }
    BWindow::MessageReceived(message);
}

std::vector<BMessage> CanvasWindow::Received()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

CanvasFixture::CanvasFixture(int32 width, int32 height, int32 canvasWidth, int32 canvasHeight)
{
    use_temporary_settings();
    handler = new StandInHandler(TOVO_APP_FOLDER, true);
    document = new TovoDocument(handler, nullptr);

    // BRect edges are inclusive, hence the - 1: a 150 x 100 canvas gives right = 336 and bottom =
    // 128, and the canvas frame becomes (5, 20, 154, 119).
    const float right = 5 + canvasWidth - 1 + 182;
    const float bottom = 20 + canvasHeight - 1 + 9;
    window = new CanvasWindow(BRect(40, 40, 40 + right, 40 + bottom));
    host = new QxBitmapView(BRect(0, 0, right, bottom), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    host->AddDirectDrawer(
        new QxDDBackground(host->Bounds(), "tiled", QxColor{200, 180, 160, 255}, true));
    canvas = new ScriptedCanvas(BRect(5, 20, right - 182, bottom - 9), document);
    canvas->SetOwnership(false);
    host->AddDirectDrawer(canvas);
    BRect c = canvas->Frame();
    vertical = new DDThinSlider(BRect(c.right + 3, c.top, c.right + 4, c.bottom), "vslider", false);
    horizontal =
        new DDThinSlider(BRect(c.left, c.bottom + 3, c.right, c.bottom + 4), "hslider", true);
    host->AddDirectDrawer(vertical);
    host->AddDirectDrawer(horizontal);
    canvas->SetThinSliders(horizontal, vertical);
    document->SetView(canvas);

    BBitmap* source = make_picture(width, height);
    BBitmap* working = new BBitmap(source);
    // Canvas and document share this one bitmap, so what the document renders is what the canvas
    // draws.
    canvas->SetBitmap(working);
    document->SetBitmap(source, working);

    window->AddChild(host);
    window->Show();
    EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
}

CanvasFixture::~CanvasFixture()
{
    // The window goes first, taking its views with it, so nothing can draw from the document once
    // that is deleted. Quit needs the lock and ends the window, so no Unlock follows.
    if (window->Lock())
        window->Quit();
    delete document;
    quit_handler(handler);
    BTestInput::SetPointer(BPoint(0, 0), 0, 0);
}

Transformer* CanvasFixture::UseTool(const char* name)
{
    Transformer* tool = tool_named(document, name);
    if (tool != nullptr) {
        window->Lock();
        document->SetActiveTransformer(tool);
        window->Unlock();
    } else {
        ADD_FAILURE() << "no tool " << name;
    }
    return tool;
}

void CanvasFixture::Press(BPoint where, uint32 buttons, uint32 modifiers,
                          std::vector<ScriptedCanvas::Step> script)
{
    canvas->Script(std::move(script), modifiers);
    ASSERT_EQ(BTestInput::MouseDown(window, where, buttons, modifiers), B_OK);
    // The signal's count runs over the fixture's lifetime, so the total is awaited, not one more
    // press.
    ASSERT_TRUE(canvas->WaitForPresses(++presses));
    ASSERT_EQ(BTestInput::MouseUp(window, where, 0, 0), B_OK);
    ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
}

void CanvasFixture::TakeScaledBitmap(const BMessage& setBitmap)
{
    void* pointer = nullptr;
    ASSERT_EQ(setBitmap.FindPointer("bitmap", &pointer), B_OK);
    document->SetBitmap(nullptr, (BBitmap*)pointer);
    Matter* matter = document->GetMatter();
    window->Lock();
    if (matter->LayerState() & MATTER_LAYER_RUBBER)
        matter->RenderRubber(matter->ImageBounds());
    else
        matter->RenderClay(matter->ImageBounds());
    canvas->Invalidate();
    window->Unlock();
}

BRect CanvasFixture::CanvasFrame()
{
    window->Lock();
    BRect frame = canvas->Frame();
    window->Unlock();
    return frame;
}

BRect CanvasFixture::CanvasBounds()
{
    window->Lock();
    BRect bounds = canvas->Bounds();
    window->Unlock();
    return bounds;
}

uint32 pixel_at(BBitmap* bitmap, int32 x, int32 y)
{
    // Steps by BytesPerRow because rows may be padded; x and y must lie inside a bitmap with
    // 4-byte pixels.
    return ((const uint32*)bitmap->Bits())[(size_t)y * (bitmap->BytesPerRow() / 4) + x];
}
