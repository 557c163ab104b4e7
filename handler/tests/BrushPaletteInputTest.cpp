// The brush editor driven as a user would: drags on the graph and its
// handles in a running window, the mode, load and save menus answered
// through the test hook, the name typed into the value editor, and the
// window's resizing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <Application.h>
#include <BoundedWait.h>
#include <DecayFunction.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <QxPreferenceOwner.h>
#include <TestInput.h>
#include <Window.h>
#include <host/QxBitmapView.h>

#include "BrushTestSupport.h"
#include "HandlerMessages.h"
#include "HandlerTestSupport.h"
#include "brush/DDBrushPalette.h"
#include "document/StoredBrushes.h"

namespace {

// A palette of the editor window's size at (10, 10) in a 200 x 120 window:
// graph (13, 25)-(76, 85), 60 high; the profile is read under its lock.
struct Fixture
{
    explicit Fixture(int32 kind = DECAY_FUNCTION_FREEHAND) : owner(&ref), function(201)
    {
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        if (kind == DECAY_FUNCTION_LINEAR)
            function.SetToLinear();
        else if (kind == DECAY_FUNCTION_SINE)
            function.SetToSine();
        window = new BWindow(BRect(100, 100, 299, 219), "palette", B_TITLED_WINDOW, 0);
        view = new QxBitmapView(BRect(0, 0, 199, 119), "view", B_FOLLOW_ALL, B_WILL_DRAW);
        palette = new DDBrushPalette(BRect(10, 10, 144, 88), "brushpalette", &function, &owner,
                                     icons.Icons());
        palette->SetFunctionLock(&lock);
        view->AddDirectDrawer(palette);
        window->AddChild(view);
        window->Show();
        EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
    }
    ~Fixture()
    {
        window->Lock();
        window->Quit();
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }

    float Sample(int32 i)
    {
        BAutolock guard(lock);
        return function.Samples()[i];
    }
    bool WaitForSample(int32 i, float value)
    {
        return wait_until([&] { return Sample(i) == value; });
    }
    bool WaitForGestures(int32 count)
    {
        return wait_until([&] { return palette->GestureCount() >= count; });
    }

