// The Qt font that draws a BFont, and the engine's one application.

#include <gtest/gtest.h>

#include <thread>

#include <QCoreApplication>

#include <Font.h>

#include "../FontBridge.h"

namespace {

// The face's decorations and a whole pixel size, with the scale that takes
// the whole size's metrics to a fractional size.
TEST(FontEngine, QtFontCarriesFaceAndWholeSize)
{
    BFont font;
    ASSERT_EQ(font.SetFamilyAndFace("DejaVu Sans Mono", B_REGULAR_FACE), B_OK);
    ASSERT_EQ(font.SetFamilyAndFace(nullptr, B_BOLD_FACE | B_UNDERSCORE_FACE), B_OK);
    QFont qfont = BPrivate::qfont_for(font);
    EXPECT_TRUE(qfont.underline());
    EXPECT_FALSE(qfont.strikeOut());
    EXPECT_EQ(qfont.pixelSize(), 10);
    EXPECT_EQ(qfont.family(), "DejaVu Sans Mono");
    EXPECT_EQ(qfont.styleName(), "Bold");
    EXPECT_DOUBLE_EQ(BPrivate::qfont_scale(font), 1.0);

    font.SetFace(B_STRIKEOUT_FACE);
    font.SetSize(12.6f);
    qfont = BPrivate::qfont_for(font);
    EXPECT_FALSE(qfont.underline());
    EXPECT_TRUE(qfont.strikeOut());
    EXPECT_EQ(qfont.pixelSize(), 13);
    EXPECT_NEAR(BPrivate::qfont_scale(font), 12.6 / 13, 1e-6);
}

// Before any Qt application exists, a thread other than the main one gets no
// metrics instead of a crash or an application on the wrong thread.
TEST(FontEngine, NoEngineOffTheMainThreadBeforeAnyApplication)
{
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "an application exists already in this process";
    float width = -1;
    std::thread([&] { width = be_plain_font->StringWidth("Tovo"); }).join();
    EXPECT_EQ(width, 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_GT(be_plain_font->StringWidth("Tovo"), 0);
    EXPECT_NE(QCoreApplication::instance(), nullptr);
}

} // namespace
