// The media tile: its running-time text, its drag payload (a duration that is not a number is left out,
// the drag still carries the file), a click and its menu.
#include "Views/Monitor/MediaItemView.h"

#include "Media/MediaFileJson.h"
#include "Production/LayerStackManager.h"
#include "Production/MediaThumbnailManager.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace tessaroy;

namespace {

// The record every tile here is built from. The path holds a space, so the drag test's URL
// comparison also covers a character that URLs encode. The duration goes in unchecked, NaN and
// infinity included, and the file type is left for the test to set.
media::MediaFile clip(std::optional<double> duration)
{
    media::MediaFile file;
    file.name = QStringLiteral("Opening Titles");
    file.url = QUrl::fromLocalFile(QStringLiteral("/tmp/opening titles.mp4"));
    file.durationSeconds = duration;
    return file;
}

// Looks through the menu's own entries by exact text, not through submenus, and fires the first
// match. FAIL returns from this helper alone, so the calling test runs on and its later checks
// fail too.
void trigger(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text) {
            action->trigger();
            return;
        }
    FAIL() << "no menu entry " << text.toStdString();
}

TEST(MediaItemView, FormatsWholeMinutesAndSecondsOfTheWholeSeconds)
{
    // Fractions are cut, not rounded: 59.9 stays 0:59. Minutes run on past the hour, so 3720 s is
    // 62 * 60 and reads 62:00.
    const std::pair<double, const char*> cases[]
        = {{0, "0:00"}, {59.9, "0:59"}, {60, "1:00"}, {125.5, "2:05"}, {3720, "62:00"},
            {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(views::MediaItemView::formatDuration(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(MediaItemView, DragsTheFileRecordAndLeavesOutADurationThatIsNoNumber)
{
    // Both managers are declared before the tile, so they are destroyed after it.
    production::MediaThumbnailManager thumbnails;
    production::LayerStackManager layers;
    // Each pair is the duration put in and the one expected after decoding. NaN never equals
    // itself, but its expected value is an empty optional, which compares normally.
    const std::pair<std::optional<double>, std::optional<double>> cases[]
        = {{12.5, 12.5}, {std::nullopt, std::nullopt}, {std::nan(""), std::nullopt},
            {std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const auto& [duration, readBack] : cases) {
        views::MediaItemView tile(clip(duration), thumbnails, {}, layers);
        const auto data = tile.dragData();
        const QString type = QString::fromLatin1(views::MediaItemView::dragMimeType);
        ASSERT_TRUE(data->hasFormat(type));
        const QByteArray payload = data->data(type);
        // Looks at the raw JSON because the key itself must be absent: contains() would also be
        // true for a key holding null.
        EXPECT_EQ(nlohmann::json::parse(payload.toStdString()).contains("duration"), readBack.has_value());
        const auto file = media::decodeMediaFile(payload);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->id, tile.mediaFile().id);
        EXPECT_EQ(file->name, tile.mediaFile().name);
        EXPECT_EQ(file->url, tile.mediaFile().url);
        EXPECT_EQ(file->durationSeconds, readBack);
    }
}

TEST(MediaItemView, TheKindBadgeIsAGlassChipTintedInTheKindsColour)
{
    production::MediaThumbnailManager thumbnails;
    production::LayerStackManager layers;
    media::MediaFile file = clip(30);
    file.fileType = media::MediaFileType::video;
    views::MediaItemView tile(
        file, thumbnails, [](const media::MediaFile&) {}, layers);
    // The fixed points sampled below hold only for the tile laid out at its preferred size.
    tile.resize(tile.sizeHint());
    const QImage shot = tile.grab().toImage();
    // In the badge's right padding, beside its text: the kind's blue shows through the glass, not solid.
    const QColor chip(shot.pixel(86, 19));
    EXPECT_GT(chip.blue(), chip.red() + 20) << chip.name().toStdString();
    EXPECT_LT(chip.blue(), 200) << chip.name().toStdString();

    // Without a thumbnail the kind's symbol stands above "Loading..." in the secondary colour.
    const QColor secondary = views::TahoeDesign::Colors::secondaryText;
    // QRect's right() and bottom() are inclusive, here 59 and 31, so the <= loops visit exactly 20
    // x 20 pixels.
    const QRect symbolArea(40, 12, 20, 20);
    bool inked = false;
    for (int y = symbolArea.top(); y <= symbolArea.bottom(); ++y)
        for (int x = symbolArea.left(); x <= symbolArea.right(); ++x)
            inked = inked || test::nearColour(QColor(shot.pixel(x, y)), secondary);
    EXPECT_TRUE(inked);
}

TEST(MediaItemView, AClickAndTheMenuSelectTheFileOrAddItOnTopOfTheProgramStack)
{
    production::MediaThumbnailManager thumbnails;
    production::LayerStackManager layers;
    std::vector<QUuid> selected;
    views::MediaItemView tile(
        clip(30), thumbnails, [&](const media::MediaFile& file) { selected.push_back(file.id); }, layers);
    tile.show();

    QTest::mouseClick(&tile, Qt::LeftButton);
    // Must stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front(), tile.mediaFile().id);
    trigger(*tile.contextMenu(), QStringLiteral("Load to Preview"));
    EXPECT_EQ(selected.size(), 2u);

    trigger(*tile.contextMenu(), QStringLiteral("Add as Picture-in-Picture"));
    ASSERT_EQ(layers.layers->size(), 1u);
    // A reference into the stack, last read before the stack is replaced below.
    const production::CompositedLayer& first = layers.layers->front();
    EXPECT_EQ(first.zIndex, 1);
    // With half the size added, 0.82 + 0.175 = 0.995, the layer ends just inside 1.
    EXPECT_EQ(first.centerNorm, (production::CompositedLayer::Point {0.82, 0.82}));
    EXPECT_EQ(first.sizeNorm, (production::CompositedLayer::Size {0.35, 0.35}));
    EXPECT_EQ(layers.selectedLayerID.get(), first.id);

    auto stack = layers.layers->copy();
    // Tells the highest zIndex plus one (6) from the layer count plus one (2).
    stack.front().zIndex = 5;
    layers.setLayers(stack, false);
    trigger(*tile.contextMenu(), QStringLiteral("Add as Picture-in-Picture"));
    ASSERT_EQ(layers.layers->size(), 2u);
    EXPECT_EQ(layers.layers->back().zIndex, 6);
    // Still the click and the load: adding a layer does not call the selection callback.
    EXPECT_EQ(selected.size(), 2u);
}

} // namespace