    TestIcons icons;
    entry_ref ref;
    QxPreferenceOwner owner;
    BLocker lock{"profile"};
    DecayFunction function;
    BWindow* window;
    QxBitmapView* view;
    DDBrushPalette* palette;
};

struct DrawCase
{
    uint32 modifiers;
    // The sample and value that show the second move was taken in.
    int32 waitSample;
    float waitValue;
    float sample15;
    float sample25;
};

// From (23, 85) (sample 10, value 0) to (43, 25) (sample 30, value 1), then
// back to (33, 25) (sample 20, value 1). Without Shift the second stroke
// starts where the first ended; with Shift both start at the press.
TEST(BrushPaletteInputTest, DrawingFollowsThePointerAndShiftKeepsTheAnchor)
{
    const DrawCase cases[] = {
        {0, 25, 1.0f, 0.25f, 1.0f},
        {B_SHIFT_KEY, 15, 0.5f, 0.5f, 0.75f},
    };
    run_in_application([&] {
        for (const DrawCase& c : cases) {
            Fixture f;
            const uint32 held = B_PRIMARY_MOUSE_BUTTON;
            ASSERT_EQ(BTestInput::MouseDown(f.window, BPoint(23, 85), held, c.modifiers), B_OK);
            ASSERT_TRUE(f.WaitForSample(10, 0.0f));
            ASSERT_EQ(BTestInput::MouseMoved(f.window, BPoint(43, 25), held, c.modifiers), B_OK);
            ASSERT_TRUE(f.WaitForSample(30, 1.0f));
            for (int32 i = 11; i <= 30; i++)
                EXPECT_FLOAT_EQ(f.Sample(i), (i - 10) / 20.0f) << i;
            ASSERT_EQ(BTestInput::MouseMoved(f.window, BPoint(33, 25), held, c.modifiers), B_OK);
            ASSERT_TRUE(f.WaitForSample(c.waitSample, c.waitValue));
            ASSERT_EQ(BTestInput::MouseUp(f.window, BPoint(33, 25), 0, c.modifiers), B_OK);
            ASSERT_TRUE(f.WaitForGestures(1));
            EXPECT_FLOAT_EQ(f.Sample(15), c.sample15) << c.modifiers;
            EXPECT_FLOAT_EQ(f.Sample(25), c.sample25) << c.modifiers;
            // The profile ends with zeros from the graph's right edge on.
            for (int32 i = 62; i < 201; i++)
                ASSERT_EQ(f.Sample(i), 0.0f) << i;
            BAutolock guard(f.lock);
            // The raised cosine's tail beyond sample 30 is still there.
            EXPECT_EQ(f.function.EffectiveLength(), 48);
        }
    });
}

// The pointer leaves the graph while drawing: every point is clamped into
// it, so the stroke ends on its edges.
TEST(BrushPaletteInputTest, DrawingCannotLeaveTheGraph)
{
    run_in_application([] {
        Fixture f;
        const uint32 held = B_PRIMARY_MOUSE_BUTTON;
        ASSERT_EQ(BTestInput::MouseDown(f.window, BPoint(23, 55), held), B_OK);
        ASSERT_TRUE(f.WaitForSample(10, 0.5f));
        // Far up and right: (76, 25), sample 63, value 1.
        ASSERT_EQ(BTestInput::MouseMoved(f.window, BPoint(190, 0), held), B_OK);
        ASSERT_TRUE(f.WaitForSample(40, 0.5f + 0.5f * 30 / 53));
        ASSERT_EQ(BTestInput::MouseUp(f.window, BPoint(190, 0)), B_OK);
        ASSERT_TRUE(f.WaitForGestures(1));
        EXPECT_FLOAT_EQ(f.Sample(61), 0.5f + 0.5f * 51 / 53);
        EXPECT_EQ(f.Sample(62), 0.0f);
        EXPECT_EQ(f.Sample(63), 0.0f);
    });
}

struct HandleCase
{
    int32 kind;
    BPoint press;
    BPoint to;
    BPoint top;
    BPoint bottom;
};

// Linear and sine profiles start with top (16, 1) at (29, 25) and bottom
// (48, 0) at (61, 85).
TEST(BrushPaletteInputTest, HandlesAreDragged)
{
    const HandleCase cases[] = {
        // The bottom handle left of the top one pulls it along; its value
        // stays 0 wherever the pointer is.
        {DECAY_FUNCTION_LINEAR, BPoint(61, 85), BPoint(23, 60), BPoint(10, 1), BPoint(10, 0)},
        // Within 3 pixels of the handle counts; x stops 2 short of the right.
        {DECAY_FUNCTION_SINE, BPoint(58, 82), BPoint(150, 30), BPoint(16, 1), BPoint(61, 0)},
        // The top handle takes the pointer's value.
        {DECAY_FUNCTION_LINEAR, BPoint(29, 25), BPoint(39, 55), BPoint(26, 0.5f), BPoint(48, 0)},
        // Past the bottom handle it pushes it along.
        {DECAY_FUNCTION_SINE, BPoint(31, 27), BPoint(73, 10), BPoint(60, 1), BPoint(60, 0)},
    };
    run_in_application([&] {
        for (const HandleCase& c : cases) {
            Fixture f(c.kind);
            const uint32 held = B_PRIMARY_MOUSE_BUTTON;
            ASSERT_EQ(BTestInput::MouseDown(f.window, c.press, held), B_OK);
            ASSERT_EQ(BTestInput::MouseMoved(f.window, c.to, held), B_OK);
            ASSERT_TRUE(wait_until([&] {
                BAutolock guard(f.lock);
                return f.function.Top() == c.top && f.function.Bottom() == c.bottom;
            })) << c.press.x;
            ASSERT_EQ(BTestInput::MouseUp(f.window, c.to), B_OK);
            ASSERT_TRUE(f.WaitForGestures(1));
            // The samples follow the handles.
            BAutolock guard(f.lock);
            DecayFunction expected(201);
            expected.SetTop(c.top);
            expected.SetBottom(c.bottom);
            if (c.kind == DECAY_FUNCTION_LINEAR)
                expected.SetToLinear();
            else
                expected.SetToSine();
            for (int32 i = 0; i < 201; i++)
                ASSERT_FLOAT_EQ(f.function.Samples()[i], expected.Samples()[i]) << i;
            EXPECT_EQ(f.function.Kind(), c.kind);
        }
    });
}

TEST(BrushPaletteInputTest, PressAwayFromTheHandlesChangesNothing)
{
    run_in_application([] {
        Fixture f(DECAY_FUNCTION_LINEAR);
        ASSERT_EQ(BTestInput::MouseDown(f.window, BPoint(45, 40)), B_OK);
        ASSERT_EQ(BTestInput::MouseMoved(f.window, BPoint(20, 80), B_PRIMARY_MOUSE_BUTTON), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(f.window, BPoint(20, 80)), B_OK);
        ASSERT_TRUE(f.WaitForGestures(1));
        BAutolock guard(f.lock);
        EXPECT_EQ(f.function.Top(), BPoint(16, 1));
        EXPECT_EQ(f.function.Bottom(), BPoint(48, 0));
        EXPECT_FLOAT_EQ(f.function.Samples()[32], 0.5f);
    });
}

struct ModeCase
{
    int32 answer; // index among the four, -1 closes the menu
    int32 kind;
    float sample32;
    bool changed;
};

// The four modes with their figures: top (16, 1), bottom (48, 0) give
// s[32] = 0.5 for the linear and the sine slope; the exponential one is a
// Gaussian of half-width 16 lowered by its value at the last sample.
TEST(BrushPaletteInputTest, ModeMenuSwitchesTheProfile)
{
    const float gauss = std::exp(-256.0f / 256.0f) - std::exp(-40000.0f / 256.0f);
    const ModeCase cases[] = {
        {1, DECAY_FUNCTION_LINEAR, 0.5f, true},
        {2, DECAY_FUNCTION_SINE, 0.5f, true},
        {3, DECAY_FUNCTION_EXPONENTIAL, gauss, true},
        // The mode already set changes nothing, not even the changed flag.
        {0, DECAY_FUNCTION_FREEHAND, 0.5f + 0.5f * std::cos(3.14159265f * 32 / 50), false},
        {-1, DECAY_FUNCTION_FREEHAND, 0.5f + 0.5f * std::cos(3.14159265f * 32 / 50), false},
    };
    run_in_application([&] {
        for (const ModeCase& c : cases) {
            Fixture f;
            std::vector<std::string> asked;
            BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
                asked = items;
                return c.answer;
            });
            // The window has composed the palette: nothing waits.
            ASSERT_FALSE(f.palette->IsChanged());
            ASSERT_EQ(BTestInput::MouseDown(f.window, BPoint(90, 30)), B_OK);
            ASSERT_EQ(BTestInput::MouseUp(f.window, BPoint(90, 30)), B_OK);
            ASSERT_TRUE(f.WaitForGestures(1));
            BTestInput::AnswerMenus(nullptr);
            std::vector<std::string> modes = {"Freehand", "Linear", "Sine", "Exponential"};
            EXPECT_EQ(asked, modes);
            BAutolock guard(f.lock);
            EXPECT_EQ(f.function.Kind(), c.kind) << c.answer;
            EXPECT_NEAR(f.function.Samples()[32], c.sample32, 1e-6f) << c.answer;
            if (!c.changed) {
                EXPECT_FALSE(f.palette->IsChanged()) << c.answer;
            }
        }
    });
}

