/*
 * Exercises the asset browser from category buttons through cards to the objects they place on the
 * stage. A click on a card adds its asset to the studio manager, while a drag carries the asset's
 * id as text and holds clicks back for a while. Flash and drag times run on a manual clock, so
 * those tests step time exactly; the grid test needs real layout and spins the event loop instead.
 */
#include "Views/StudioEditing/VisibleObjectBrowser.h"
#include "Views/StudioEditing/ObjectCard.h"

#include "Support/EventLoop.h"
#include "UnnamedControls.h"

#include "Platform/Time/ManualClock.h"
#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessaroy;
using namespace tessaroy::views;
using Category = VisibleObjectBrowser::ObjectCategory;

namespace {

// The browser is built from the manager and the clock, so it is declared last: it is created after
// them and destroyed before them.
class VisibleObjectBrowserTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    studio::VirtualStudioManager manager;
    VisibleObjectBrowser browser {manager, &clock};

    // Searches only the cards of the category on show and compares whole names. The result is null
    // when nothing matches, so the name has to belong to that category.
    ObjectCard* cardNamed(const QString& name) const
    {
        for (ObjectCard* card : browser.cards())
            if (card->asset().assetName() == name)
                return card;
        return nullptr;
    }
    QPushButton* categoryButton(const QString& title) const
    {
        for (auto* button : browser.findChildren<QPushButton*>("objectCategoryButton"))
            if (button->text() == title)
                return button;
        return nullptr;
    }
};

TEST_F(VisibleObjectBrowserTest, CategoriesNarrowTheCardsAndKeepTheirIdentities)
{
    // The five narrower categories add up to the first: 5 + 5 + 8 + 29 + 30 = 77. Adding an asset
    // therefore changes two counts here.
    const struct {
        const char* title;
        std::size_t count;
        const char* first;
    } categories[] {{"All", 77, "Broadcast Main (16:9)"}, {"LED Walls", 5, "Broadcast Main (16:9)"},
        {"Cameras", 5, "Main Camera"}, {"Lighting", 8, "Key Light (Warm)"},
        {"Set Pieces", 29, "Wide Backdrop (16:9)"}, {"Staging", 30, "12' Straight Truss"}};
    for (const auto& category : categories) {
        SCOPED_TRACE(category.title);
        auto* button = categoryButton(QString::fromUtf8(category.title));
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_EQ(static_cast<std::size_t>(browser.cards().size()), category.count);
        EXPECT_EQ(browser.cards().front()->asset().assetName(), QString::fromUtf8(category.first));
        EXPECT_TRUE(button->property("selected").toBool());
    }
    const auto all = VisibleObjectBrowser::assetsForCategory(Category::all);
    // The five walls take indices 0 to 4, which makes index 5 the first camera.
    EXPECT_EQ(all[5]->assetName(), "Main Camera") << "walls, then cameras";
    categoryButton("Cameras")->click();
    // The id is compared across a switch away and back because it is what a drag carries: assets
    // given new ids on each switch could not be matched to it.
    const QUuid camera = browser.cards().front()->asset().assetID();
    categoryButton("All")->click();
    categoryButton("Cameras")->click();
    EXPECT_EQ(browser.cards().front()->asset().assetID(), camera);
    EXPECT_EQ(unnamedControls(&browser), QStringList());
}

