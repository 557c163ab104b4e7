// The editor window's keys of its own: the brush size.

#include <InterfaceDefs.h>
#include <Message.h>

#include "brush/BrushResize.h"
#include "brush/DDBrushPalette.h"
#include "canvas/DDTovoBitmapView.h"
#include "window/ProcessLooper.h"
#include "window/TovoEditorWindow.h"

// Keys are looked at before the base class sees them, and a key that is used goes no further. The
// brush keys act on the press alone; the key for the original needs its release too.
void TovoEditorWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_KEY_DOWN && brush_key(message))
        return;
    if ((message->what == B_KEY_DOWN || message->what == B_KEY_UP) && original_key(message))
        return;
    QxDocumentWindow::DispatchMessage(message, handler);
}

// Returns true when the key is used up. With a focused view, or with Control, Option or Command
// held, the key is left to normal dispatch, so brackets can still be typed into a text field.
bool TovoEditorWindow::brush_key(BMessage* message)
{
    const uint32 held = (uint32)message->GetInt32("modifiers", 0);
    if ((held & (B_CONTROL_KEY | B_OPTION_KEY | B_COMMAND_KEY)) != 0 || CurrentFocus() != nullptr)
        return false;
    const char* bytes = message->GetString("bytes", "");
    float factor;
    if (bytes[0] == '[' && bytes[1] == '\0')
        factor = BRUSH_SHRINK_FACTOR;
    else if (bytes[0] == ']' && bytes[1] == '\0')
        factor = BRUSH_GROW_FACTOR;
    else
        return false;
    // The processing looper takes the document's lock before the window's,
    // which the window's thread cannot.
    BMessage resize(TOVO_RESIZE_BRUSH);
    resize.AddFloat("factor", factor);
    ProcessMessenger().SendMessage(&resize);
    return true;
}

// False also when there is no palette yet.
bool TovoEditorWindow::ResizeBrush(float factor)
{
    return m_brush_palette != nullptr && m_brush_palette->ResizeBrush(factor);
}

void TovoEditorWindow::RefreshBrushOutline()
{
    if (m_canvas != nullptr)
        m_canvas->RefreshBrushOutline();
}

// Shows the original for as long as the backslash is held: the press sends true, the release
// false. It declines under the same conditions as brush_key.
bool TovoEditorWindow::original_key(BMessage* message)
{
    const uint32 held = (uint32)message->GetInt32("modifiers", 0);
    if ((held & (B_CONTROL_KEY | B_OPTION_KEY | B_COMMAND_KEY)) != 0 || CurrentFocus() != nullptr)
        return false;
    const char* bytes = message->GetString("bytes", "");
    if (bytes[0] != '\\' || bytes[1] != '\0')
        return false;
    BMessage show(TOVO_SHOW_ORIGINAL);
    show.AddBool("show", message->what == B_KEY_DOWN);
    // Called directly, not posted, so the view switches within this dispatch.
    switch_canvas_view(&show);
    return true;
}
