#include "Platform/Ui/SymbolIcon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <set>

using tessaroy::platform::SymbolIcon;

TEST(SymbolIcon, TableIsCompleteSortedAndResolvesInTheInstalledTheme)
{
    const auto table = SymbolIcon::mappings();
    ASSERT_FALSE(table.empty());
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_FALSE(table[i].symbolName.empty()) << i;
        EXPECT_FALSE(table[i].themeName.empty()) << table[i].symbolName;
        EXPECT_TRUE(seen.insert(table[i].symbolName).second) << table[i].symbolName;
        if (i > 0) {
            EXPECT_LT(table[i - 1].symbolName, table[i].symbolName);
        }
        EXPECT_EQ(SymbolIcon::themeName(table[i].symbolName), table[i].themeName);
        // Every mapped name exists in the installed theme, so none falls back to a drawing.
        EXPECT_EQ(SymbolIcon::icon(table[i].symbolName).name().toStdString(), table[i].themeName);
    }
}

TEST(SymbolIcon, KnownSymbolsComeFromTheThemeAndUnknownOnesAreDrawn)
{
    const struct {
        std::string_view symbol, theme;
    } known[] = {
        {"trash", "edit-delete"},
        {"play.fill", "media-playback-start"},
        {"gear", "configure"},
        {"video.fill", "camera-video"},
        {"exclamationmark.triangle.fill", "dialog-warning"},
    };
    for (const auto& entry : known) {
        EXPECT_EQ(SymbolIcon::themeName(entry.symbol), entry.theme);
        const QIcon icon = SymbolIcon::icon(entry.symbol);
        EXPECT_FALSE(icon.isNull()) << entry.symbol;
        EXPECT_EQ(icon.name().toStdString(), entry.theme);
    }

    EXPECT_TRUE(SymbolIcon::themeName("no.such.symbol").empty());
    const QIcon drawn = SymbolIcon::icon("no.such.symbol");
    ASSERT_FALSE(drawn.isNull());
    const QImage image = drawn.pixmap(32, 32).toImage();
    int inkedPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inkedPixels += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    EXPECT_GT(inkedPixels, 0);
    EXPECT_FALSE(SymbolIcon::drawnFallback("").isNull());
}