TEST(BrushPaletteInputTest, MenusShowModesAndStoredBrushes)
{
    run_in_application([] {
        TestIcons icons;
        BPopUpMenu* modes = DDBrushPalette::MakeModeMenu(DECAY_FUNCTION_SINE, icons.Icons());
        EXPECT_STREQ(modes->Name(), "function");
        ASSERT_EQ(modes->CountItems(), 4);
        for (int32 i = 0; i < 4; i++)
            EXPECT_EQ(modes->ItemAt(i)->IsMarked(), i == 2) << i;
        delete modes;

        BPopUpMenu* none = DDBrushPalette::MakeBrushMenu("load", false, {});
        ASSERT_EQ(none->CountItems(), 1);
        EXPECT_STREQ(none->ItemAt(0)->Label(), "No Brushes Defined");
        EXPECT_FALSE(none->ItemAt(0)->IsEnabled());
        delete none;

        DecayFunction function(201);
        BMessage archive;
        function.Archive(&archive);
        std::vector<StoredBrush> brushes = {{"Soft", 0, archive}, {"Soft", 1, archive}};
        BPopUpMenu* save = DDBrushPalette::MakeBrushMenu("save", true, brushes);
        EXPECT_STREQ(save->Name(), "save");
        ASSERT_EQ(save->CountItems(), 4);
        EXPECT_STREQ(save->ItemAt(0)->Label(), "New Brush");
        EXPECT_EQ(save->ItemAt(0)->Message()->what, (uint32)TOVO_NEW_BRUSH);
        EXPECT_NE(dynamic_cast<BSeparatorItem*>(save->ItemAt(1)), nullptr);
        EXPECT_STREQ(save->ItemAt(2)->Label(), "Soft");
        EXPECT_STREQ(save->ItemAt(3)->Label(), "Soft");
        const char* name = nullptr;
        EXPECT_EQ(save->ItemAt(3)->Message()->FindString("name", &name), B_OK);
        EXPECT_STREQ(name, "Noname");
        delete save;
    });
}

