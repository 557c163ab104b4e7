// The handler's small controls: the bitmap button's two bevelled images and
// its clicks, the title view's picture, and the string editor's keys.

#include <condition_variable>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <BoundedWait.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <TestInput.h>
#include <TextControl.h>

#include "CanvasTestSupport.h"
#include "HandlerTestSupport.h"
#include "auxiliary/StringEditWindow.h"
#include "buttons/BitmapButton.h"
#include "window/TitleView.h"

namespace {

// Opaque, with a different value in each colour channel, and equal to none of the bevel colours
// below, so a swapped channel or a stray bevel pixel shows up as a mismatch.
const uint32 kPicture = 0xFF804020u;

// Notes the button's value at the moment of each Invoke, so the test sees the order of the two
// steps of a click as well as their number.
class RecordingButton : public BitmapButton
{
public:
    using BitmapButton::BitmapButton;
    status_t Invoke(BMessage* message) override
    {
        // Read before the base class runs. Only a value that was flipped ahead of the call gives 1
        // for the first click.
        invoked.push_back(Value());
        return BitmapButton::Invoke(message);
    }
    std::vector<int32> invoked;
};

// Receives the string editor's replies.
class ReplyLooper : public BLooper
{
public:
    ReplyLooper() : BLooper("replies") {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'Rply') {
            BLooper::MessageReceived(message);
            return;
        }
        // The looper's own thread appends here while the test's thread waits and reads, so both
        // sides take the lock.
        std::lock_guard<std::mutex> guard(m_lock);
        // The "?" keeps a reply without a string apart from one with an empty string.
        m_strings.push_back(message->GetString("string", "?"));
        m_arrived.notify_all();
    }
    // The condition is on the number of replies kept, so one that arrived before this call counts
    // too. Returns what wait_on reports.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return wait_on(m_arrived, guard, [&] { return m_strings.size() >= count; });
    }
    // Hands out a copy, which stays valid after the lock is released.
    std::vector<std::string> Strings()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_strings;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_strings;
};

} // namespace

TEST(BitmapButton, ShowsTheBitmapInAGreenOrABlueBevel)
{
    BBitmap bitmap(BRect(0, 0, 7, 5), B_RGB32);
    uint32* bits = (uint32*)bitmap.Bits();
    // BitsLength counts bytes and a pixel takes four: 8 x 6 pixels are 192 bytes, or 48 values.
    std::fill(bits, bits + bitmap.BitsLength() / 4, kPicture);
    RecordingButton button(BRect(0, 0, 7, 5), "button", 0, 0, &bitmap, new BMessage('Clik'));
    // On the 8 x 6 image the points are two outer corners, the ring one pixel further in (top and
    // left lighter, bottom and right darker), and a pixel inside both rings, where the picture
    // must show unchanged.
    struct Case
    {
        int32 x, y;
        uint32 on, off;
    } cases[] = {
        {0, 0, 0xFF008C00u, 0xFF0000FFu}, {7, 5, 0xFF008C00u, 0xFF0000FFu},
        {3, 1, 0xFF00E600u, 0xFF00008Cu}, {1, 3, 0xFF00E600u, 0xFF00008Cu},
        {3, 4, 0xFF00A000u, 0xFF0000A0u}, {6, 2, 0xFF00A000u, 0xFF0000A0u},
        {3, 3, kPicture, kPicture},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel_at((BBitmap*)button.OnImage(), c.x, c.y), c.on) << c.x << "," << c.y;
        EXPECT_EQ(pixel_at((BBitmap*)button.OffImage(), c.x, c.y), c.off) << c.x << "," << c.y;
    }
    // Each click flips the value and invokes.
    button.MouseDown(BPoint(3, 3));
    button.MouseDown(BPoint(3, 3));
    button.MouseDown(BPoint(3, 3));
    // The value starts at 0, so three clicks give 1, 0, 1.
    EXPECT_EQ(button.invoked, (std::vector<int32>{1, 0, 1}));
    EXPECT_EQ(button.ViewColor(), B_TRANSPARENT_COLOR);
}

TEST(TitleView, DrawsItsTitleOnGreyWithALightBottomLine)
{
    run_in_application([] {
        TitleView title(BRect(0, 0, 99, 15), "Brush", 0, B_WILL_DRAW);
        BBitmap* picture = (BBitmap*)title.Picture();
        // Asserted, as the lines below dereference it; a failure leaves only this lambda.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Bounds(), BRect(0, 0, 99, 15));
        // The mask drops the alpha byte, so just the colour is compared.
        EXPECT_EQ(pixel_at(picture, 0, 0) & 0xFFFFFF, 0x787878u);
        EXPECT_EQ(pixel_at(picture, 99, 14) & 0xFFFFFF, 0x787878u);
        for (int32 x = 0; x < 100; x++)
            ASSERT_EQ(pixel_at(picture, x, 15) & 0xFFFFFF, 0xB4B4B4u) << x;
        // White glyphs from x = 6, above the baseline at 10.
        int32 bright = 0;
        for (int32 y = 0; y < 15; y++) {
            for (int32 x = 0; x < 100; x++) {
                uint32 red = (pixel_at(picture, x, y) >> 16) & 0xFF;
                if (red > 200) {
                    bright++;
                    EXPECT_GE(x, 6);
                    EXPECT_LE(y, 11);
                }
            }
        }
        // Without this a title that drew no text would pass, since the checks in the loop would
        // not run.
        EXPECT_GT(bright, 10);
        EXPECT_EQ(title.ViewColor(), B_TRANSPARENT_COLOR);
    });
}

// Enter sends the text to the target and closes the window; Escape closes
// it with no reply.
TEST(StringEditWindow, EnterRepliesAndEscapeCancels)
{
    run_in_application([] {
        // On the heap, because a looper deletes itself when it quits.
        ReplyLooper* replies = new ReplyLooper;
        replies->Run();
        BMessage reply('Rply');
        StringEditWindow* editor =
            new StringEditWindow(BRect(100, 100, 299, 120), "Small Brush", &reply, replies);
        // Taken while the window exists. After Enter the window deletes itself and the editor
        // pointer must not be used again.
        BMessenger editorMessenger(editor);
        ASSERT_EQ(BTestInput::WaitForWindow(editor), B_OK);
        EXPECT_STREQ(editor->Title(), "String Editor");
        ASSERT_EQ(BTestInput::KeyDown(editor, "\n"), B_OK);
        ASSERT_TRUE(replies->WaitFor(1));
        EXPECT_EQ(replies->Strings()[0], "Small Brush");
        EXPECT_TRUE(wait_until_gone(editorMessenger));

        StringEditWindow* cancelled =
            new StringEditWindow(BRect(100, 100, 299, 120), "Large", &reply, replies);
        BMessenger cancelledMessenger(cancelled);
        ASSERT_EQ(BTestInput::WaitForWindow(cancelled), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(cancelled, "\x1b"), B_OK);
        EXPECT_TRUE(wait_until_gone(cancelledMessenger));
        // Still the one reply from the first editor.
        EXPECT_EQ(replies->Strings().size(), 1u);
        // Quit must be called with the looper locked, and it deletes the looper.
        replies->Lock();
        replies->Quit();
    });
}