TEST_F(VisibleObjectBrowserTest, AClickAddsTheEntryAndFlashes)
{
    ObjectCard* wall = cardNamed("Broadcast Main (16:9)");
    wall->click();
    wall->click();
    ASSERT_EQ(manager.studioObjects->size(), 2u);
    for (const auto& object : manager.studioObjects.get()) {
        EXPECT_EQ(object->name.get(), "Broadcast Main (16:9)");
        // Height and depth are fixed, but x is checked only as a range, so the test does not
        // depend on where along the row an object lands.
        EXPECT_EQ(object->position->y(), 0);
        EXPECT_EQ(object->position->z(), -5);
        EXPECT_GE(object->position->x(), -2);
        EXPECT_LE(object->position->x(), 2);
    }
    // The clock has not moved since the clicks, so the flash is still on; it ends once 100 ms have
    // passed.
    EXPECT_TRUE(wall->isPressed());
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(wall->isPressed());

    // Counted beforehand because a manager may already hold cameras; the check is on the one
    // added.
    const auto cameras = manager.virtualCameras->size();
    ObjectCard* camera = cardNamed("Main Camera");
    camera->click();
    ASSERT_EQ(manager.virtualCameras->size(), cameras + 1);
    const auto added = manager.virtualCameras->back();
    EXPECT_EQ(added->name.get(), "Main Camera");
    // The cast holds because this card was found under a camera asset's name.
    EXPECT_EQ(added->focalLength.get(), static_cast<const studio::CameraAsset&>(camera->asset()).focalLength);
    EXPECT_FALSE(added->isActive);
    EXPECT_TRUE(added->node.parent().has_value());
    EXPECT_EQ(manager.studioObjects->size(), 2u) << "a camera is no studio object";

    for (const char* name : {"Key Light (Warm)", "Wide Backdrop (16:9)", "12' Straight Truss"})
        cardNamed(QString::fromUtf8(name))->click();
    ASSERT_EQ(manager.studioObjects->size(), 5u);
    // The two walls occupy indices 0 and 1, so the three new objects follow from index 2 in the
    // order they were clicked.
    EXPECT_EQ(manager.studioObjects->at(2)->type.get(), studio::StudioTool::light);
    EXPECT_EQ(manager.studioObjects->at(3)->type.get(), studio::StudioTool::setPiece);
    EXPECT_EQ(manager.studioObjects->at(4)->type.get(), studio::StudioTool::staging);
}

TEST_F(VisibleObjectBrowserTest, ADragCarriesTheUuidTextAndBlocksClicksForHalfASecond)
{
    ObjectCard* piece = cardNamed("Wide Backdrop (16:9)");
    // No drag operation takes the data over here, so the test owns it and has to delete it.
    const std::unique_ptr<QMimeData> data(piece->makeDragData());
    const QString text = data->text();
    // A UUID without braces is 32 hex digits and 4 hyphens.
    EXPECT_EQ(text.size(), 36);
    EXPECT_EQ(text, piece->asset().assetID().toString(QUuid::WithoutBraces).toUpper());

    piece->beginDrag(false);
    EXPECT_TRUE(piece->isDragging());
    // A click during the drag must neither add an object nor start the flash.
    piece->click();
    EXPECT_TRUE(manager.studioObjects->empty());
    EXPECT_FALSE(piece->isPressed());
    // The two steps pin the limit from both sides: still dragging at 499 ms, over at exactly 500
    // ms.
    clock.advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(piece->isDragging());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(piece->isDragging());
    piece->click();
    EXPECT_EQ(manager.studioObjects->size(), 1u);
}

} // namespace

// As many columns of 80 to 120 as fit the width the grid is shown in, 12 apart inside its 16 margins:
// in the floating window's 300 the vertical scroll bar's room is left out, so no card is cut off.
TEST_F(VisibleObjectBrowserTest, TheGridsColumnsFitTheWidthItIsShownIn)
{
    for (int width : {300, 500}) {
        SCOPED_TRACE(width);
        browser.resize(width, 460);
        browser.show();
        QScrollArea* scroll = nullptr;
        // The browser may hold several scroll areas; the grid's is the one whose content widget is
        // the parent of the cards.
        for (auto* each : browser.findChildren<QScrollArea*>())
            if (each->widget() == browser.cards().front()->parentWidget())
                scroll = each;
        ASSERT_TRUE(scroll);
        ASSERT_TRUE(test::spinUntil([&] {
            return browser.cards().back()->geometry().isValid() && scroll->verticalScrollBar()->isVisible();
        }));
        // The scroll bar's appearance narrows the viewport, so the pending layout work has to run
        // before widths are measured.
        QCoreApplication::processEvents();
        const int shown = scroll->viewport()->width();
        int right = 0;
        for (ObjectCard* card : browser.cards()) {
            EXPECT_GE(card->width(), 80);
            EXPECT_LE(card->width(), 120);
            // QRect::right() is the last pixel inside the rectangle, one less than the edge, hence
            // the added 1.
            right = std::max(right, card->geometry().right() + 1);
        }
        EXPECT_LE(right, shown - 16) << "every card within the grid's margin";
        // Another column needs a gap of 12 and at least 80. Three columns end at 16 + 3 * 80 + 2 *
        // 12 = 280; a viewport of 300 would allow 284, but once a scroll bar takes more than 4 of
        // it only two fit.
        EXPECT_GT(right + 12 + 80, shown - 16) << "no further column would have fitted";
    }
}
