// The library launched as a program: a small window that tells what the
// library is, over a tiled background; the first click ends it.
//
// The shared object carries the dynamic loader's path (.interp) and an entry
// point, so that the loader can run it like an executable; loaded as a
// library, both are ignored. The loader runs the initialisers of everything
// the program needs but not those of the program itself (an executable's own
// start code does that), so the entry goes through the C library's start,
// as an executable's does: it runs this object's initialisers (the library's
// exported colours and presets), then the program, then exit.

#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <Font.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Window.h>

#include "QxBitmapView.h"
#include "QxDDString.h"
#include "QxDDTiledBitmap.h"

#ifdef VELA_PROGRAM_INTERPRETER
extern "C" const char vela_program_interpreter[] __attribute__((used, section(".interp"))) =
    VELA_PROGRAM_INTERPRETER;
#endif

namespace {

const int32 kTile = 16;

// A small tile of soft diagonal ridges, owned by the caller.
BBitmap* make_tile()
{
    BBitmap* tile = new BBitmap(BRect(0, 0, kTile - 1, kTile - 1), B_RGB32);
    uint32* bits = static_cast<uint32*>(tile->Bits());
    int32 stride = tile->BytesPerRow() / 4;
    for (int32 y = 0; y < kTile; y++) {
        for (int32 x = 0; x < kTile; x++) {
            int32 ridge = (x + y) % kTile;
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
        float y = 56;
        for (const char* line : lines) {
            view->AddDirectDrawer(
                shadowed_text(BPoint(18, y), "text", line, be_plain_font, {30, 30, 30, 255}));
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

extern "C" {

extern int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv,
                             void (*init)(), void (*fini)(), void (*rtldFini)(), void* stackEnd);

__attribute__((visibility("hidden"), used)) int vela_program_main(int, char**, char**)
{
    return vela_library_run();
}

} // extern "C"

// The entry the loader jumps to, with the stack as the kernel laid it out
// (argc, then argv) and the loader's exit routine in the first argument
// register. It does what an executable's start code does: hands main, argc,
// argv, that routine and the stack's end to the C library's start, which runs
// the initialisers (none given here: it finds them in the object), main and
// exit.
#if defined(__x86_64__)
asm(R"(
    .text
    .globl vela_library_main
    .type vela_library_main, @function
vela_library_main:
    xor %ebp, %ebp
    mov %rdx, %r9
    pop %rsi
    mov %rsp, %rdx
    and $-16, %rsp
    push %rax
    push %rsp
    xor %r8d, %r8d
    xor %ecx, %ecx
    lea vela_program_main(%rip), %rdi
    call *__libc_start_main@GOTPCREL(%rip)
    hlt
    .size vela_library_main, .-vela_library_main
)");
#elif defined(__aarch64__)
asm(R"(
    .text
    .globl vela_library_main
    .type vela_library_main, %function
vela_library_main:
    mov x29, #0
    mov x30, #0
    mov x5, x0
    ldr x1, [sp]
    add x2, sp, #8
    mov x6, sp
    adrp x0, vela_program_main
    add x0, x0, :lo12:vela_program_main
    mov x3, #0
    mov x4, #0
    bl __libc_start_main
    brk #0
    .size vela_library_main, .-vela_library_main
)");
#endif
