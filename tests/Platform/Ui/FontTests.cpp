/*
 * Checks how design font names and font roles turn into Qt fonts. The expected families are
 * concrete ones, so the tests need DejaVu, Liberation and Noto Color Emoji installed on the
 * machine. Role tests compare sizes and weights with each other and leave the actual numbers free
 * to change.
 */
#include "Platform/Ui/FontFamilyMap.h"
#include "Platform/Ui/FontRole.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace tessaroy::platform;

TEST(Fonts, DesignNamesMapToInstalledFamilies)
{
    const struct {
        std::string_view designName;
        const char* family;
    } cases[] = {
        {"SF Pro", "DejaVu Sans"},
        {"Helvetica Neue", "Liberation Sans"},
        {"HelveticaNeue-Bold", "Liberation Sans"},
        {"Menlo", "DejaVu Sans Mono"},
        {"Avenir", "DejaVu Sans"},
        {"Apple Color Emoji", "Noto Color Emoji"},
        {"Some Unknown Face", "DejaVu Sans"},
    };
    for (const auto& entry : cases) {
        const QString family = fontconfigFamily(entry.designName);
        EXPECT_EQ(family, QString::fromLatin1(entry.family)) << entry.designName;
        // The stand-in really is installed, not silently substituted.
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family) << entry.family;
    }
    // The family is the same with or without "-Bold", so the weight has to be taken from the name.
    // The size is in pixels, not points.
    const QFont bold = fontNamed("HelveticaNeue-Bold", 18);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_EQ(bold.pixelSize(), 18);
}

TEST(Fonts, RolesKeepTheirOrderOfSizeAndHeadlineIsBolder)
{
    const FontRole descending[] = {FontRole::largeTitle, FontRole::title, FontRole::title2, FontRole::title3,
        FontRole::body, FontRole::callout, FontRole::subheadline, FontRole::footnote};
    // Each role is compared with the one before it, so the sizes must fall strictly; two equal
    // neighbours fail.
    for (std::size_t i = 1; i < std::size(descending); ++i)
        EXPECT_GT(font(descending[i - 1]).pixelSize(), font(descending[i]).pixelSize()) << i;
    EXPECT_GT(font(FontRole::headline).weight(), font(FontRole::body).weight());
    // Digits of fixed width replace body text in place, so they must match its size.
    EXPECT_EQ(font(FontRole::monospacedDigits).pixelSize(), font(FontRole::body).pixelSize());
    EXPECT_TRUE(QFontInfo(monospacedFont(FontRole::caption)).fixedPitch());
}
