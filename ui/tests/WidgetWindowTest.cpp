// Widgets in running windows: a push button pressed and released through the
// host view's threads, the colour control's menus, value editor and drags,
// and a text field's Return, line cutting and modification messages.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <Application.h>
#include <BoundedWait.h>
#include <InterfaceDefs.h>
#include <LooperQueries.h>
#include <Message.h>
#include <OS.h>
#include <RunInApplication.h>
#include <Signal.h>
#include <TestInput.h>
#include <Window.h>

#include "color/QxDDColorControl.h"
#include "host/QxBitmapView.h"
#include "widgets/QxDDButton.h"
#include "widgets/QxDDSplitterBar.h"
#include "widgets/QxDDTextView.h"
#include "widgets/QxDDValueSlider.h"

namespace {

// Records the messages the widgets send to it.
class HostWindow : public BWindow
{
public:
    HostWindow() : BWindow(BRect(100, 100, 459, 359), "host", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what < 'AAAA') {
            BWindow::MessageReceived(message);
            return;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back(message->what);
        }
        arrived.Raise();
    }
    std::vector<uint32> Received()
    {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }

    std::mutex lock;
    std::vector<uint32> received;
    Signal arrived;
};

struct Host
{
    HostWindow* window;
    QxBitmapView* view;
};

Host open_host(const std::function<void(QxBitmapView*)>& populate)
{
    HostWindow* window = new HostWindow;
    QxBitmapView* view = new QxBitmapView(window->Bounds(), "view", B_FOLLOW_ALL, B_WILL_DRAW);
    populate(view);
    window->AddChild(view);
    window->Show();
    EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
    return {window, view};
}

void close_host(Host host)
{
    host.window->Lock();
    host.window->Quit();
}

// The first window with that title, once there is one; null after the
// bound.
BWindow* wait_for_window(const char* title)
{
    BWindow* found = nullptr;
    wait_until([&] { return (found = find_window(title)) != nullptr; });
    return found;
}

TEST(WidgetWindowTest, PushButtonThroughTheHostView)
{
    run_in_application([] {
        QxDDButton* button = nullptr;
        Host host = open_host([&](QxBitmapView* view) {
            button = new QxDDButton(BRect(10, 10, 69, 29), "push");
            BMessage message('Push');
            button->AddState("Push", QXCOLOR_BLACK, nullptr, BPoint(0, 0), &message,
                             QXCOLOR_LIGHTGREY, 2, 1.2f, 0.6f, nullptr, BPoint(0, 0), false);
            button->AddState("Push", QXCOLOR_WHITE, nullptr, BPoint(0, 0), &message,
                             QxColor{150, 150, 150, 255}, 2, 0.6f, 1.2f, nullptr, BPoint(0, 0),
                             false);
            view->AddDirectDrawer(button);
        });
        ASSERT_EQ(BTestInput::MouseDown(host.window, BPoint(30, 20)), B_OK);
        ASSERT_TRUE(wait_until_locked(host.window, [&] { return button->State() == 1; }));
        EXPECT_TRUE(host.window->Received().empty());
        // Released outside: the message still goes, to the window.
        ASSERT_EQ(BTestInput::MouseUp(host.window, BPoint(200, 200)), B_OK);
        ASSERT_TRUE(host.window->arrived.WaitFor(1));
        EXPECT_EQ(host.window->Received(), std::vector<uint32>{'Push'});
        host.window->Lock();
        EXPECT_EQ(button->State(), 0);
        host.window->Unlock();
        close_host(host);
    });
}

struct ColorHost
{
    Host host;
    QxDDColorControl* control;
};

ColorHost open_color_control(int32 allowed, int32 space = QX_COLOR_SPACE_RGB)
{
    ColorHost result;
    result.host = open_host([&](QxBitmapView* view) {
        result.control = new QxDDColorControl(BRect(20, 20, 316, 220), "color", "Colour:", space,
                                              allowed, true, QxColor{100, 50, 200, 255}, 2, 12);
        view->AddDirectDrawer(result.control);
    });
    // The first draw lays the control out. The window is active before any
    // press, as after a user's click, so that the editor a press opens is
    // not deactivated by it.
    EXPECT_TRUE(wait_until_locked(result.host.window, [&] {
        return !result.control->NeedsLayout() && result.host.window->IsActive();
    }));
    return result;
}

// Presses the control from a thread of the test, as the host's press thread
// would, and waits for the press to end.
void press(QxDDColorControl* control, BPoint where, int32 clicks = 1)
{
    std::thread thread([&] { control->MouseDown(where, 0, clicks, 0); });
    thread.join();
}

