// The add-ons window over a folder tree of test add-ons, in a running
// application: the outline of folders and add-ons, its order, the handler's
// notifications during a background scan, type-ahead, collapsing, the About
// request, drops and the drag of an add-on out.

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <BoundedWait.h>
#include <Entry.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <RunInApplication.h>
#include <TestInput.h>

#include "FrameworkTest.h"
#include "QxAddOnHandler.h"
#include "QxAddOnInfo.h"
#include "QxAddOnsListItem.h"
#include "QxAddOnsListParentItem.h"
#include "QxAddOnsListView.h"
#include "QxAddOnsWindow.h"
#include "QxAlertHook.h"

namespace {

// A row as "title" for a folder, "name" for an add-on, indented two blanks a
// level.
std::string describe(BListItem* item)
{
    std::string text(2 * item->OutlineLevel(), ' ');
    if (auto* folder = dynamic_cast<QxAddOnsListParentItem*>(item))
        return text + "[" + folder->Title() + "]";
    if (auto* addOn = dynamic_cast<QxAddOnsListItem*>(item))
        return text + addOn->Name();
    return text + "?";
}

std::vector<std::string> outline(QxAddOnsListView* list, bool visibleOnly = false)
{
    std::vector<std::string> rows;
    int32 count = visibleOnly ? list->CountItems() : list->FullListCountItems();
    for (int32 i = 0; i < count; i++)
        rows.push_back(describe(visibleOnly ? list->ItemAt(i) : list->FullListItemAt(i)));
    return rows;
}

std::string selected_file(QxAddOnsListView* list)
{
    auto* item = dynamic_cast<QxAddOnsListItem*>(list->ItemAt(list->CurrentSelection()));
    return item != nullptr ? item->Info()->Filename() : std::string();
}

class AddOnsWindowTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        qx_set_alert_hook([](const std::string&, const std::string&,
                             const std::vector<std::string>&, qx_alert_kind) { return 0; });
        // Two numbered folders, one nested, and add-ons at the top level.
        Install("TestToolBeta", "AddOns/2_Clay/Lump");
        Install("TestToolAlpha", "AddOns/1_Rubber/Elastic");
        Install("TestToolTwoEntries", "AddOns/1_Rubber/04_Inner/Second");
        Install("TestToolNameless", "AddOns/Eon");
        Install("TestToolBeta", "AddOns/Above");
        ASSERT_EQ(get_ref_for_path(At("AddOns").c_str(), &m_folder), B_OK);
    }
    void TearDown() override
    {
        qx_set_alert_hook(nullptr);
        FrameworkTest::TearDown();
    }

    void Install(const char* addOn, const std::string& relative)
    {
        std::filesystem::create_directories(std::filesystem::path(At(relative)).parent_path());
        std::filesystem::copy_file(std::string(TEST_ADD_ONS_FOLDER) + "/" + addOn + ".so",
                                   At(relative));
    }

    // Opens the window on a handler that scanned already and waits for the
    // outline to be filled.
    QxAddOnsWindow* OpenOn(QxAddOnHandler* handler, size_t rows)
    {
        QxAddOnsWindow* window =
            new QxAddOnsWindow(handler, BRect(50, 50, 349, 449), nullptr, "Add-Ons", nullptr);
        EXPECT_TRUE(wait_until_locked(
            window, [&] { return (size_t)window->ListView()->FullListCountItems() == rows; }));
        return window;
    }

    static void Close(BWindow* window)
    {
        window->Lock();
        window->Quit();
    }

    entry_ref m_folder;
};

// The folders in the order of their numbers, shown without them; the
// add-ons directly in the folder ("Above", named Beta) after the folders.
// (The nameless file fails to load and is not listed.)
const std::vector<std::string> kOutline = {
    "[Rubber]", "  [Inner]", "    Second", "  Alpha", "[Clay]", "  Beta", "Beta",
};

} // namespace

