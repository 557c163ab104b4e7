#pragma once

// Shape editors in running windows: an add-on's editor shown in a window of
// its own, found through its views and drawers by name, and driven through
// the platform's input hooks.

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <Application.h>
#include <Bitmap.h>
#include <OS.h>
#include <QxAddOnEditorView.h>
#include <host/QxBitmapView.h>
#include <host/QxDirectShader.h>
#include <string>

#include <BoundedWait.h>
#include <RunInApplication.h>
#include <TestInput.h>
#include <Window.h>

#include "ToolTestSupport.h"

// The first line of a help text: the control's name ("" for none).
inline std::string first_line(const char* text)
{
    std::string all = text != nullptr ? text : "";
    return all.substr(0, all.find('\n'));
}

// A window showing a tool's editor at its left-top; the window owns the
// editor. Quit it before the tool and the add-on go.
struct EditorWindow
{
    explicit EditorWindow(Transformer* tool)
    {
        editor = tool->GetEditor();
        if (editor == nullptr)
            return;
        BRect bounds = editor->Bounds();
        window = new BWindow(BRect(100, 100, 100 + bounds.Width(), 100 + bounds.Height()), "editor",
                             B_TITLED_WINDOW, 0);
        window->AddChild(editor);
        view = static_cast<QxBitmapView*>(editor->FindView("qxbitmapview"));
        window->Show();
        EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
    }
    ~EditorWindow() { Close(); }

    void Close()
    {
        if (window == nullptr)
            return;
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        window->Lock();
        window->Quit();
        window = nullptr;
    }

    // A drag from one point to another in the window's coordinates, in one
    // step, so that the drag sees only the two places whatever its pace.
    void Drag(BPoint from, BPoint to, uint32 modifiers = 0)
    {
        ASSERT_EQ(BTestInput::MouseDown(window, from, B_PRIMARY_MOUSE_BUTTON, modifiers), B_OK);
        ASSERT_EQ(BTestInput::MouseMoved(window, to, B_PRIMARY_MOUSE_BUTTON, modifiers), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, to, 0, modifiers), B_OK);
    }
    void Click(BPoint where, uint32 modifiers = 0) { Drag(where, where, modifiers); }

    // The same press handed straight to the drawer under from, on a thread
    // of the test as the host's press thread would run it, with the pointer
    // already released at to: the press takes its one sample there and has
    // ended when this returns.
    void Press(BPoint from, BPoint to, uint32 modifiers = 0)
    {
        window->Lock();
        QxDirectDrawer* drawer = view->DirectDrawerUnderMouse(from, false);
        BPoint screen = view->ConvertToScreen(to);
        window->Unlock();
        ASSERT_NE(drawer, nullptr);
        BTestInput::SetPointer(screen, 0, modifiers);
        std::thread press(
            [&] { drawer->MouseDown(from, B_PRIMARY_MOUSE_BUTTON, 1, (int32)modifiers); });
        press.join();
    }

    QxDirectShader* Shader(const char* name)
    {
        return static_cast<QxDirectShader*>(view->FindDirectDrawer(name));
    }
    // The host view's pixel, 0xAARRGGBB, after the window drew everything.
    uint32 Pixel(int32 x, int32 y)
    {
        EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
        window->Lock();
        BBitmap* bitmap = view->Bitmap();
        uint32 pixel = ((uint32*)bitmap->Bits())[y * (bitmap->BytesPerRow() / 4) + x];
        window->Unlock();
        return pixel;
    }

    QxAddOnEditorView* editor = nullptr;
    BWindow* window = nullptr;
    QxBitmapView* view = nullptr;
};

// A shade plus the ambient term as the previews store it.
inline uint16 preview_coefficient(float shade, float ambient)
{
    return (uint16)std::trunc((shade + ambient) * 256);
}

// The shader colour scaled by a coefficient, as a pixel.
inline uint32 shaded_pixel(rgb_color colour, uint32 s)
{
    auto channel = [&](uint32 c) { return c * s < 65536 ? (c * s) >> 8 : 255; };
    return 0xFF000000u | channel(colour.red) << 16 | channel(colour.green) << 8 |
           channel(colour.blue);
}

// Per-byte (a + b) >> 1.
inline uint32 byte_average(uint32 a, uint32 b)
{
    uint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1) << shift;
    return result;
}

#define HOTSPOT_PIXEL 0x4C98F600u