TEST(WidgetWindowTest, NamedColourMenuSetsTheWorkingColour)
{
    run_in_application([] {
        ColorHost setup = open_color_control(3);
        std::vector<std::string> offered;
        BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
            offered = items;
            for (size_t i = 0; i < items.size(); i++)
                if (items[i] == "Red")
                    return (int32)i;
            return (int32)-1;
        });
        BRect names = setup.control->NamesButton();
        press(setup.control, BPoint(names.left + 6, names.top + 1));
        EXPECT_EQ(offered.size(), 191u);
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(offered.front(), "Antique White");
        setup.host.window->Lock();
        QxColor working = setup.control->TempColor();
        EXPECT_EQ(working.red, 255);
        EXPECT_EQ(working.green, 0);
        EXPECT_EQ(working.blue, 0);
        EXPECT_EQ(working.alpha, 255);
        setup.host.window->Unlock();

        // Closed without a choice: nothing changes.
        BTestInput::AnswerMenus([](const std::vector<std::string>&) { return (int32)-1; });
        press(setup.control, BPoint(names.left + 6, names.top + 1));
        setup.host.window->Lock();
        EXPECT_EQ(setup.control->TempColor().red, 255);
        setup.host.window->Unlock();
        BTestInput::AnswerMenus(nullptr);
        close_host(setup.host);
    });
}

TEST(WidgetWindowTest, ModelMenuOffersTheAllowedModels)
{
    run_in_application([] {
        ColorHost setup = open_color_control(3);
        std::vector<std::string> offered;
        BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
            offered = items;
            return (int32)1;
        });
        BRect space = setup.control->SpaceButton();
        press(setup.control, BPoint(space.left + 6, space.top + 1));
        EXPECT_EQ(offered, (std::vector<std::string>{"RGB", "HSV"}));
        // The next draw lays the rows of the new model out.
        ASSERT_TRUE(wait_until_locked(setup.host.window, [&] {
            return setup.control->ColorSpace() == QX_COLOR_SPACE_HSV &&
                   !setup.control->NeedsLayout();
        }));
        setup.host.window->Lock();
        EXPECT_TRUE(setup.control->Row(QX_HUE_CHANNEL).IsValid());
        EXPECT_FALSE(setup.control->Row(QX_RED_CHANNEL).IsValid());
        setup.host.window->Unlock();
        BTestInput::AnswerMenus(nullptr);
        close_host(setup.host);
    });
}

struct TypedCase
{
    const char* text;
    uint8 value;
};

// A double click on a thumb opens the value editor; what is typed there is
// the channel's new value, clamped to 0-255 (no number reads as 0).
TEST(WidgetWindowTest, ValueEditorSetsTheChannel)
{
    const TypedCase cases[] = {{"300", 255}, {"-5", 0}, {"abc", 0}, {"42", 42}};
    run_in_application([&] {
        ColorHost setup = open_color_control(0);
        for (const TypedCase& c : cases) {
            // The thumb is where the last draw put it: wait for the draw of
            // the value typed before.
            BRect thumb;
            ASSERT_TRUE(wait_until_locked(setup.host.window, [&] {
                thumb = setup.control->Thumb(QX_GREEN_CHANNEL);
                return thumb == color_control_thumb(setup.control->Row(QX_GREEN_CHANNEL),
                                                    setup.control->TempColor().green);
            }));
            ASSERT_TRUE(thumb.IsValid());
            std::thread presser(
                [&] { setup.control->MouseDown(BPoint(thumb.left + 5, thumb.top + 2), 0, 2, 0); });
            BWindow* editor = wait_for_window("Value Editor");
            ASSERT_NE(editor, nullptr);
            ASSERT_EQ(BTestInput::TypeText(editor, c.text), B_OK);
            ASSERT_EQ(BTestInput::KeyDown(editor, std::string(1, char(B_ENTER)).c_str()), B_OK);
            presser.join();
            setup.host.window->Lock();
            EXPECT_EQ(setup.control->TempColor().green, c.value) << c.text;
            EXPECT_EQ(setup.control->TempColor().red, 100) << "no coupling";
            setup.host.window->Unlock();
            // Let the editor's window finish before the next one opens.
            ASSERT_TRUE(wait_until_locked(setup.host.window, [] {
                for (int32 i = 0; i < be_app->CountWindows(); i++)
                    if (strcmp(be_app->WindowAt(i)->Title(), "Value Editor") == 0)
                        return false;
                return true;
            }));
        }
        close_host(setup.host);
    });
}

// A press on the groove takes the value at once and the drag follows the
// pointer, with the coupling of the keys held during the drag.
TEST(WidgetWindowTest, DragFollowsThePointerWithTheKeysHeld)
{
    run_in_application([] {
        ColorHost setup = open_color_control(0);
        HostWindow* window = setup.host.window;
        window->Lock();
        BRect row = setup.control->Row(QX_RED_CHANNEL);
        window->Unlock();
        ASSERT_FLOAT_EQ(row.Width(), 279);
        float y = (row.top + row.bottom) / 2;
        // Red 200 at L + 212 (trunc(201 x 255 / 256)), 255 at the far end.
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(row.left + 40, y)), B_OK);
        ASSERT_TRUE(
            wait_until_locked(window, [&] { return setup.control->TempColor().red == 28; }));
        ASSERT_EQ(BTestInput::MouseMoved(window, BPoint(row.left + 212, y), B_PRIMARY_MOUSE_BUTTON,
                                         B_CONTROL_KEY),
                  B_OK);
        // The ratios are those at the press: green 50 / 100, blue 200 / 100.
        ASSERT_TRUE(wait_until_locked(window, [&] {
            QxColor c = setup.control->TempColor();
            return c.red == 200 && c.green == 100 && c.blue == 255;
        }));
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(row.left + 212, y)), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        close_host(setup.host);
    });
}

