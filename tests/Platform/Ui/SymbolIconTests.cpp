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

TEST(SymbolIcon, ATintedSymbolKeepsItsShapeInTheOneColourGiven)
{
    const QColor red(255, 59, 48);
    const QImage shape = SymbolIcon::icon("trash").pixmap(QSize(16, 16), 1.0).toImage();
    const QImage tinted = SymbolIcon::tinted("trash", QSize(16, 16), red).toImage();
    ASSERT_EQ(tinted.size(), shape.size());
    int inked = 0;
    for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x) {
            const QColor pixel = tinted.pixelColor(x, y);
            EXPECT_EQ(pixel.alpha(), shape.pixelColor(x, y).alpha()) << x << "," << y;
            if (pixel.alpha() < 128)
                continue;
            ++inked;
            EXPECT_LE(std::abs(pixel.red() - red.red()) + std::abs(pixel.green() - red.green())
                    + std::abs(pixel.blue() - red.blue()),
                6)
                << x << "," << y;
        }
    }
    EXPECT_GT(inked, 0);
}

// A ".slash" symbol that no theme has is its plain symbol with a stroke from the top left to the bottom
// right, cut clear along both sides so it reads across the filled shape.
TEST(SymbolIcon, ASlashedSymbolTheThemesLackIsThePlainOneStruckThrough)
{
    EXPECT_TRUE(SymbolIcon::themeName("tv.slash").empty());
    const QImage plain = SymbolIcon::icon("tv").pixmap(QSize(32, 32), 1.0).toImage();
    const QImage struck = SymbolIcon::icon("tv.slash").pixmap(QSize(32, 32), 1.0).toImage();
    ASSERT_EQ(struck.size(), plain.size());
    EXPECT_GT(struck.pixelColor(16, 16).alpha(), 200) << "the stroke";
    // Beside the stroke, across the diagonal, where the display itself is drawn.
    ASSERT_GT(plain.pixelColor(18, 14).alpha(), 0);
    EXPECT_EQ(struck.pixelColor(18, 14).alpha(), 0) << "the gap along it";
    EXPECT_EQ(struck.pixelColor(16, 2), plain.pixelColor(16, 2)) << "the display away from the stroke";
}

// Symbols the views draw in one colour (the project templates' white on their cards, the palette's
// "command" in blue) must be line drawings at their size, not coloured pictures that a tint turns into a
// plain disc or block.
TEST(SymbolIcon, SymbolsDrawnInOneColourKeepTheirLinesAtTheirSize)
{
    for (std::string_view symbol : {"person.2", "person.2.circle", "music.note", "presentation", "command"}) {
        SCOPED_TRACE(std::string(symbol));
        EXPECT_FALSE(SymbolIcon::themeName(symbol).empty());
        const QImage tinted = SymbolIcon::tinted(symbol, QSize(40, 40), Qt::white).toImage();
        int inked = 0;
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x)
                inked += tinted.pixelColor(x, y).alpha() >= 128 ? 1 : 0;
        EXPECT_GT(inked, 0);
        EXPECT_LT(inked, tinted.width() * tinted.height() * 2 / 5);
    }
}
