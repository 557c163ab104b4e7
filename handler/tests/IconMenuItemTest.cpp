#include <gtest/gtest.h>

#include <cstring>

#include <Bitmap.h>
#include <Menu.h>

#include "BrushTestSupport.h"
#include "HandlerTestSupport.h"
#include "buttons/IconMenuItem.h"

// The icon widens the item by its width and the gap after it and makes it
// at least its height + 2 high; the item draws its own copy of the icon.
TEST(IconMenuItemTest, SizeAndOwnCopyOfTheIcon)
{
    run_in_application([] {
        BBitmap* icon = new BBitmap(BRect(0, 0, 15, 15), B_RGB32);
        std::memset(icon->Bits(), 0x7F, icon->BitsLength());
        BMenu menu("function");
        IconMenuItem* item = new IconMenuItem("Exponential", nullptr, icon);
        BMenuItem* plain = new BMenuItem("Exponential", nullptr);
        menu.AddItem(item);
        menu.AddItem(plain);
        delete icon;
        ASSERT_NE(item->Icon(), nullptr);
        EXPECT_EQ(pixel_at(const_cast<BBitmap*>(item->Icon()), 15, 15), 0x7F7F7F7Fu);

        float width = 0, height = 0, plainWidth = 0, plainHeight = 0;
        item->ContentSize(&width, &height);
        plain->ContentSize(&plainWidth, &plainHeight);
        EXPECT_GT(plainWidth, 0);
        // The icon and the gap of 8 before the label.
        EXPECT_FLOAT_EQ(width, plainWidth + 16 + 8);
        EXPECT_FLOAT_EQ(height, std::max(plainHeight, 18.0f));

        IconMenuItem* none = new IconMenuItem("Sine", nullptr, nullptr);
        menu.AddItem(none);
        EXPECT_EQ(none->Icon(), nullptr);
        float noneWidth = 0;
        none->ContentSize(&noneWidth, nullptr);
        EXPECT_FLOAT_EQ(noneWidth, menu.StringWidth("Sine") + 8);
    });
}
