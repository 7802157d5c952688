// The add menu's lists against the catalogs, and what choosing, cancelling and the pointer do.
#include "Views/VirtualProduction/StudioTools/AddMenuAssetCard.h"
#include "Views/VirtualProduction/StudioTools/AddMenuView.h"

#include "Studio/StudioAssets.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPushButton>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

using AddMenuTestCategory = AddMenuView::AddMenuCategory;

// Compares what the add menu offers with the asset catalogs, then drives a menu through its cards,
// its cancel button and pointer events. The first test uses only static lookups and needs no
// widget. The others share a fixture whose published tool and presented flag are bound to the
// menu: a card's click writes the tool, runs the callback that records the asset, and only then
// clears the flag. Assets are compared by address, so a copy of a catalog entry would fail.
QStringList addMenuTestNames(const std::vector<const studio::StudioAsset*>& assets)
{
    QStringList names;
    for (const auto* asset : assets)
        names << asset->assetName();
    return names;
}

TEST(AddMenuView, EachCategoryListsItsCatalogEntriesInOrderAndNoStaging)
{
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    struct Case {
        AddMenuTestCategory category;
        const char* text;
        std::size_t count;
        const char* first;
        const char* last;
    };
    // Studio Objects is a mixed list of 4, the first entry of each of the four catalogs, which is
    // why it starts with a wall and ends with a set piece.
    for (const Case& each : {Case {AddMenuTestCategory::studioObjects, "Studio Objects", 4, "Broadcast Main (16:9)", "Wide Backdrop (16:9)"},
             Case {AddMenuTestCategory::ledWalls, "LED Walls", 5, "Broadcast Main (16:9)", "Portable Panel"},
             Case {AddMenuTestCategory::cameras, "Cameras", 5, "Main Camera", "Overhead"},
             Case {AddMenuTestCategory::lighting, "Lighting", 8, "Key Light (Warm)", "Ambient Room Light"},
             Case {AddMenuTestCategory::setPieces, "Set Pieces", 12, "Wide Backdrop (16:9)", "Side Accent Wall"}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(AddMenuView::rawValue(each.category), QString::fromUtf8(each.text));
        EXPECT_EQ(AddMenuView::categoryNamed(QString::fromUtf8(each.text)), each.category);
        const auto assets = AddMenuView::assetsForCategory(each.category);
        ASSERT_EQ(assets.size(), each.count);
        EXPECT_EQ(assets.front()->assetName(), QString::fromUtf8(each.first));
        EXPECT_EQ(assets.back()->assetName(), QString::fromUtf8(each.last));
        for (const auto* asset : assets)
            EXPECT_EQ(dynamic_cast<const studio::StagingAsset*>(asset), nullptr);
    }
    // Indices start at 0, so the 12 offered pieces are pieces[0] to pieces[11], and pieces[12] is
    // the first one left out.
    EXPECT_FALSE(addMenuTestNames(AddMenuView::assetsForCategory(AddMenuTestCategory::setPieces)).contains(pieces[12].name))
        << "the thirteenth set piece and later ones are not offered";
    // The lookup is case-sensitive: a category's text in lower case finds nothing.
    EXPECT_EQ(AddMenuView::categoryNamed(QStringLiteral("studio objects")), std::nullopt);
    // The heads are the very catalog entries, ids and all.
    const auto heads = AddMenuView::assetsForCategory(AddMenuTestCategory::studioObjects);
    EXPECT_EQ(heads[0], &studio::LEDWallAsset::predefinedWalls().front());
    EXPECT_EQ(heads[1], &studio::CameraAsset::predefinedCameras().front());
    EXPECT_EQ(heads[2], &studio::LightAsset::predefinedLights().front());
    EXPECT_EQ(heads[3], &pieces.front());
}

// The menu is declared last because it is built from tool and presented and its callback writes to
// added; members are built in order and destroyed in reverse, so these outlive it.
struct AddMenuStage : ::testing::Test {
    platform::Published<studio::StudioTool> tool {studio::StudioTool::select};
    platform::Published<bool> presented {true};
    std::vector<std::pair<studio::StudioTool, const studio::StudioAsset*>> added;
    AddMenuView menu {tool, presented, [this](studio::StudioTool chosen, const studio::StudioAsset& asset) {
                          EXPECT_EQ(tool.get(), chosen) << "the tool is written before the callback";
                          EXPECT_TRUE(presented) << "the menu closes after the callback";
                          added.emplace_back(chosen, &asset);
                      }};
};

TEST_F(AddMenuStage, AChosenCardMakesItsKindTheToolAddsItOnceAndCloses)
{
    using studio::StudioTool;
    ASSERT_EQ(menu.selectedCategory(), AddMenuTestCategory::studioObjects);
    ASSERT_EQ(menu.cards().size(), 4u);
    const std::array tools {StudioTool::ledWall, StudioTool::camera, StudioTool::light, StudioTool::setPiece};
    // Each pass puts back what the previous click changed: the record is emptied, the menu is
    // presented again and the tool returns to select. Without this the size check would see two
    // additions on the second pass.
    for (std::size_t i = 0; i < tools.size(); ++i) {
        SCOPED_TRACE(i);
        added.clear();
        presented = true;
        tool = StudioTool::select;
        AddMenuAssetCard* card = menu.cards()[i];
        card->click();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front().first, tools[i]);
        EXPECT_EQ(added.front().second, &card->asset());
        EXPECT_EQ(tool.get(), tools[i]);
        EXPECT_FALSE(presented);
    }
    // Staging has no tool of its own here, so it maps to select.
    EXPECT_EQ(AddMenuView::toolFor(studio::StagingAsset::predefinedStaging().front()), StudioTool::select);
}

TEST_F(AddMenuStage, CancelClosesWithoutAddingOrChangingTheTool)
{
    // Camera is not the fixture's starting tool, so a cancel that reset the tool to select would
    // be noticed.
    tool = studio::StudioTool::camera;
    menu.findChild<QPushButton*>(QStringLiteral("addMenuCancelButton"))->click();
    EXPECT_FALSE(presented);
    EXPECT_EQ(tool.get(), studio::StudioTool::camera);
    EXPECT_TRUE(added.empty());
}

TEST_F(AddMenuStage, AnyCardsPointerLeavingClearsTheHighlight)
{
    menu.setSelectedCategory(AddMenuTestCategory::lighting);
    ASSERT_EQ(menu.cards().size(), 8u);
    AddMenuAssetCard* first = menu.cards()[0];
    AddMenuAssetCard* second = menu.cards()[1];
    // sendEvent delivers at once and does not take ownership, so one event on the stack can serve
    // both cards.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first, &enter);
    QCoreApplication::sendEvent(second, &enter);
    EXPECT_EQ(menu.hoveredAsset(), &second->asset());
    EXPECT_FALSE(first->isHovered());
    EXPECT_TRUE(second->isHovered());
    // The highlight is on the second card, yet the first card's leave clears it: the menu does not
    // check which card the pointer left.
    QCoreApplication::sendEvent(first, &leave);
    EXPECT_EQ(menu.hoveredAsset(), nullptr);
    EXPECT_FALSE(second->isHovered());
}

} // namespace
