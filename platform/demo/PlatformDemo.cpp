// platform-demo: one window that shows what the interface layer offers: a
// view drawing a bitmap (itself drawn by a view attached to the bitmap), a
// pop-up menu on a click, an alert, a file panel, a menu bar, text entry,
// buttons and dropped files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <Alert.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <Cursor.h>
#include <FilePanel.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

namespace {

// Codes that the menu items, buttons and text field put in their messages and that
// DemoWindow::MessageReceived acts on. One code may have several senders: kShowAlert comes from
// the pop-up menu, the File menu and a button.
enum : uint32
{
    kShowAlert = 'alrt',
    kOpenFile = 'open',
    kInvert = 'invr',
    kHandCursor = 'hand',
    kBusyCursor = 'busy',
    kGrabCursor = 'grab',
    kRetitle = 'titl',
};

// A menu item that draws itself: a colour swatch before its label.
class SwatchItem : public BMenuItem
{
public:
    // The message goes on to BMenuItem, which owns it from then on.
    SwatchItem(const char* label, rgb_color color, BMessage* message)
        : BMenuItem(label, message), m_color(color)
    {
    }

protected:
    // The width is 16 pixels of swatch, 6 of gap and the label, so the 22 must agree with the
    // label offset in DrawContent. The height is at least 16, which leaves a free pixel row above
    // and below the 14-row swatch even with a small font.
    void GetContentSize(float* width, float* height) override
    {
        font_height metrics;
        Menu()->GetFontHeight(&metrics);
        *width = 22 + Menu()->StringWidth(Label());
        *height = std::max(16.0f, metrics.ascent + metrics.descent + 2);
    }

    void DrawContent() override
    {
        BPoint where = ContentLocation();
        // The menu's high colour is shared drawing state: it is set to the swatch colour for the
        // fill, then to black for both the outline and the label.
        Menu()->SetHighColor(m_color);
        Menu()->FillRect(BRect(where.x, where.y + 1, where.x + 15, where.y + 14));
        Menu()->SetHighColor(0, 0, 0);
        Menu()->StrokeRect(BRect(where.x, where.y + 1, where.x + 15, where.y + 14));
        font_height metrics;
        Menu()->GetFontHeight(&metrics);
        Menu()->DrawString(Label(), BPoint(where.x + 22, where.y + 2 + metrics.ascent));
    }

private:
    rgb_color m_color;
};

// A 256 x 256 picture: colour wheels and a caption drawn by a view attached
// to the bitmap.
BBitmap* make_picture()
{
    // The last argument lets the bitmap accept views, without which the Lock below would fail and
    // no caption would be drawn. The caller owns the result.
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 255, 255), B_RGB32, true);
    uint8* row = static_cast<uint8*>(bitmap->Bits());
    // Rows are stepped by BytesPerRow, not by width times four, because a row may end in padding.
    for (int32 y = 0; y < 256; y++, row += bitmap->BytesPerRow()) {
        uint32* pixels = reinterpret_cast<uint32*>(row);
        for (int32 x = 0; x < 256; x++) {
            // Distance is measured from (128, 128) and divided by 181, about the length of the
            // half diagonal, so radius runs from 0 at the centre to about 1 in the corner.
            float dx = x - 128.0f, dy = y - 128.0f;
            float angle = std::atan2(dy, dx);
            float radius = std::sqrt(dx * dx + dy * dy) / 181.0f;
            // The cosine is scaled to 0..254, and the three channels are a third of a turn (2.094
            // radians) apart. At angle 0 red is 254 while green and blue are both 63.
            uint32 red = uint32(127 + 127 * std::cos(angle));
            uint32 green = uint32(127 + 127 * std::cos(angle - 2.094f));
            uint32 blue = uint32(127 + 127 * std::cos(angle + 2.094f));
            // Brightness falls from 1 at the centre to about 0.4 in the far corner. It stays at or
            // below 1, so no channel below can outgrow its eight bits and spill into its
            // neighbour.
            float light = 1.0f - radius * 0.6f;
            pixels[x] = 0xff000000 | uint32(red * light) << 16 | uint32(green * light) << 8 |
                        uint32(blue * light);
        }
    }
    BView* painter = new BView(bitmap->Bounds(), "painter", B_FOLLOW_NONE, 0);
    bitmap->AddChild(painter);
    // Drawing through the attached view needs the bitmap's lock. If it is refused, the picture
    // comes back with the wheel but no caption or outline.
    if (bitmap->Lock()) {
        BFont font(*be_bold_font);
        font.SetSize(36);
        painter->SetFont(&font);
        // Alpha mode lets the black caption at opacity 120 blend into the wheel as a shadow. The
        // white one then goes over it, two pixels up and to the left.
        painter->SetDrawingMode(B_OP_ALPHA);
        painter->SetHighColor(0, 0, 0, 120);
        painter->DrawString("Tovo", BPoint(86, 142));
        painter->SetHighColor(255, 255, 255);
        painter->DrawString("Tovo", BPoint(84, 140));
        painter->SetDrawingMode(B_OP_COPY);
        painter->SetHighColor(40, 40, 40);
        painter->StrokeRect(bitmap->Bounds());
        painter->StrokeEllipse(BPoint(128, 128), 100, 100);
        // Sync waits until the drawing has been carried out, so the pixels are complete before the
        // view goes away.
        painter->Sync();
        bitmap->Unlock();
    }
    // The painter is needed just for this drawing; it is detached before deletion so that the
    // bitmap keeps no pointer to it.
    bitmap->RemoveChild(painter);
    delete painter;
    return bitmap;
}

