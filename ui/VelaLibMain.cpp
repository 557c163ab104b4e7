// The library launched as a program: a small window that tells what the
// library is, over a tiled background; the first click ends it.

#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <Font.h>
#include <LibraryProgram.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Window.h>

#include "host/QxBitmapView.h"
#include "widgets/QxDDString.h"
#include "widgets/QxDDTiledBitmap.h"

namespace {

// The ridge formula in make_tile() has half of this size, 8, written out, so the two must change
// together.
const int32 kTile = 16;

// A small tile of soft diagonal ridges, owned by the caller.
BBitmap* make_tile()
{
    BBitmap* tile = new BBitmap(BRect(0, 0, kTile - 1, kTile - 1), B_RGB32);
    uint32* bits = static_cast<uint32*>(tile->Bits());
    // Bits() is indexed as 32-bit words below, so the row length is turned from bytes into pixels;
    // it may exceed kTile if rows are padded.
    int32 stride = tile->BytesPerRow() / 4;
    for (int32 y = 0; y < kTile; y++) {
        for (int32 x = 0; x < kTile; x++) {
            int32 ridge = (x + y) % kTile;
            // A triangle wave across each diagonal: ridge 0 gives 210, 8 gives the peak of 226,
            // and 15 falls back to 212. Since x + y wraps at kTile, the ridges run on unbroken
            // from one tile to the next. The brightest channel, level + 10, reaches 236 and so
            // stays within its byte.
            int32 level = 210 + (ridge < 8 ? ridge : kTile - ridge) * 2;
            bits[y * stride + x] =
                0xFF000000u | (uint32)level << 16 | (uint32)(level + 4) << 8 | (uint32)(level + 10);
        }
    }
    return tile;
}

QxDDString* shadowed_text(BPoint where, const char* name, const char* text, const BFont* font,
                          QxColor color)
{
    QxDDString* string = new QxDDString(where, name, text, nullptr, font, color);
    string->SetShadow(2, BPoint(2, 2), QX_OUTER_SHADOW, 0.5f, QXCOLOR_BLACK);
    return string;
}

// The first press anywhere in the window quits the application.
class QuitOnClick : public BMessageFilter
{
public:
    QuitOnClick() : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_MOUSE_DOWN) {}
    filter_result Filter(BMessage*, BHandler**) override
    {
        // Further clicks can arrive before the application has quit; the flag keeps them from
        // posting a second request.
        if (!m_done) {
            m_done = true;
            be_app->PostMessage(B_QUIT_REQUESTED);
        }
        // The press is dropped here and does not reach the view.
        return B_SKIP_MESSAGE;
    }

private:
    bool m_done = false;
};

class VelaWindow : public BWindow
{
public:
    VelaWindow()
        : BWindow(BRect(100, 100, 419, 299), "Vela library", B_BORDERED_WINDOW_LOOK,
                  B_NORMAL_WINDOW_FEEL, 0)
    {
        QxBitmapView* view = new QxBitmapView(Bounds(), "mainview", B_FOLLOW_ALL, B_WILL_DRAW);
        // Added before the strings, so that they are drawn over the background.
        view->AddDirectDrawer(new QxDDTiledBitmap(Bounds(), "background", make_tile(), true));
        BFont title(be_bold_font);
        title.SetSize(22);
        view->AddDirectDrawer(
            shadowed_text(BPoint(16, 14), "name", "Vela library", &title, {40, 50, 90, 255}));
        const char* lines[] = {
            "The direct-drawing user interface engine:",
            "drawers in one host view with edge-relative",
            "layout, backing bitmaps, soft shadows, clay",
            "shading with highlights and cast shadows,",
            "anti-aliased shapes and text.",
            "Click to close.",
        };
        // The six lines are placed at y 56, 76 and so on to 156, inside the window's height of
        // 200; more lines need a taller window.
        float y = 56;
        for (const char* line : lines) {
            view->AddDirectDrawer(
                shadowed_text(BPoint(18, y), "text", line, be_plain_font, {30, 30, 30, 255}));
            y += 20;
        }
        AddChild(view);
        // A common filter sees messages for every handler in the window, so a press over the view
        // counts too. The window takes ownership of it.
        AddCommonFilter(new QuitOnClick);
    }
};

} // namespace

int library_program_main()
{
    // Must exist before the window is made, and it sets be_app, which QuitOnClick posts to.
    BApplication application("application/x-vnd.norvik-Vela");
    (new VelaWindow())->Show();
    application.Run();
    return 0;
}
