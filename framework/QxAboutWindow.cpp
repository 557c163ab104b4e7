/*
 * Builds two kinds of About window from an Info message, and shows or raises such a window through
 * its messenger. Both builders take the same path: make the window with its stripe and background,
 * add lines of text to the background at fixed positions, then centre the result. Neither calls
 * Show, so a new window stays hidden until show_about_window or another caller shows it.
 */
#include "QxAboutWindow.h"

#include <cstdio>
#include <string>

#include <Font.h>
#include <Message.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>

#include "QxCloseOnEscape.h"

namespace {

// One line of text in a font, vertically centred in its frame; named by its
// text.
class AboutLine : public BView
{
public:
    AboutLine(BRect frame, const char* text, const BFont* font)
        : BView(frame, text, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), m_text(text ? text : ""),
          m_font(*font)
    {
    }

    // The background's colour can't be taken over in the constructor, where Parent() is still
    // null.
    void AttachedToWindow() override
    {
        if (BView* parent = Parent())
            SetViewColor(parent->ViewColor());
        SetFont(&m_font);
    }

    void Draw(BRect) override
    {
        font_height height;
        m_font.GetHeight(&height);
        float lineHeight = height.ascent + height.descent;
        // Height() is one less than the number of pixel rows, hence the + 1. A frame from 5 to 25
        // has 21 rows; with an ascent of 12 and a descent of 3 the baseline lies at (21 - 15) / 2
        // + 12 = 15.
        float baseline = (Bounds().Height() + 1 - lineHeight) / 2 + height.ascent;
        SetHighColor(0, 0, 0);
        DrawString(m_text.c_str(), BPoint(0, baseline));
    }

private:
    std::string m_text;
    BFont m_font;
};

// Returns null when there is no string at that index, which callers use both to skip optional
// lines and to end a loop over values. The string belongs to info and is valid only while info
// keeps it unchanged.
const char* info_string(const BMessage* info, const char* key, int32 index = 0)
{
    const char* value = nullptr;
    if (info->FindString(key, index, &value) != B_OK)
        return nullptr;
    return value;
}

// The window, its grey stripe and the background that holds the lines.
BView* make_about_frame(BWindow** window, const BMessage* info, BRect frame)
{
    const char* name = info_string(info, "Name");
    // A missing name has to become "" first, because a std::string can't be built up from a null
    // pointer.
    std::string title = std::string("About ") + (name ? name : "") + "\xE2\x80\xA6";
    *window = new BWindow(frame, title.c_str(), B_TITLED_WINDOW,
                          B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE);
    BRect bounds = (*window)->Bounds();
    // BRect edges are inclusive: the stripe covers columns 0 to 19 and the background starts at
    // 20, so the two neither overlap nor leave a gap.
    BView* stripe = new BView(BRect(0, 0, 19, bounds.bottom), "bg", B_FOLLOW_ALL_SIDES, 0);
    stripe->SetViewColor(180, 180, 180);
    (*window)->AddChild(stripe);
    BView* background =
        new BView(BRect(20, 0, bounds.right, bounds.bottom), "bg", B_FOLLOW_ALL_SIDES, 0);
    background->SetViewColor(220, 220, 220);
    (*window)->AddChild(background);
    QxCloseOnEscape(*window);
    return background;
}

void add_line(BView* background, BRect frame, const std::string& text, const BFont* font)
{
    background->AddChild(new AboutLine(frame, text.c_str(), font));
}

void centre_on_screen(BWindow* window)
{
    // Adding the screen's left and top keeps the result right for a screen frame that doesn't
    // start at 0. The Width() values are both one short of the pixel count, so their difference
    // needs no correction.
    BRect screen = BScreen().Frame();
    BRect frame = window->Frame();
    window->MoveTo(screen.left + (screen.Width() - frame.Width()) / 2,
                   screen.top + (screen.Height() - frame.Height()) / 2);
}

} // namespace