// Shows the picture and owns it: the bitmap passed to the constructor is deleted with the view.
class PictureView : public BView
{
public:
    PictureView(BRect frame, BBitmap* picture)
        : BView(frame, "picture", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), m_picture(picture)
    {
        // With no view colour the background is not erased before Draw. The bitmap covers the
        // whole view, so erasing would only add flicker.
        SetViewColor(B_TRANSPARENT_COLOR);
    }
    ~PictureView() override { delete m_picture; }

    void Draw(BRect) override { DrawBitmap(m_picture, BPoint(0, 0)); }

    // Builds a fresh menu for each click. The items carry messages only; the work is done when
    // these reach the window's MessageReceived.
    void MouseDown(BPoint where) override
    {
        BPopUpMenu* menu = new BPopUpMenu("picture", false, false);
        menu->AddItem(new BMenuItem("Show Alert…", new BMessage(kShowAlert)));
        menu->AddItem(new BMenuItem("Open File…", new BMessage(kOpenFile), 'O'));
        menu->AddSeparatorItem();
        menu->AddItem(new BMenuItem("Invert Colours", new BMessage(kInvert)));
        BMenu* cursors = new BMenu("Cursor");
        cursors->AddItem(new BMenuItem("Hand", new BMessage(kHandCursor)));
        cursors->AddItem(new BMenuItem("Busy", new BMessage(kBusyCursor)));
        cursors->AddItem(new BMenuItem("Grab", new BMessage(kGrabCursor)));
        // The submenu needs its own call, since SetTargetForItems on the outer menu deals with
        // that menu's direct items.
        cursors->SetTargetForItems(Window());
        menu->AddItem(cursors);
        menu->AddSeparatorItem();
        const struct
        {
            const char* name;
            rgb_color color;
        } swatches[] = {{"Red", make_color(220, 40, 40)},
                        {"Green", make_color(40, 180, 60)},
                        {"Blue", make_color(40, 80, 220)}};
        for (const auto& swatch : swatches) {
            // The swatches share one code and differ in the "name" string, which the window shows
            // in its status line.
            BMessage* message = new BMessage('swat');
            message->AddString("name", swatch.name);
            menu->AddItem(new SwatchItem(swatch.name, swatch.color, message));
        }
        menu->SetTargetForItems(Window());
        // Asynchronous: the window goes on drawing while the menu is open.
        menu->SetAsyncAutoDestruct(true);
        // The menu deletes itself once it closes, so the pointer must not be used after this call.
        // The arguments ask for messages to be delivered and for an immediate return.
        menu->Go(ConvertToScreen(where), true, false, true);
    }

    // Flips the colour bits and leaves the top byte alone: 0xff2050a0 becomes 0xffdfaf5f, and a
    // second call restores it. The change is made in the bitmap itself, so the view must be
    // invalidated to show it.
    void Invert()
    {
        uint8* row = static_cast<uint8*>(m_picture->Bits());
        // The bounds are inclusive, so IntegerHeight is 255 for 256 rows; hence the comparison
        // with <=.
        for (int32 y = 0; y <= m_picture->Bounds().IntegerHeight();
             y++, row += m_picture->BytesPerRow()) {
            uint32* pixels = reinterpret_cast<uint32*>(row);
            for (int32 x = 0; x <= m_picture->Bounds().IntegerWidth(); x++)
                pixels[x] ^= 0x00ffffff;
        }
        Invalidate();
    }

private:
    BBitmap* m_picture;
};