// Presses the load or save icon and answers its menu with the item labelled
// label (the first one; with second, the second one of that label).
void pick_brush_item(Fixture& f, BPoint icon, const std::string& label, bool second,
                     std::vector<std::string>* asked, int32 gesture)
{
    BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
        *asked = items;
        int32 seen = 0;
        for (size_t i = 0; i < items.size(); i++)
            if (items[i] == label && seen++ == (second ? 1 : 0))
                return (int32)i;
        return (int32)-1;
    });
    ASSERT_EQ(BTestInput::MouseDown(f.window, icon), B_OK);
    ASSERT_EQ(BTestInput::MouseUp(f.window, icon), B_OK);
    ASSERT_TRUE(f.WaitForGestures(gesture));
    BTestInput::AnswerMenus(nullptr);
}

std::vector<std::string> stored_names(QxPreferenceOwner& owner)
{
    std::vector<std::string> names;
    owner.LockPreferences();
    for (const StoredBrush& brush : list_stored_brushes(owner.PreferencesToSave()))
        names.push_back(brush.name);
    owner.UnlockPreferences();
    return names;
}

// Save icon at (126, 70), load icon at (126, 38).
TEST(BrushPaletteInputTest, BrushesAreStoredAndRecalled)
{
    run_in_application([] {
        Fixture f(DECAY_FUNCTION_SINE);
        const BPoint save(126, 70), load(126, 38);
        std::vector<std::string> asked;

        // Nothing stored: the load menu offers nothing to pick.
        pick_brush_item(f, load, "Noname", false, &asked, 1);
        EXPECT_TRUE(asked.empty());

        {
            BAutolock guard(f.lock);
            f.function.SetName("Soft");
        }
        pick_brush_item(f, save, "New Brush", false, &asked, 2);
        std::vector<std::string> offered = {"New Brush"};
        EXPECT_EQ(asked, offered);
        // The same name again keeps both.
        {
            BAutolock guard(f.lock);
            f.function.SetBottom(BPoint(30, 0));
            f.function.UpdateFunction();
        }
        pick_brush_item(f, save, "New Brush", false, &asked, 3);
        std::vector<std::string> two = {"Soft", "Soft"};
        EXPECT_EQ(stored_names(f.owner), two);

        pick_brush_item(f, load, "Soft", false, &asked, 4);
        EXPECT_EQ(asked, two);
        {
            BAutolock guard(f.lock);
            EXPECT_EQ(f.function.Bottom(), BPoint(48, 0));
            EXPECT_FLOAT_EQ(f.function.Samples()[32], 0.5f);
        }
        pick_brush_item(f, load, "Soft", true, &asked, 5);
        {
            BAutolock guard(f.lock);
            EXPECT_EQ(f.function.Bottom(), BPoint(30, 0));
            // Saved over the second "Soft" under another name: the first
            // "Soft" stays.
            f.function.SetName("Hard");
            f.function.SetToLinear();
        }
        BTestInput::AnswerAlerts([](const std::string&, const std::string&,
                                    const std::vector<std::string>&) { return (int32)1; });
        pick_brush_item(f, save, "Soft", true, &asked, 6);
        BTestInput::AnswerAlerts(nullptr);
        std::vector<std::string> saveMenu = {"New Brush", "Soft", "Soft"};
        EXPECT_EQ(asked, saveMenu);
        std::vector<std::string> after = {"Soft", "Hard"};
        EXPECT_EQ(stored_names(f.owner), after);
        pick_brush_item(f, load, "Hard", false, &asked, 7);
        BAutolock guard(f.lock);
        EXPECT_EQ(f.function.Kind(), DECAY_FUNCTION_LINEAR);
        EXPECT_STREQ(f.function.Name(), "Hard");
    });
}