TEST_F(AddOnsWindowTest, OutlineMirrorsTheFolders)
{
    run_in_application([&] {
        QxAddOnHandler handler(&m_folder, nullptr, 0, nullptr);
        QxAddOnsWindow* window = OpenOn(&handler, kOutline.size());
        window->Lock();
        EXPECT_EQ(outline(window->ListView()), kOutline);
        EXPECT_EQ(window->QxFlags(), (uint32)QX_ADD_ONS_WINDOW_KIND);
        EXPECT_STREQ(window->ListView()->Name(), "Plug-In List");
        EXPECT_NE(window->FindView("scrollview"), nullptr);
        EXPECT_NE(window->FindView("titlebar"), nullptr);
        EXPECT_EQ(window->ListView()->Frame().Width(), window->Bounds().Width() - 14);
        auto* rubber = dynamic_cast<QxAddOnsListParentItem*>(window->ListView()->FullListItemAt(0));
        ASSERT_NE(rubber, nullptr);
        EXPECT_EQ(std::string(rubber->Hierarchy()), At("AddOns/1_Rubber"));
        EXPECT_EQ(window->ListView()->FindParent("Rubber", nullptr), rubber);
        EXPECT_EQ(window->ListView()->FindParent("Inner", nullptr), nullptr);
        EXPECT_NE(window->ListView()->FindParent("Inner", rubber), nullptr);

        // Collapsing hides the folders' rows; expanding shows them again.
        window->PostMessage(QX_COLLAPSE_ALL);
        window->Unlock();
        ASSERT_TRUE(
            wait_until_locked(window, [&] { return window->ListView()->CountItems() == 3; }));
        window->Lock();
        EXPECT_EQ(outline(window->ListView(), true),
                  (std::vector<std::string>{"[Rubber]", "[Clay]", "Beta"}));
        window->PostMessage(QX_EXPAND_ALL);
        window->Unlock();
        ASSERT_TRUE(
            wait_until_locked(window, [&] { return window->ListView()->CountItems() == 7; }));

        window->Lock();
        window->ListView()->Clear();
        EXPECT_EQ(window->ListView()->FullListCountItems(), 0);
        window->Unlock();
        Close(window);
    });
}

TEST_F(AddOnsWindowTest, FollowsABackgroundScan)
{
    run_in_application([&] {
        QxAddOnsWindow* window =
            new QxAddOnsWindow(nullptr, BRect(50, 50, 349, 449), nullptr, "Add-Ons", nullptr);
        BMessenger target(window);
        std::unique_ptr<QxAddOnHandler> handler(
            new QxAddOnHandler(&m_folder, nullptr, QX_SCAN_IN_BACKGROUND, &target));
        ASSERT_TRUE(wait_until_locked(window, [&] {
            return handler->IsInitialized() && outline(window->ListView()) == kOutline;
        }));
        window->Lock();
        EXPECT_EQ(window->AddOnHandler(), handler.get());
        // A record that failed to load leaves its row, and its folder when it
        // was the last there.
        QxAddOnInfo* beta = nullptr;
        for (int32 i = 0; QxAddOnInfo* each = handler->AddOnAt(i); i++)
            if (strcmp(each->Filename(), "Lump") == 0)
                beta = each;
        ASSERT_NE(beta, nullptr);
        BMessage removed(QX_ADD_ON_REMOVED);
        removed.AddPointer("addoninfo", beta);
        window->PostMessage(&removed);
        window->Unlock();
        ASSERT_TRUE(wait_until_locked(window, [&] {
            return outline(window->ListView()) == std::vector<std::string>{"[Rubber]", "  [Inner]",
                                                                           "    Second", "  Alpha",
                                                                           "Beta"};
        })) << testing::PrintToString(outline(window->ListView()));
        Close(window);
    });
}

