// The library launched as a program: a small window that tells what the
// library is, over a tiled background; the first click ends it.
//
// The shared object carries the dynamic loader's path (.interp) and an entry
// point, so that the loader can run it like an executable; loaded as a
// library, both are ignored.

#include <cstdlib>
#include <cstring>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <Font.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Window.h>

#include "QxBitmapView.h"
#include "QxDirectDrawer.h"

#ifdef VELA_PROGRAM_INTERPRETER
extern "C" const char vela_program_interpreter[] __attribute__((used, section(".interp"))) =
    VELA_PROGRAM_INTERPRETER;
#endif

namespace {

const int32 kTile = 16;

// Tiles a small generated picture over its frame: soft diagonal ridges.
class TiledBackground : public QxDirectDrawer
{
public:
    explicit TiledBackground(BRect frame)
        : QxDirectDrawer(frame, "background", QX_WILL_DRAW), m_tile(kTile * kTile)
    {
        for (int32 y = 0; y < kTile; y++) {
            for (int32 x = 0; x < kTile; x++) {
                int32 ridge = (x + y) % kTile;
                int32 level = 210 + (ridge < 8 ? ridge : kTile - ridge) * 2;
                m_tile[y * kTile + x] = 0xFF000000u | (uint32)level << 16 |
                                        (uint32)(level + 4) << 8 | (uint32)(level + 10);
            }
        }
    }

    void DirectDraw(BRect update, BBitmap* target) override
    {
        BRect frame = Frame();
        for (float top = frame.top; top <= frame.bottom; top += kTile) {
            BRect strip(frame.left, top, frame.right, top + kTile - 1);
            if (!strip.Intersects(update))
                continue;
            QxBitmapView::HorizontalyTileImage(target, update & strip, strip, m_tile.data(), kTile,
                                               kTile, kTile);
        }
    }

private:
    std::vector<uint32> m_tile;
};

// Text with a soft shadow below and to the right of its glyphs.
class ShadowedText : public QxDirectDrawer
{
public:
    ShadowedText(BPoint where, const char* name, const char* text, const BFont* font, QxColor color)
        : QxDirectDrawer(BRect(where, where), name, QX_WILL_DRAW)
    {
        m_text = QxBitmapView::RenderString(text, nullptr, font, color);
        BBitmap* shadow = QxBitmapView::RenderString(text, nullptr, font, {0, 0, 0, 255});
        BRect bounds = m_text->Bounds();
        // Room for the shadow's offset and blur.
        m_shadow = new BBitmap(BRect(0, 0, bounds.right + 6, bounds.bottom + 6), B_RGB32);
        QxBitmapView::OverlayBitmap(m_shadow, m_shadow->Bounds(), shadow, BPoint(2, 2),
                                    BPoint(0, 0), B_OP_COPY);
        delete shadow;
        for (int32 pass = 0; pass < 2; pass++)
            QxBitmapView::BlurBitmap(m_shadow, m_shadow->Bounds());
        // Half as dark as the glyphs themselves.
        uint32* bits = static_cast<uint32*>(m_shadow->Bits());
        for (int32 i = 0; i < m_shadow->BitsLength() / 4; i++)
            bits[i] = (bits[i] & 0x00FFFFFF) | ((bits[i] >> 25) << 24);
        SetFrame(m_shadow->Bounds().OffsetToCopy(where), false);
    }
    ~ShadowedText() override
    {
        delete m_text;
        delete m_shadow;
    }

    void DirectDraw(BRect update, BBitmap* target) override
    {
        BPoint where = Frame().LeftTop();
        QxBitmapView::OverlayBitmap(target, update, m_shadow, where, BPoint(0, 0), B_OP_COPY);
        QxBitmapView::OverlayBitmap(target, update, m_text, where, BPoint(0, 0), B_OP_COPY);
    }

private:
    BBitmap* m_text;
    BBitmap* m_shadow;
};

// The first press anywhere in the window quits the application.
class QuitOnClick : public BMessageFilter
{
public:
    QuitOnClick() : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_MOUSE_DOWN) {}
    filter_result Filter(BMessage*, BHandler**) override
    {
        if (!m_done) {
            m_done = true;
            be_app->PostMessage(B_QUIT_REQUESTED);
        }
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
        view->AddDirectDrawer(new TiledBackground(Bounds()));
        BFont title(be_bold_font);
        title.SetSize(22);
        view->AddDirectDrawer(
            new ShadowedText(BPoint(16, 14), "name", "Vela library", &title, {40, 50, 90, 255}));
        const char* lines[] = {
            "The direct-drawing user interface engine:",
            "drawers in one host view with edge-relative",
            "layout, backing bitmaps, soft shadows, clay",
            "shading with highlights and cast shadows,",
            "anti-aliased shapes and text.",
            "Click to close.",
        };
        float y = 56;
        for (const char* line : lines) {
            view->AddDirectDrawer(
                new ShadowedText(BPoint(18, y), "text", line, be_plain_font, {30, 30, 30, 255}));
            y += 20;
        }
        AddChild(view);
        AddCommonFilter(new QuitOnClick);
    }
};

} // namespace

int vela_library_run()
{
    BApplication application("application/x-vnd.norvik-Vela");
    (new VelaWindow())->Show();
    application.Run();
    return 0;
}

// Entered straight from the dynamic loader, with the stack aligned to 16
// bytes rather than as after a call; the loader has run every initialiser.
extern "C" __attribute__((force_align_arg_pointer, noreturn, visibility("default"))) void
vela_library_main()
{
    std::exit(vela_library_run());
}