struct ReplaceCase
{
    int32 answer; // 0 Cancel, 1 Replace, -1 Escape
    std::vector<std::string> stored;
    float storedSample32; // the first brush's s[32] after the question
};

// Saving over a stored brush asks first; only Replace writes over it.
TEST(BrushPaletteInputTest, SavingOverAStoredBrushAsksFirst)
{
    const ReplaceCase cases[] = {
        {0, {"Small Brush"}, 0.5f},
        {-1, {"Small Brush"}, 0.5f},
        {1, {"Sharp"}, 0.0f},
    };
    run_in_application([&] {
        for (const ReplaceCase& c : cases) {
            Fixture f(DECAY_FUNCTION_SINE);
            const BPoint save(126, 70);
            std::vector<std::string> asked;
            {
                BAutolock guard(f.lock);
                f.function.SetName("Small Brush");
            }
            pick_brush_item(f, save, "New Brush", false, &asked, 1);
            {
                BAutolock guard(f.lock);
                f.function.SetName("Sharp");
                f.function.SetBottom(BPoint(20, 0));
                f.function.SetTop(BPoint(10, 1));
                f.function.UpdateFunction();
            }
            std::vector<std::string> question;
            BTestInput::AnswerAlerts([&](const std::string&, const std::string& text,
                                         const std::vector<std::string>& buttons) {
                question = buttons;
                question.insert(question.begin(), text);
                return c.answer;
            });
            pick_brush_item(f, save, "Small Brush", false, &asked, 2);
            BTestInput::AnswerAlerts(nullptr);
            std::vector<std::string> expected = {"Replace \"Small Brush\"?", "Cancel", "Replace"};
            EXPECT_EQ(question, expected) << c.answer;
            EXPECT_EQ(stored_names(f.owner), c.stored) << c.answer;
            f.owner.LockPreferences();
            std::vector<StoredBrush> brushes = list_stored_brushes(f.owner.PreferencesToSave());
            f.owner.UnlockPreferences();
            ASSERT_EQ(brushes.size(), 1u);
            DecayFunction stored(201);
            stored.UnArchive(&brushes[0].archive);
            EXPECT_NEAR(stored.Samples()[32], c.storedSample32, 1e-6f) << c.answer;
        }
    });
}

struct MenuDriveCase
{
    BPoint icon;
    bool keys;              // down-arrow steps and Enter instead of a click
    int32 downs;            // steps with the keys
    const char* item;       // the item clicked
    int32 kind;             // the profile kind afterwards
    const char* name;       // the brush name afterwards
};

