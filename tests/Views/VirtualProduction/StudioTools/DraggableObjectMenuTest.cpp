// The asset drawer's lists against the catalogs, its fold, and its cards' drags, whose text the
// viewport's drop turns into that very entry on the stage.
#include "Views/VirtualProduction/StudioTools/CategoryTab.h"
#include "Views/VirtualProduction/StudioTools/DraggableAssetCard.h"
#include "Views/VirtualProduction/StudioTools/DraggableObjectMenu.h"
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

using DrawerTestCategory = DraggableObjectMenu::AssetCategory;

// Follows an asset from the drawer's tabs to the stage. The static lists are compared with the
// catalogs first; then a shown drawer is folded and unfolded through its published flag, by clicks
// and by the host alike, and its cards are dragged. A drag carries only the asset's id as text,
// and placeAsset has to find the same entry again from that text, so the last test joins the
// drawer's output to the viewport's input.
TEST(DraggableObjectMenu, EachTabListsItsCatalogEntriesInOrderAndNoStaging)
{
    struct Case {
        DrawerTestCategory category;
        const char* text;
        std::size_t count;
        const char* first;
        const char* last;
    };
    // All Objects is the other four lists end to end: 5 walls, 5 cameras, 8 lights and 20 set
    // pieces make 38.
    for (const Case& each : {Case {DrawerTestCategory::ledWalls, "LED Walls", 5, "Broadcast Main (16:9)", "Portable Panel"},
             Case {DrawerTestCategory::cameras, "Cameras", 5, "Main Camera", "Overhead"},
             Case {DrawerTestCategory::lighting, "Lighting", 8, "Key Light (Warm)", "Ambient Room Light"},
             Case {DrawerTestCategory::setPieces, "Set Pieces", 20, "Wide Backdrop (16:9)", "Podcast Chair"},
             Case {DrawerTestCategory::all, "All Objects", 38, "Broadcast Main (16:9)", "Podcast Chair"}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(DraggableObjectMenu::categoryNamed(QString::fromUtf8(each.text)), each.category);
        const auto assets = DraggableObjectMenu::assetsForCategory(each.category);
        ASSERT_EQ(assets.size(), each.count);
        EXPECT_EQ(assets.front()->assetName(), QString::fromUtf8(each.first));
        EXPECT_EQ(assets.back()->assetName(), QString::fromUtf8(each.last));
        for (const auto* asset : assets) {
            EXPECT_EQ(dynamic_cast<const studio::StagingAsset*>(asset), nullptr);
            EXPECT_NE(asset->assetName(), "Microphone Arm");
        }
    }
    const auto all = DraggableObjectMenu::assetsForCategory(DrawerTestCategory::all);
    // The positions follow from the list sizes: walls fill 0 to 4, cameras 5 to 9, lights 10 to
    // 17, and set pieces begin at 18.
    EXPECT_EQ(all[5]->assetName(), "Main Camera");
    EXPECT_EQ(all[10]->assetName(), "Key Light (Warm)");
    EXPECT_EQ(all[18], &studio::SetPieceAsset::predefinedPieces().front());
    // Two entries share this name, so a name cannot tell assets apart; their ids must differ for a
    // drag to place the right one.
    std::vector<QUuid> curved;
    for (const auto* asset : all)
        if (asset->assetName() == "Curved Backdrop")
            curved.push_back(asset->assetID());
    ASSERT_EQ(curved.size(), 2u) << "an LED wall and a set piece";
    EXPECT_NE(curved[0], curved[1]);
    EXPECT_EQ(DraggableObjectMenu::categoryNamed(QStringLiteral("All")), std::nullopt);
}

// The flag is declared before the drawer that is built on it, so it exists first and is destroyed
// last.
struct DrawerStage : ::testing::Test {
    platform::Published<bool> expanded {false};
    DraggableObjectMenu drawer {expanded};

    DrawerStage()
    {
        drawer.resize(900, 700);
        drawer.show();
    }
    // Finds a tab by its accessible name and gives null when none has it, so a misspelt name
    // crashes the caller instead of failing a check.
    CategoryTab* tab(const char* name)
    {
        for (CategoryTab* each : drawer.findChildren<CategoryTab*>())
            if (each->accessibleName() == QString::fromUtf8(name))
                return each;
        return nullptr;
    }
    QWidget* named(const char* objectName) { return drawer.findChild<QWidget*>(QString::fromUtf8(objectName)); }
};

TEST_F(DrawerStage, TheHeaderFoldsTheDrawerAtTheBottomAndTheTabStays)
{
    // The panel hangs from the bottom edge of the 700-high drawer: folded it is 60 high and starts
    // at 640, unfolded it is 300 high and starts at 400.
    EXPECT_EQ(drawer.panel()->geometry(), QRect(0, 700 - 60, 900, 60));
    EXPECT_FALSE(tab("LED Walls")->isVisible());
    EXPECT_EQ(named("assetDrawerChevron")->property("symbolName").toString(), "chevron.up");

    QTest::mouseClick(named("assetDrawerTitleRow"), Qt::LeftButton, {}, QPoint(named("assetDrawerTitleRow")->width() / 2, 5));
    EXPECT_TRUE(expanded) << "a click on the row's empty middle unfolds it";
    EXPECT_EQ(drawer.panel()->geometry(), QRect(0, 700 - 300, 900, 300));
    EXPECT_EQ(named("assetDrawerChevron")->property("symbolName").toString(), "chevron.down");
    EXPECT_TRUE(tab("LED Walls")->isSelected());
    ASSERT_EQ(drawer.cards().size(), 5u);
    EXPECT_EQ(drawer.cards().front()->asset().assetName(), "Broadcast Main (16:9)");

    tab("Lighting")->click();
    EXPECT_EQ(drawer.cards().size(), 8u);
    // named() gives a plain QWidget, while click() belongs to QAbstractButton. The cast is
    // unchecked, so the handle must stay a button.
    static_cast<QAbstractButton*>(named("assetDrawerHandle"))->click();
    EXPECT_FALSE(expanded);
    // Unfolding from outside must keep the tab chosen before the fold: Lighting with its 8 cards,
    // not the first tab with 5.
    expanded = true; // the host's own change
    EXPECT_EQ(drawer.panel()->height(), 300);
    EXPECT_TRUE(tab("Lighting")->isSelected());
    EXPECT_FALSE(tab("LED Walls")->isSelected());
    EXPECT_EQ(drawer.cards().size(), 8u);
}

TEST_F(DrawerStage, ACardsDragNamesItsAssetUntilItEndsAndItsTextAddsThatEntry)
{
    expanded = true;
    tab("All Objects")->click();
    DraggableAssetCard* card = drawer.cards()[18];
    ASSERT_EQ(&card->asset(), &studio::SetPieceAsset::predefinedPieces().front());
    // Started by a direct call, so the state between start and end can be looked at without a
    // platform drag.
    card->beginDrag(false);
    EXPECT_EQ(drawer.draggedAsset(), &card->asset());
    EXPECT_TRUE(card->isLifted());
    card->endDrag();
    EXPECT_EQ(drawer.draggedAsset(), nullptr);
    EXPECT_FALSE(card->isLifted());

    // By the pointer: under ten points nothing, past them a drag that ends with the platform's.
    int starts = 0;
    int ends = 0;
    DraggableAssetCard counted(card->asset(), [&] { ++starts; }, [&] { ++ends; });
    counted.show();
    QTest::mousePress(&counted, Qt::LeftButton, {}, QPoint(20, 20));
    // 4 points each way from the press is still under the threshold of ten; the next move, to 30
    // right and 20 down, is past it.
    QTest::mouseMove(&counted, QPoint(24, 24));
    EXPECT_EQ(starts, 0);
    QTest::mouseMove(&counted, QPoint(50, 40));
    QTest::mouseRelease(&counted, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // The caller owns the data returned here, as no QDrag takes it over.
    const std::unique_ptr<QMimeData> data(card->makeDragData());
    // The text is the bare id in upper case, without braces; this is the form handed to placeAsset
    // below.
    EXPECT_EQ(data->text(), card->asset().assetID().toString(QUuid::WithoutBraces).toUpper());
    studio::VirtualStudioManager stage;
    ASSERT_TRUE(placeAsset(stage, data->text(), {1, 0, 2}));
    ASSERT_EQ(stage.studioObjects->size(), 1u);
    EXPECT_EQ(stage.studioObjects->front()->name.get(), card->asset().assetName());
}

} // namespace