// The value slider and the splitter bar follow the pointer while the button
// is held: every movement of the drag reaches the drawer.
TEST(WidgetWindowTest, SliderAndSplitterFollowTheDrag)
{
    struct Drag
    {
        const char* what;
        std::function<QxDirectDrawer*()> make;
        std::function<float(QxDirectDrawer*)> read;
        // The press, then each movement with the reading it must give.
        BPoint press;
        std::vector<std::pair<BPoint, float>> moves;
    };
    // The slider's track starts at x 20; 0 to 100 over its width, so the
    // readings are the slider's own values for those columns.
    auto slider = [] {
        return new QxDDValueSlider(BRect(20, 20, 219, 39), "slider", nullptr, QXCOLOR_LIGHTGREY,
                                   QXCOLOR_WHITE, QXCOLOR_LIGHTGREY, QXCOLOR_BLACK, QXCOLOR_BLACK);
    };
    auto value = [](QxDirectDrawer* d) { return static_cast<QxDDValueSlider*>(d)->FloatValue(); };
    auto valueAt = [&](float x) {
        QxDDValueSlider* s = slider();
        float v = s->ValueAt(x);
        delete s;
        return v;
    };
    const Drag drags[] = {
        {"slider",
         slider,
         value,
         BPoint(40, 30),
         {{BPoint(120, 30), valueAt(120)}, {BPoint(70, 34), valueAt(70)}}},
        // Pressed one pixel right of its left edge, the bar keeps that grab
        // and moves sideways only.
        {"splitter",
         [] { return new QxDDSplitterBar(BRect(250, 60, 253, 240), "split"); },
         [](QxDirectDrawer* d) { return d->Frame().left; },
         BPoint(251, 100),
         {{BPoint(301, 130), 300}, {BPoint(281, 90), 280}}},
    };
    run_in_application([&] {
        for (const Drag& drag : drags) {
            QxDirectDrawer* drawer = nullptr;
            Host host = open_host([&](QxBitmapView* view) {
                drawer = drag.make();
                view->AddDirectDrawer(drawer);
            });
            ASSERT_EQ(BTestInput::MouseDown(host.window, drag.press), B_OK);
            for (const auto& move : drag.moves) {
                // Plain names, not a structured binding: clang 14 (the
                // sanitizer builds) cannot capture one in a lambda.
                const BPoint where = move.first;
                const float reading = move.second;
                ASSERT_EQ(BTestInput::MouseMoved(host.window, where, B_PRIMARY_MOUSE_BUTTON), B_OK);
                EXPECT_TRUE(
                    wait_until_locked(host.window, [&] { return drag.read(drawer) == reading; }))
                    << drag.what << " at " << where.x << ", " << where.y;
            }
            ASSERT_EQ(BTestInput::MouseUp(host.window, drag.moves.back().first), B_OK);
            ASSERT_EQ(BTestInput::WaitForWindow(host.window), B_OK);
            BTestInput::SetPointer(BPoint(0, 0), 0, 0);
            close_host(host);
        }
    });
}

TEST(WidgetWindowTest, TextFieldCutsLinesAndSends)
{
    run_in_application([] {
        QxDDTextView* field = nullptr;
        Host host = open_host([&](QxBitmapView* view) {
            field = new QxDDTextView(BRect(20, 20, 200, 39), "imagewidth", "Image Width:", 80, 0,
                                     new BMessage('Wdth'), "200", new BMessage('Modi'));
            view->AddDirectDrawer(field);
        });
        host.window->Lock();
        QxDD_btextview* text = field->TextView();
        ASSERT_NE(text->Window(), nullptr);
        EXPECT_STREQ(text->Text(), "200");
        EXPECT_EQ(text->Frame(), field->TextFrame());
        text->Delete(0, text->TextLength());
        text->Insert("12\r\n34");
        EXPECT_STREQ(text->Text(), "12");
        text->MakeFocus(true);
        host.window->Unlock();

        ASSERT_EQ(BTestInput::KeyDown(host.window, std::string(1, char(B_ENTER)).c_str()), B_OK);
        ASSERT_TRUE(host.window->arrived.WaitFor(3));
        std::vector<uint32> received = host.window->Received();
        // The deletion and the insertion, then Return.
        ASSERT_EQ(received.size(), 3u);
        EXPECT_EQ(received.back(), (uint32)'Wdth');
        for (size_t i = 0; i + 1 < received.size(); i++)
            EXPECT_EQ(received[i], (uint32)'Modi');
        host.window->Lock();
        int32 start = -1, end = -1;
        text->GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2);
        EXPECT_STREQ(text->Text(), "12");
        host.window->Unlock();
        close_host(host);
    });
}

} // namespace
