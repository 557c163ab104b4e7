// Pop-up menus driven by the pointer and the keys as a user would: a click
// opens a menu that stays open until a choice, a click outside or Escape;
// press, drag and release still chooses; the arrow keys and Enter choose.
// Plain items and items that draw themselves behave alike.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <RunInApplication.h>
#include <TestInput.h>

namespace {

// An item that draws its own content, as the icon and colour items do.
class DrawnItem : public BMenuItem
{
public:
    explicit DrawnItem(const char* label) : BMenuItem(label, nullptr) {}
    void DrawContent() override { BMenuItem::DrawContent(); }
};

const BPoint kMenuAt(100, 100);
// The press that opened the menu, over its first item.
const BPoint kPress(108, 106);

enum Step
{
    CLICK_MOVE_CLICK, // release of the opening click, then a click on "Two"
    PRESS_DRAG_RELEASE, // held from the opening press, released over "Three"
    KEYS,             // the click leaves "One" lit; down, down, Enter: "Three"
    ESCAPE,           // the opening click, then Escape
    CLICK_OUTSIDE,    // the opening click, then a click beside the menu
};

struct MenuCase
{
    Step step;
    bool drawnItems;
    const char* chosen; // null: closed without a choice
};

std::string key(char byte)
{
    return std::string(1, byte);
}

BPoint centre(const BRect& frame)
{
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

// The small moves of a hand during a click, and its release, near where the
// menu opened.
void opening_click_ends()
{
    for (int32 i = 1; i <= 8; i++)
        ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_MOVED, kPress + BPoint(i % 3, i % 2),
                                        B_PRIMARY_MOUSE_BUTTON),
                  B_OK);
    ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_UP, kPress + BPoint(2, 1), 0), B_OK);
}

TEST(PopUpMenuInput, StaysOpenAfterTheClickAndChoosesByPointerOrKeys)
{
    const MenuCase cases[] = {
        {CLICK_MOVE_CLICK, false, "Two"},   {CLICK_MOVE_CLICK, true, "Two"},
        {PRESS_DRAG_RELEASE, false, "Three"}, {PRESS_DRAG_RELEASE, true, "Three"},
        {KEYS, false, "Three"},             {KEYS, true, "Three"},
        {ESCAPE, false, nullptr},           {ESCAPE, true, nullptr},
        {CLICK_OUTSIDE, false, nullptr},    {CLICK_OUTSIDE, true, nullptr},
    };
    run_in_application([&] {
        for (const MenuCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "step " << c.step << " drawn " << c.drawnItems);
            BPopUpMenu menu("menu", false, false);
            for (const char* label : {"One", "Two", "Three"})
                menu.AddItem(c.drawnItems ? new DrawnItem(label) : new BMenuItem(label, nullptr));
            BTestInput::SetPointer(kPress, B_PRIMARY_MOUSE_BUTTON);
            std::atomic<BMenuItem*> chosen{nullptr};
            std::thread go([&] { chosen = menu.Go(kMenuAt, false, true); });
            std::vector<std::string> labels;
            ASSERT_TRUE(BTestInput::WaitForMenu(&labels));
            // Help texts wait while a menu is open.
            EXPECT_TRUE(BPopUpMenu::AnyOpen());
            std::vector<std::string> expected = {"One", "Two", "Three"};
            EXPECT_EQ(labels, expected);
            BRect two, three;
            ASSERT_EQ(BTestInput::MenuItemFrame("Two", &two), B_OK);
            ASSERT_EQ(BTestInput::MenuItemFrame("Three", &three), B_OK);
            switch (c.step) {
            case CLICK_MOVE_CLICK:
                opening_click_ends();
                // The click chose nothing: the menu waits.
                EXPECT_TRUE(BTestInput::IsMenuOpen());
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_MOVED, centre(two), 0), B_OK);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_DOWN, centre(two),
                                                B_PRIMARY_MOUSE_BUTTON),
                          B_OK);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_UP, centre(two), 0), B_OK);
                break;
            case PRESS_DRAG_RELEASE:
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_MOVED, centre(two),
                                                B_PRIMARY_MOUSE_BUTTON),
                          B_OK);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_MOVED, centre(three),
                                                B_PRIMARY_MOUSE_BUTTON),
                          B_OK);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_UP, centre(three), 0), B_OK);
                break;
            case KEYS:
                opening_click_ends();
                ASSERT_EQ(BTestInput::MenuKey(key(B_DOWN_ARROW).c_str()), B_OK);
                ASSERT_EQ(BTestInput::MenuKey(key(B_DOWN_ARROW).c_str()), B_OK);
                ASSERT_EQ(BTestInput::MenuKey(key(B_ENTER).c_str()), B_OK);
                break;
            case ESCAPE:
                opening_click_ends();
                EXPECT_TRUE(BTestInput::IsMenuOpen());
                ASSERT_EQ(BTestInput::MenuKey(key(B_ESCAPE).c_str()), B_OK);
                break;
            case CLICK_OUTSIDE:
                opening_click_ends();
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_DOWN, BPoint(20, 20),
                                                B_PRIMARY_MOUSE_BUTTON),
                          B_OK);
                break;
            }
            go.join();
            EXPECT_FALSE(BTestInput::IsMenuOpen());
            EXPECT_FALSE(BPopUpMenu::AnyOpen());
            BMenuItem* item = chosen.load();
            if (c.chosen == nullptr) {
                EXPECT_EQ(item, nullptr);
            } else {
                ASSERT_NE(item, nullptr);
                EXPECT_STREQ(item->Label(), c.chosen);
            }
        }
        BTestInput::SetPointer(BPoint(0, 0), 0);
    });
}

} // namespace