void qx_version_text(const BMessage* info, char* buffer, size_t size)
{
    // Written first so that an Info without a version still leaves a terminated string; size must
    // therefore be at least 1.
    buffer[0] = '\0';
    int32 version = 0;
    const char* text = nullptr;
    // The last two decimal digits are the second and third parts and the rest is the first: 1234
    // gives 1234 / 100 = 12, 34 / 10 = 3 and 4, so " v12.3.4".
    if (info->FindInt32("Version", &version) == B_OK)
        snprintf(buffer, size, " v%u.%u.%u", uint32(version) / 100, (uint32(version) % 100) / 10,
                 uint32(version) % 10);
    else if (info->FindString("Version", &text) == B_OK)
        snprintf(buffer, size, " %s", text);
}

BWindow* make_handler_about_window(const BMessage* info)
{
    BWindow* window = nullptr;
    BView* background = make_about_frame(&window, info, BRect(200, 200, 500, 310));
    // In the background's own coordinates, leaving a margin of 10: the frame from 200 to 500 gives
    // window bounds up to 300, a background up to 280 and right = 270.
    float right = background->Bounds().right - 10;
    char version[64];
    qx_version_text(info, version, sizeof(version));
    const char* name = info_string(info, "Name");
    add_line(background, BRect(10, 5, right, 25),
             std::string(name ? name : "") + " Handler" + version, be_bold_font);
    const char* copyright = info_string(info, "Copyright");
    add_line(background, BRect(10, 25, right, 45), copyright ? copyright : "", be_plain_font);
    // The first author decides whether the section appears at all.
    if (info_string(info, "Author")) {
        const char* writtenBy = "Written by ";
        add_line(background, BRect(10, 55, right, 70), writtenBy, be_plain_font);
        float x = be_plain_font->StringWidth(writtenBy) + 10;
        // Authors and mail addresses are paired by index, and the loop ends at the first index
        // without an author. Rows are 18 apart: author 0 takes 55 to 70, author 1 takes 73 to 88.
        for (int32 index = 0; const char* author = info_string(info, "Author", index); index++) {
            std::string line = author;
            if (const char* mail = info_string(info, "AuthorEMail", index))
                line += std::string(" (") + mail + ")";
            add_line(background, BRect(x, 55 + 18 * index, right, 70 + 18 * index), line,
                     be_plain_font);
        }
    }
    centre_on_screen(window);
    return window;
}

BWindow* make_add_on_about_window(const BMessage* info)
{
    BWindow* window = nullptr;
    BView* background = make_about_frame(&window, info, BRect(200, 200, 450, 300));
    float right = background->Bounds().right - 10;
    char version[64];
    qx_version_text(info, version, sizeof(version));
    const char* name = info_string(info, "Name");
    add_line(background, BRect(10, 5, right, 25), std::string(name ? name : "") + version,
             be_bold_font);
    const char* copyright = info_string(info, "Copyright");
    add_line(background, BRect(10, 25, right, 45), copyright ? copyright : "", be_plain_font);
    if (const char* author = info_string(info, "Author")) {
        const char* writtenBy = "Written by ";
        add_line(background, BRect(10, 55, right, 70), writtenBy, be_plain_font);
        // Measured in the font the label is drawn in, so the author starts where "Written by "
        // ends.
        float x = be_plain_font->StringWidth(writtenBy) + 10;
        add_line(background, BRect(x, 55, right, 70), author, be_plain_font);
        // Unlike the handler's window, this one shows just the first author and puts the mail
        // address on a line of its own below.
        if (const char* mail = info_string(info, "AuthorEMail"))
            add_line(background, BRect(x, 70, right, 85), mail, be_plain_font);
    }
    centre_on_screen(window);
    return window;
}

void show_about_window(const BMessenger& messenger)
{
    // Locking fails when the target is gone, so a stale messenger does nothing. Once it succeeds,
    // the looper stays locked until the Unlock at the end, which has to run even when the looper
    // is no window.
    if (!messenger.LockTarget())
        return;
    BLooper* looper = nullptr;
    messenger.Target(&looper);
    if (BWindow* window = dynamic_cast<BWindow*>(looper)) {
        if (window->IsHidden())
            window->Show();
        else
            window->Activate();
    }
    looper->Unlock();
}
