/*
 * Reads the two grey background presets field by field and checks the message code, name, colour
 * and follow flag of each.
 */
#include <gtest/gtest.h>

#include "host/DrawerPresets.h"

namespace {

TEST(DrawerPresetsTest, GreyBackgrounds)
{
    const struct
    {
        BMessage* preset;
        const char* name;
        bool followAll;
    } cases[] = {
        {&QXDDBACKGROUND_GREY_FOLLOW_ALL, "Grey Follow All", true},
        {&QXDDBACKGROUND_GREY_FOLLOW_NONE, "Grey Follow None", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.preset->what, (uint32)'conf');
        const char* name = nullptr;
        ASSERT_EQ(c.preset->FindString("name", &name), B_OK);
        EXPECT_STREQ(name, c.name);
        int32 color = 0;
        ASSERT_EQ(c.preset->FindInt32("color", &color), B_OK);
        // The colour is stored as a signed 32-bit value, so it is compared as unsigned.
        EXPECT_EQ((uint32)color, 0xFFDCDCDCu);
        // Starts as the opposite, so a lookup that wrote nothing would fail.
        bool followAll = !c.followAll;
        ASSERT_EQ(c.preset->FindBool("followall", &followAll), B_OK);
        EXPECT_EQ(followAll, c.followAll);
    }
}

} // namespace
