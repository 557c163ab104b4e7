// Builds the archived objects of the deformation document handler at build
// time, through the platform's own classes, and writes each as a flattened
// message:
//
//     make-handler-archives <output folder>
//
// TovoDocumentWindow.archive          the editor window with its menu bar
// BackgroundBitmap.archive            a 64 x 64 B_RGB32 tile
// NewImageBackgroundWindow.archive    the new plain-colour image window
// ColorBackgroundWindow.archive       the background-colour window
//
// Run it with QT_QPA_PLATFORM=offscreen: menus and controls measure text.
#include <cmath>
#include <cstdio>
#include <string>

#include <Bitmap.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <TextControl.h>
#include <View.h>
#include <Window.h>

#include "GeneratedFiles.h"
#include "HandlerMessages.h"

namespace {

// Makes a menu item that owns a new message with the given code. Without a shortcut the modifiers
// are 0 as well; with one, such as 'O', the item answers to the command key.
BMenuItem* item(const char* label, uint32 what, char shortcut = 0)
{
    return new BMenuItem(label, new BMessage(what), shortcut, shortcut ? uint32(B_COMMAND_KEY) : 0);
}

// Builds the window with its views and menus, then archives the whole tree. The window lives on
// the stack and owns what is attached to it, so the views and menus made with new are not deleted
// here.
BMessage editor_window()
{
    BWindow window(BRect(200, 100, 498, 348), "TovoDocumentWindow", B_TITLED_WINDOW_LOOK,
                   B_NORMAL_WINDOW_FEEL, B_WILL_ACCEPT_FIRST_CLICK);
    window.SetSizeLimits(32, 10000, 32, 10000);

    // The window is 298 wide, so the background reaches one unit past it on both sides. The bar's
    // frame is in the background's coordinates, which puts its left edge at -1 in the window.
    BView* background = new BView(BRect(-1, 0, 299, 248), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(220, 220, 220);
    BMenuBar* bar = new BMenuBar(BRect(0, 0, 301, 15), "menubar");

    BMenu* file = new BMenu("File");
    BMenu* newMenu = new BMenu("New");
    newMenu->AddItem(item("Default Image", TOVO_DEFAULT_IMAGE));
    newMenu->AddItem(item("Plain Color…", TOVO_PLAIN_COLOR));
    newMenu->AddItem(item("Image…", TOVO_NEW_IMAGE));
    // The item that opens the submenu carries a message of its own, besides those of the three
    // items inside.
    file->AddItem(new BMenuItem(newMenu, new BMessage('ANew')));
    file->AddItem(item("Open…", 'AOpe', 'O'));
    file->AddSeparatorItem();
    file->AddItem(item("Save", 'ASav', 'S'));
    file->AddItem(item("Save As…", 'ASvA'));
    file->AddSeparatorItem();
    file->AddItem(item("Import Image…", TOVO_IMPORT));
    file->AddItem(item("Export Image…", TOVO_EXPORT));
    file->AddSeparatorItem();
    file->AddItem(item("Preferences", 'APre'));
    file->AddSeparatorItem();
    file->AddItem(item("About…", B_ABOUT_REQUESTED));
    file->AddSeparatorItem();
    file->AddItem(item("Quit", B_QUIT_REQUESTED, 'Q'));
    bar->AddItem(file);

    BMenu* help = new BMenu("Help");
    help->AddItem(item("Help", TOVO_HELP));
    bar->AddItem(help);

    background->AddChild(bar);
    window.AddChild(background);

    BMessage archive;
    // The second argument asks for a deep archive, which takes in the child views. They must
    // therefore be attached before this call.
    window.Archive(&archive, true);
    return archive;
}

// A warm, softly mottled tile that repeats without seams: sums of waves
// whose periods divide the tile.
BMessage background_bitmap()
{
    BBitmap bitmap(BRect(0, 0, 63, 63), B_RGB32);
    uint32* row = static_cast<uint32*>(bitmap.Bits());
    // One full turn per 64 pixels. The factors on x and y below are whole numbers, so moving by 64
    // adds whole turns: 3 * x gains three of them and the wave meets itself at the edge. A
    // fractional factor would leave a seam.
    const float tau = 2 * float(M_PI) / 64;
    // BytesPerRow counts bytes while row steps in four byte pixels, hence the division.
    for (int32 y = 0; y < 64; y++, row += bitmap.BytesPerRow() / 4) {
        for (int32 x = 0; x < 64; x++) {
            float wave = std::sin(tau * (x + 2 * y)) + std::sin(tau * (3 * x - y)) * 0.6f +
                         std::cos(tau * (2 * x + 5 * y)) * 0.4f + std::sin(tau * 7 * x) * 0.15f;
            // The wave's amplitudes add up to 2.15, so the factor stays within about 0.925 to
            // 1.075. The brightest base, 200, reaches 215 at most, well below the cap of 255 that
            // keeps a channel from spilling into its neighbour.
            float shade = 1 + 0.035f * wave;
            auto channel = [&](float base) {
                return uint32(std::lround(std::fmin(255.0f, base * shade)));
            };
            row[x] = 0xFF000000 | channel(200) << 16 | channel(180) << 8 | channel(160);
        }
    }
    BMessage archive;
    bitmap.Archive(&archive, true);
    return archive;
}

// Places Cancel and OK from the right and bottom edges, each 70 wide and 20 high with 10 between
// them. For a 280 x 200 background Cancel spans 120 to 190 and OK 200 to 270, both from 170 to 190
// down.
void add_buttons(BView* background, float width, float height)
{
    background->AddChild(new BButton(BRect(width - 160, height - 30, width - 90, height - 10),
                                     "cancel", "Cancel", new BMessage(TOVO_AUXILIARY_CANCEL)));
    background->AddChild(new BButton(BRect(width - 80, height - 30, width - 10, height - 10), "ok",
                                     "OK", new BMessage(TOVO_AUXILIARY_OK)));
}

// The platform has no colour control class; the archives keep its place as
// a plain view of that name (the windows are built in code).
BView* colour_control_place(BRect frame)
{
    return new BView(frame, "colorcontrol", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
}

BMessage new_image_window()
{
    BWindow window(BRect(100, 100, 380, 300), "New Image", B_TITLED_WINDOW,
                   B_NOT_ZOOMABLE | B_NOT_RESIZABLE);
    // These repeat the window's frame, 380 - 100 by 300 - 100, and have to change along with it,
    // as the fields and buttons are placed from them.
    float width = 280, height = 200;
    BView* background =
        new BView(BRect(0, 0, width, height), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(220, 220, 220);
    background->AddChild(
        new BTextControl(BRect(20, 20, 140, 39), "imagewidth", "Image Width:", "200", nullptr));
    background->AddChild(
        new BTextControl(BRect(160, 20, width - 20, 39), "imageheight", "Height:", "200", nullptr));
    background->AddChild(colour_control_place(BRect(20, 60, width - 10, 140)));
    add_buttons(background, width, height);
    window.AddChild(background);
    BMessage archive;
    window.Archive(&archive, true);
    return archive;
}

// Built like the new image window but without the two text fields, so the colour control's place
// moves up to the top.
BMessage colour_window()
{
    BWindow window(BRect(100, 100, 370, 270), "Set Background Color", B_TITLED_WINDOW,
                   B_NOT_ZOOMABLE | B_NOT_RESIZABLE);
    float width = 270, height = 170;
    BView* background =
        new BView(BRect(0, 0, width, height), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(220, 220, 220);
    background->AddChild(colour_control_place(BRect(20, 20, width - 10, 100)));
    add_buttons(background, width, height);
    window.AddChild(background);
    BMessage archive;
    window.Archive(&archive, true);
    return archive;
}

} // namespace

// Returns 2 for a wrong argument count, 1 when an archive cannot be written and 0 when all four
// are.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // All four archives are built before the first is written. The name becomes the file's name
    // with ".archive" added.
    struct
    {
        const char* name;
        BMessage archive;
    } archives[] = {
        {"TovoDocumentWindow", editor_window()},
        {"BackgroundBitmap", background_bitmap()},
        {"NewImageBackgroundWindow", new_image_window()},
        {"ColorBackgroundWindow", colour_window()},
    };
    for (const auto& entry : archives) {
        std::string path = folder + "/" + entry.name + ".archive";
        // Stops at the first failure; files written before it stay in the folder.
        if (!write_generated_message(path, entry.archive)) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