// The view pointers kept here belong to the window's view tree, which deletes them. The file panel
// is no child view and is the one member the destructor has to free.
class DemoWindow : public BWindow
{
public:
    DemoWindow()
        : BWindow(BRect(120, 100, 659, 459), "Tovo platform demo", B_TITLED_WINDOW,
                  B_QUIT_ON_WINDOW_CLOSE)
    {
        BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
        background->SetViewColor(220, 220, 220);
        AddChild(background);

        BMenuBar* bar = new BMenuBar(BRect(0, 0, Bounds().right, 18), "menubar");
        BMenu* file = new BMenu("File");
        file->AddItem(new BMenuItem("Open…", new BMessage(kOpenFile), 'O'));
        file->AddItem(new BMenuItem("About…", new BMessage(kShowAlert)));
        file->AddSeparatorItem();
        file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
        bar->AddItem(file);
        background->AddChild(bar);

        // The frame is 256 pixels each way, since both edges count (16 to 271, 34 to 289), and so
        // matches the bitmap exactly.
        m_picture = new PictureView(BRect(16, 34, 271, 289), make_picture());
        background->AddChild(m_picture);

        BStringView* hint =
            new BStringView(BRect(290, 34, 520, 52), "hint", "Click the picture for a menu.");
        background->AddChild(hint);
        m_title = new BTextControl(BRect(290, 64, 520, 88), "title", "Title:", Title(),
                                   new BMessage(kRetitle));
        background->AddChild(m_title);
        background->AddChild(
            new BButton(BRect(290, 104, 400, 130), "alert", "Alert…", new BMessage(kShowAlert)));
        BButton* open =
            new BButton(BRect(410, 104, 520, 130), "open", "Open…", new BMessage(kOpenFile));
        background->AddChild(open);
        // Return now presses Open.
        SetDefaultButton(open);
        m_status =
            new BStringView(BRect(16, 300, 520, 320), "status", "Drop files here, or open some.");
        background->AddChild(m_status);
        // The order is minimum and maximum width, then minimum and maximum height. A height of 340
        // keeps the status line, which ends at 320, inside the window.
        SetSizeLimits(400, 2000, 340, 2000);
    }

    ~DemoWindow() override { delete m_panel; }

    // Closing the window also ends the application: the posted message makes Run return in main.
    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }

    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
        case kShowAlert: {
            // Button indexes count from the left, so Close is 0 and Beep is 1. Beep, being the
            // last, is the default, and as no Escape shortcut is set, Escape answers with it too.
            BAlert* alert =
                new BAlert("About", "", "Close", "Beep", nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
            BTextView* text = alert->TextView();
            // Must come before SetText, or the runs would not be kept as separate styles.
            text->SetStylable(true);
            BFont title(*be_bold_font);
            title.SetSize(18);
            text_run_array* runs = BTextView::AllocRunArray(2);
            // Offsets count bytes: "Platform demo" is 13 and the two newlines make 15, where the
            // body's plain style starts. Changing the heading means changing this number.
            runs->runs[0] = {0, title, make_color(50, 50, 140)};
            runs->runs[1] = {15, *be_plain_font, make_color(0, 80, 0)};
            text->SetText("Platform demo\n\nWindows, views, menus, alerts and file panels on "
                          "Qt 6, driven by loopers.",
                          runs);
            BTextView::FreeRunArray(runs);
            // Returns at once. The alert deletes itself, the invoker is deleted after the answer,
            // and the answer arrives here as 'alrd' with the button index in "which".
            alert->Go(new BInvoker(new BMessage('alrd'), this));
            break;
        }
        case 'alrd':
            if (message->GetInt32("which", 0) == 1)
                beep();
            set_status(message->GetInt32("which", 0) == 1 ? "The alert beeped."
                                                          : "The alert was closed.");
            break;
        case kOpenFile:
            // The panel is made on first use and shown again later. With no message of its own it
            // reports the chosen files as B_REFS_RECEIVED.
            if (m_panel == nullptr) {
                BMessenger self(this);
                m_panel = new BFilePanel(B_OPEN_PANEL, &self);
            }
            m_panel->Show();
            break;
        case kInvert:
            m_picture->Invert();
            break;
        case kHandCursor:
            be_app->SetCursor(B_HAND_CURSOR);
            break;
        case kBusyCursor: {
            BCursor busy(B_CURSOR_ID_PROGRESS);
            be_app->SetCursor(&busy);
            break;
        }
        case kGrabCursor: {
            BCursor grab(B_CURSOR_ID_GRABBING);
            be_app->SetCursor(&grab);
            break;
        }
        case 'swat':
            set_status((std::string("Colour: ") + message->GetString("name", "")).c_str());
            break;
        case kRetitle:
            SetTitle(m_title->Text());
            break;
        case B_REFS_RECEIVED:
        // Chosen files and dropped files both carry their entries under "refs", so one loop serves
        // both. It ends at the first index with no entry; two files give "a, b", and a drop
        // without files leaves the status as it was.
        case B_SIMPLE_DATA: {
            entry_ref ref;
            std::string names;
            for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
                names += std::string(names.empty() ? "" : ", ") + ref.name;
            if (!names.empty())
                set_status(("Files: " + names).c_str());
            break;
        }
        default:
            BWindow::MessageReceived(message);
            break;
        }
    }

private:
    void set_status(const char* text) { m_status->SetText(text); }

    PictureView* m_picture;
    BTextControl* m_title;
    BStringView* m_status;
    BFilePanel* m_panel = nullptr;
};

class DemoApplication : public BApplication
{
public:
    DemoApplication() : BApplication("application/x-vnd.tovo-platform-demo") {}
    // The window is created once the application is running. No pointer is kept, because a window
    // deletes itself when it quits.
    void ReadyToRun() override { (new DemoWindow)->Show(); }
};

} // namespace

int main()
{
    // The application object has to exist before any window, font or bitmap is used.
    DemoApplication application;
    application.Run();
    return 0;
}