// Keys as the window gets them, with their times given, so that the second
// between them is not waited for.
TEST_F(AddOnsWindowTest, TypeAheadSelectsByFileName)
{
    run_in_application([&] {
        QxAddOnHandler handler(&m_folder, nullptr, 0, nullptr);
        QxAddOnsWindow* window = OpenOn(&handler, kOutline.size());
        auto key = [&](char c, bigtime_t when) {
            BMessage message(B_KEY_DOWN);
            message.AddInt32("raw_char", c);
            message.AddString("bytes", std::string(1, c).c_str());
            message.AddInt64("when", when);
            window->PostMessage(&message);
        };
        struct Case
        {
            const char* what;
            std::vector<std::pair<char, bigtime_t>> keys;
            const char* selected;
        };
        const Case cases[] = {
            {"typed quickly", {{'e', 1000000}, {'l', 1500000}}, "Elastic"},
            {"case folded", {{'S', 5000000}}, "Second"},
            {"a second apart", {{'e', 10000000}, {'l', 11500000}}, "Lump"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            window->Lock();
            window->ListView()->DeselectAll();
            window->Unlock();
            for (const auto& [character, when] : c.keys)
                key(character, when);
            EXPECT_TRUE(wait_until_locked(window, [&] {
                return selected_file(window->ListView()) == c.selected;
            })) << selected_file(window->ListView());
        }
        // A match inside a collapsed folder opens it.
        window->PostMessage(QX_COLLAPSE_ALL);
        key('s', 20000000);
        EXPECT_TRUE(wait_until_locked(
            window, [&] { return selected_file(window->ListView()) == "Second"; }));
        // '[' and ']' collapse and expand like the menu.
        key('[', 30000000);
        EXPECT_TRUE(
            wait_until_locked(window, [&] { return window->ListView()->CountItems() == 3; }));
        key(']', 30000001);
        EXPECT_TRUE(
            wait_until_locked(window, [&] { return window->ListView()->CountItems() == 7; }));
        Close(window);
    });
}

TEST_F(AddOnsWindowTest, AboutDragAndDrop)
{
    run_in_application([&] {
        QxAddOnHandler handler(&m_folder, nullptr, 0, nullptr);
        QxAddOnsWindow* window = OpenOn(&handler, kOutline.size());
        window->Lock();
        QxAddOnsListView* list = window->ListView();
        // Alpha, a row of the Rubber folder, index 3.
        auto* alpha = dynamic_cast<QxAddOnsListItem*>(list->ItemAt(3));
        ASSERT_NE(alpha, nullptr);
        EXPECT_STREQ(alpha->Name(), "Alpha");
        EXPECT_GE(alpha->Height(), 17);

        BMessage drag = list->MakeDragMessage(3);
        EXPECT_EQ(drag.what, (uint32)QX_ADD_ON_DRAGGED);
        void* pointer = nullptr;
        ASSERT_EQ(drag.FindPointer("source", &pointer), B_OK);
        EXPECT_EQ(pointer, list);
        EXPECT_EQ(drag.GetInt32("index", -1), 3);
        ASSERT_EQ(drag.FindPointer("item", &pointer), B_OK);
        EXPECT_EQ(pointer, alpha->Info());
        // Alpha has icons in its resources: the drag shows its large one.
        BBitmap* image = nullptr;
        BPoint offset;
        ASSERT_TRUE(list->GetDragBitmap(3, &image, &offset));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Bounds(), BRect(0, 0, 31, 31));
        delete image;
        // A folder row is not dragged.
        EXPECT_FALSE(list->GetDragBitmap(0, &image, &offset));
        EXPECT_EQ(image, nullptr);
        BRect alphaFrame = list->ConvertToScreen(list->ItemFrame(3));
        window->Unlock();

        // A double-click's invocation opens the About window.
        BMessage about(QX_ADD_ON_ABOUT);
        about.AddInt32("index", 3);
        window->PostMessage(&about);
        ASSERT_TRUE(
            wait_until_locked(window, [&] { return alpha->Info()->AboutWindow()->IsValid(); }));

        // Resources dropped on a row select it.
        BMessage resources(QX_RESOURCE_DROPPED);
        resources.AddData("Rsrc", 'Rsrc', "abc", 3);
        BPoint drop = window->ConvertFromScreen(alphaFrame.LeftTop() + BPoint(30, 4));
        ASSERT_EQ(BTestInput::DropMessage(window, drop, resources), B_OK);
        EXPECT_TRUE(wait_until_locked(window, [&] { return list->CurrentSelection() == 3; }));
        BMessenger(alpha->Info()->AboutWindow()->Target(nullptr)).SendMessage(B_QUIT_REQUESTED);
        Close(window);
    });
}

// A selected row is darkened by (50, 50, 50); the rows drawn after it keep
// the list's own colour.
TEST_F(AddOnsWindowTest, SelectedRowIsDarkened)
{
    run_in_application([&] {
        QxAddOnHandler handler(&m_folder, nullptr, 0, nullptr);
        QxAddOnsWindow* window = OpenOn(&handler, kOutline.size());
        window->Lock();
        QxAddOnsListView* list = window->ListView();
        list->Select(3);
        auto row_point = [&](int32 index) {
            BRect frame = list->ItemFrame(index);
            return window->ConvertFromScreen(
                list->ConvertToScreen(BPoint(frame.right - 20, (frame.top + frame.bottom) / 2)));
        };
        BPoint selected = row_point(3), after = row_point(5), folder = row_point(4);
        window->Unlock();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        for (const auto& [where, grey] :
             {std::pair{selected, 205}, std::pair{after, 255}, std::pair{folder, 255}}) {
            rgb_color colour;
            ASSERT_EQ(BTestInput::NativeColorAt(window, where, &colour), B_OK);
            EXPECT_EQ(colour.red, grey) << where.y;
            EXPECT_EQ(colour.green, grey);
            EXPECT_EQ(colour.blue, grey);
        }
        Close(window);
    });
}
