// Random input at a running editor window: presses, drags with modifiers,
// wheel turns, keys and menu choices, from a seed. The window must stay
// alive and answering, and the process's memory within a bound.
//
// TOVO_MONKEY_SEED and TOVO_MONKEY_ACTIONS choose another run by hand, for
// example TOVO_MONKEY_ACTIONS=10000 for a long one.
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <QxApplication.h>
#include <TestInput.h>
#include <Window.h>

#include "EditorTestSupport.h"
#include "window/TovoEditorWindow.h"

namespace {

using MonkeyTest = EditorApplicationTest;

uint64 environment_number(const char* name, uint64 fallback)
{
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// The process's resident memory in bytes.
int64 resident_bytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return 0;
}

// Menu items the monkey leaves alone: they end the run or open windows of
// their own that a user would close again.
bool is_left_alone(const std::string& item)
{
    for (const char* word : {"Quit", "Close", "New", "About", "Preferences", "Add-ons", "Open"}) {
        if (item.find(word) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST_F(MonkeyTest, RandomInputLeavesTheEditorAliveWithinAMemoryBound)
{
    const uint64 seed = environment_number("TOVO_MONKEY_SEED", 13);
    const uint64 actions = environment_number("TOVO_MONKEY_ACTIONS", 300);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " (TOVO_MONKEY_SEED), " << actions
                                      << " actions");
    std::mt19937_64 random(seed);
    std::mutex menuLock;
    std::mt19937_64 menuRandom(seed + 1);
    int32 menusChosen = 0;
    BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
        std::lock_guard<std::mutex> guard(menuLock);
        std::vector<int32> allowed;
        for (size_t index = 0; index < items.size(); index++) {
            if (!is_left_alone(items[index]))
                allowed.push_back(int32(index));
        }
        // Now and then the menu is closed without a choice.
        if (allowed.empty() || menuRandom() % 4 == 0)
            return int32(-1);
        menusChosen++;
        return allowed[menuRandom() % allowed.size()];
    });

    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        const int64 startBytes = resident_bytes();
        BRect bounds;
        ASSERT_TRUE(window->Lock());
        bounds = window->Bounds();
        window->Unlock();

        auto point = [&] {
            return BPoint(float(random() % (uint64(bounds.Width()) + 1)),
                          float(random() % (uint64(bounds.Height()) + 1)));
        };
        const uint32 modifierChoices[] = {0, 0, 0, B_SHIFT_KEY, B_CONTROL_KEY, B_OPTION_KEY,
                                          B_SHIFT_KEY | B_CONTROL_KEY};
        auto modifiers = [&] { return modifierChoices[random() % std::size(modifierChoices)]; };
        // Keys that a user presses at the editor; Ctrl with Q or W would
        // end the run.
        const char* keys[] = {"z", "y", "Z", "[", "]", "a", " ", "s", "e",
                              "\x1c", "\x1d", "\x1e", "\x1f", "\x1b", "\n", "\t", "\x08"};

        for (uint64 action = 0; action < actions; action++) {
            SCOPED_TRACE(::testing::Message() << "action " << action);
            const uint64 kind = random() % 10;
            if (getenv("TOVO_MONKEY_VERBOSE") != nullptr)
                fprintf(stderr, "monkey: action %llu kind %llu\n", (unsigned long long)action,
                        (unsigned long long)kind);
            switch (kind) {
            case 0:
            case 1: { // a click
                BPoint where = point();
                uint32 keysHeld = modifiers();
                BTestInput::MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, keysHeld);
                BTestInput::MouseUp(window, where, 0, keysHeld);
                break;
            }
            case 2:
            case 3:
            case 4: { // a drag, with modifiers held
                BPoint where = point();
                uint32 keysHeld = modifiers();
                uint32 buttons = random() % 5 == 0 ? uint32(B_SECONDARY_MOUSE_BUTTON)
                                                   : uint32(B_PRIMARY_MOUSE_BUTTON);
                BTestInput::MouseDown(window, where, buttons, keysHeld);
                const int steps = 2 + int(random() % 12);
                for (int step = 0; step < steps; step++) {
                    where += BPoint(float(int(random() % 41) - 20), float(int(random() % 41) - 20));
                    BTestInput::MouseMoved(window, where, buttons, keysHeld);
                }
                BTestInput::MouseUp(window, where, 0, keysHeld);
                break;
            }
            case 5: // a wheel turn, Ctrl zooming
                BTestInput::Wheel(window, point(), 0, float(int(random() % 7) - 3), modifiers());
                break;
            case 6:
            case 7: { // a key
                const char* key = keys[random() % std::size(keys)];
                uint32 keysHeld = random() % 3 == 0 ? uint32(B_CONTROL_KEY) : 0;
                BTestInput::KeyDown(window, key, keysHeld);
                break;
            }
            default: { // a menu button: the top row of the window
                BPoint where(float(random() % (uint64(bounds.Width()) + 1)),
                             float(random() % 16));
                BTestInput::MouseDown(window, where);
                BTestInput::MouseUp(window, where);
                break;
            }
            }
            // Alive and answering: everything sent so far is handled.
            ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
            SyncProcessing(window);
        }
        ASSERT_NE(find_window("Untitled-1"), nullptr);
        const int64 grown = resident_bytes() - startBytes;
        // The history keeps at most 256 MB of steps; a sanitizer's
        // allocator keeps freed blocks a while on top of that.
        EXPECT_LT(grown, int64(768) << 20) << "resident memory grew by " << (grown >> 20) << " MB";
        printf("monkey: seed %llu, %llu actions, %d menu choices, memory %+lld MB\n",
               (unsigned long long)seed, (unsigned long long)actions, menusChosen,
               (long long)(grown >> 20));
    });
}
