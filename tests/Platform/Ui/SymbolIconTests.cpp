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
        {"video.fill", "camera-video-symbolic"},
        {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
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
    // Beside the stroke, where it crosses the display's top edge.
    ASSERT_GT(plain.pixelColor(9, 6).alpha(), 0);
    EXPECT_EQ(struck.pixelColor(9, 6).alpha(), 0) << "the gap along it";
    ASSERT_GT(plain.pixelColor(28, 14).alpha(), 0);
    EXPECT_EQ(struck.pixelColor(28, 14), plain.pixelColor(28, 14)) << "the display away from the stroke";
}

namespace {

struct Ink {
    int inked = 0;
    int area = 0;
    int saturatedHues = 0;
};

// How much of the square the tinted symbol covers, and how many colours the theme draws it in.
Ink inkOf(std::string_view symbol, int sizePx)
{
    const QImage own = SymbolIcon::icon(symbol).pixmap(QSize(sizePx, sizePx), 1.0).toImage();
    const QImage tinted = SymbolIcon::tinted(symbol, QSize(sizePx, sizePx), Qt::white).toImage();
    Ink ink;
    ink.area = tinted.width() * tinted.height();
    std::set<int> hues;
    for (int y = 0; y < tinted.height(); ++y) {
        for (int x = 0; x < tinted.width(); ++x) {
            ink.inked += tinted.pixelColor(x, y).alpha() >= 128 ? 1 : 0;
            const QColor pixel = own.pixelColor(x, y);
            if (pixel.alpha() >= 250 && pixel.hsvSaturation() > 60 && pixel.value() > 50)
                hues.insert(pixel.hsvHue() / 30);
        }
    }
    ink.saturatedHues = int(hues.size());
    return ink;
}

} // namespace

// The views tint every symbol in the one colour they give, so each must be a one-colour line drawing
// at every size it is drawn: the theme's coloured pictures (its larger monitor, camera, folder, palette
// sizes) turn into plain blocks and discs under a tint.
TEST(SymbolIcon, SymbolsDrawnInOneColourKeepTheirLinesAtTheirSize)
{
    // Drawn solid by design: the tint keeps the whole shape.
    const std::set<std::string_view> solid = {"stop.fill", "stop.circle.fill"};
    // Symbols that once drew as pictures or blocks: they keep to thin lines.
    const std::set<std::string_view> onceBlocks = {"person.2", "person.2.circle", "music.note",
        "presentation", "command", "tv", "display", "video.fill", "camera", "camera.viewfinder", "folder",
        "cloud", "doc", "terminal", "cpu", "info.circle.fill", "exclamationmark.triangle.fill", "flame",
        "gamecontroller", "lightbulb", "xmark", "paintpalette", "pianokeys", "photo.fill", "rays",
        "rectangle.on.rectangle", "rectangle.and.hand.point.up.left", "safari", "rotate.3d",
        "calendar.badge.plus", "speaker", "rectangle.grid.2x2", "list.bullet"};
    for (const auto& mapping : SymbolIcon::mappings()) {
        for (const int sizePx : {16, 24, 32, 44}) {
            SCOPED_TRACE(std::string(mapping.symbolName) + " at " + std::to_string(sizePx));
            const Ink ink = inkOf(mapping.symbolName, sizePx);
            EXPECT_LE(ink.saturatedHues, 1) << "a coloured picture, not one ink with at most one accent";
            EXPECT_GT(ink.inked, 0);
            if (!solid.contains(mapping.symbolName)) {
                EXPECT_LT(ink.inked, ink.area / 2) << "a block, not lines";
            }
            if (onceBlocks.contains(mapping.symbolName)) {
                EXPECT_LT(ink.inked, ink.area * 2 / 5);
            }
        }
    }
    for (const std::string_view symbol : onceBlocks)
        EXPECT_FALSE(SymbolIcon::themeName(symbol).empty()) << symbol;
}