// The brush editor's menus stay open after the click that opened them,
// and take a choice by a click on an item or by the keys. The pointer rests
// on the menu's first item after the opening click.
TEST(BrushPaletteInputTest, MenusAreDrivenByClickMoveClickAndByKeys)
{
    const BPoint mode(90, 30), load(126, 38), save(126, 70);
    const MenuDriveCase cases[] = {
        {mode, false, 0, "Exponential", DECAY_FUNCTION_EXPONENTIAL, "Stored"},
        {mode, true, 2, nullptr, DECAY_FUNCTION_SINE, "Stored"},
        {load, false, 0, "Stored", DECAY_FUNCTION_LINEAR, "Stored"},
        {load, true, 0, nullptr, DECAY_FUNCTION_LINEAR, "Stored"},
        // "New Brush": the current profile stored a second time.
        {save, true, 0, nullptr, DECAY_FUNCTION_FREEHAND, "Stored"},
    };
    run_in_application([&] {
        for (const MenuDriveCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.icon.y << " keys " << c.keys);
            Fixture f;
            // One linear brush "Stored" to load.
            {
                BAutolock guard(f.lock);
                f.function.SetName("Stored");
                f.function.SetToLinear();
                BMessage archive;
                f.function.Archive(&archive);
                BMessage brushes;
                brushes.AddMessage("Stored", &archive);
                f.owner.LockPreferences();
                f.owner.PreferencesToSave()->AddMessage("Brushes", &brushes);
                f.owner.UnlockPreferences();
                f.function.SetToFreehand();
            }
            ASSERT_EQ(BTestInput::MouseDown(f.window, c.icon), B_OK);
            ASSERT_TRUE(BTestInput::WaitForMenu());
            BPoint pressed = f.window->ConvertToScreen(c.icon);
            for (int32 i = 1; i <= 8; i++)
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_MOVED, pressed + BPoint(i % 2, 0),
                                                B_PRIMARY_MOUSE_BUTTON),
                          B_OK);
            ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_UP, pressed, 0), B_OK);
            ASSERT_EQ(BTestInput::MouseUp(f.window, c.icon), B_OK);
            EXPECT_TRUE(BTestInput::IsMenuOpen());
            if (c.keys) {
                for (int32 i = 0; i < c.downs; i++)
                    ASSERT_EQ(BTestInput::MenuKey(std::string(1, char(B_DOWN_ARROW)).c_str()),
                              B_OK);
                ASSERT_EQ(BTestInput::MenuKey(std::string(1, char(B_ENTER)).c_str()), B_OK);
            } else {
                BRect frame;
                ASSERT_EQ(BTestInput::MenuItemFrame(c.item, &frame), B_OK);
                BPoint at((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_MOVED, at, 0), B_OK);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_DOWN, at, B_PRIMARY_MOUSE_BUTTON), B_OK);
                ASSERT_EQ(BTestInput::MenuMouse(B_MOUSE_UP, at, 0), B_OK);
            }
            ASSERT_TRUE(f.WaitForGestures(1));
            EXPECT_FALSE(BTestInput::IsMenuOpen());
            BAutolock guard(f.lock);
            EXPECT_EQ(f.function.Kind(), c.kind);
            EXPECT_STREQ(f.function.Name(), c.name);
            if (c.icon == save) {
                EXPECT_EQ(stored_names(f.owner), std::vector<std::string>({"Stored", "Stored"}));
            }
        }
    });
}

BWindow* find_window(const char* title)
{
    BWindow* found = nullptr;
    wait_until([&] {
        for (int32 i = 0; be_app->WindowAt(i) != nullptr; i++) {
            BWindow* window = be_app->WindowAt(i);
            if (window->Title() != nullptr && std::string(window->Title()) == title) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

TEST(BrushPaletteInputTest, NameBarRenamesTheBrush)
{
    run_in_application([] {
        Fixture f;
        ASSERT_EQ(BTestInput::MouseDown(f.window, BPoint(60, 15)), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(f.window, BPoint(60, 15)), B_OK);
        BWindow* editor = find_window("Value Editor");
        ASSERT_NE(editor, nullptr);
        // The editor shows the name, selected: typing replaces it.
        ASSERT_EQ(BTestInput::TypeText(editor, "Feather"), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(editor, "\n"), B_OK);
        ASSERT_TRUE(f.WaitForGestures(1));
        BAutolock guard(f.lock);
        EXPECT_STREQ(f.function.Name(), "Feather");
    });
}

// The palette and the clay border around it keep their distance from the
// window's right edge.
TEST(BrushPaletteInputTest, ResizingKeepsTheDistanceToTheRightEdge)
{
    run_in_application([] {
        Fixture f;
        f.window->Lock();
        QxDirectDrawer* border = new QxDirectDrawer(BRect(0, 0, 150, 100), "clayborder", 0);
        f.view->AddDirectDrawer(border, 0);
        f.window->Unlock();
        f.window->Lock();
        f.window->ResizeBy(40, 10);
        f.window->Unlock();
        ASSERT_TRUE(wait_until([&] {
            f.window->Lock();
            bool moved = f.palette->Frame().left == 50;
            f.window->Unlock();
            return moved;
        }));
        f.window->Lock();
        EXPECT_EQ(f.palette->Frame(), BRect(50, 10, 184, 88));
        EXPECT_EQ(border->Frame(), BRect(40, 0, 190, 100));
        EXPECT_EQ(f.palette->GetRegions().graph, BRect(53, 25, 116, 85));
        f.window->Unlock();
    });
}

} // namespace
