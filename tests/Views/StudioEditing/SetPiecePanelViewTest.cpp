/*
 * Checks the panel from which set pieces are placed: how chips, section headers and the search
 * narrow its list, and how a card or its context menu puts an asset on the stage. The filters
 * combine, and the helpers read the result back from the widgets as short text. Adding goes
 * straight to the manager, whose object list shows what arrived and where. Time comes from a
 * manual clock, so the end of a drag can be tested without waiting.
 */
#include "Views/StudioEditing/SetPiecePanelView.h"
#include "Views/StudioEditing/DraggableSetPiece.h"
#include "Views/StudioEditing/SetPieceContextMenu.h"
#include "Views/StudioEditing/SetPieceSubcategorySection.h"

#include "UnnamedControls.h"

#include "Platform/Time/ManualClock.h"
#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// The panel takes the manager and the clock, so it is declared after both and is destroyed before
// them.
class SetPiecePanelViewTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    studio::VirtualStudioManager manager;
    SetPiecePanelView panel {manager, &clock};

    // Each listed section as "<name> <count>", "+" after an open one.
    QStringList sections() const
    {
        QStringList lines;
        for (auto* header : panel.findChildren<QPushButton*>("setPieceSectionHeader"))
            lines << header->accessibleName() + u' ' + header->findChild<QLabel*>("setPieceCount")->text()
                    + (header->property("expanded").toBool() ? QStringLiteral("+") : QString());
        return lines;
    }
    QList<DraggableSetPiece*> cards() const { return panel.findChildren<DraggableSetPiece*>(); }
    // Returns null if no card has that name, which is also the case while its section is closed,
    // since closed sections have no cards.
    DraggableSetPiece* cardNamed(const QString& name) const
    {
        for (auto* card : cards())
            if (card->asset().assetName() == name)
                return card;
        return nullptr;
    }
    void clickChip(const QString& name)
    {
        for (auto* chip : panel.findChildren<QPushButton*>("categoryChip"))
            if (chip->accessibleName() == name)
                chip->click();
    }
};

TEST_F(SetPiecePanelViewTest, ChipsSectionsAndSearchNarrowTheList)
{
    auto* expandAll = panel.findChild<QToolButton*>("expandAllSections");
    auto* search = panel.findChild<QLineEdit*>("assetSearch");
    auto* clear = panel.findChild<QToolButton*>("clearSearch");
    EXPECT_EQ(sections(), QStringList({"LED Walls 3+", "Furniture 4+", "Lighting 0+", "Props 3+"}));
    // The open sections hold 3 + 4 + 0 + 3 = 10 assets, one card each.
    EXPECT_EQ(cards().size(), 10);
    EXPECT_TRUE(clear->isHidden());
    EXPECT_EQ(expandAll->property("symbolName"), "minus.circle");

    panel.findChildren<QPushButton*>("setPieceSectionHeader").at(1)->click();
    // Delivers events that the click posted, so the headers are read after the panel has handled
    // them.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sections(), QStringList({"LED Walls 3+", "Furniture 4", "Lighting 0+", "Props 3+"}));
    // One section is closed and three are open, and the button then closes the rest. The symbol
    // turns to the plus once all are closed, and the next click opens them all.
    expandAll->click();
    EXPECT_EQ(sections(), QStringList({"LED Walls 3", "Furniture 4", "Lighting 0", "Props 3"}));
    EXPECT_EQ(expandAll->property("symbolName"), "plus.circle");
    EXPECT_TRUE(cards().isEmpty());
    expandAll->click();
    EXPECT_EQ(sections().size(), 4);
    EXPECT_EQ(cards().size(), 10);

    // The count becomes the number of matches, so Furniture drops from 4 to 1.
    search->setText("DESK");
    EXPECT_FALSE(clear->isHidden());
    EXPECT_EQ(sections(), QStringList({"Furniture 1+"})) << "any case; sections without a match hidden";
    search->setText("nothing like this");
    EXPECT_TRUE(sections().isEmpty());
    clear->click();
    EXPECT_EQ(sections().size(), 4);

    search->setText("desk");
    clickChip("Podcast Studio");
    EXPECT_EQ(panel.selectedCategory(), studio::StudioCategory::podcast);
    EXPECT_EQ(search->text(), "desk") << "a chip keeps the search";
    // With the search gone, the counts show the chip's effect alone. Lighting returns with 0: an
    // empty section is hidden by a search, not by a category.
    search->clear();
    EXPECT_EQ(sections(), QStringList({"LED Walls 2+", "Furniture 2+", "Lighting 0+", "Props 2+"}));
    EXPECT_EQ(unnamedControls(&panel), QStringList());
}

TEST_F(SetPiecePanelViewTest, ACardAddsOnADoubleClickOrAPressAndDragsItsUuid)
{
    DraggableSetPiece* desk = cardNamed("News Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(DraggableSetPiece::sizeText(static_cast<const studio::SetPieceAsset&>(desk->asset())),
        "3.0×1.2×1.5m");
    QTest::mouseClick(desk, Qt::LeftButton);
    EXPECT_TRUE(manager.studioObjects->empty()) << "a single click adds nothing";
    // The double click and the press through click() must each add one piece, giving two in all.
    QTest::mouseDClick(desk, Qt::LeftButton);
    desk->click();
    ASSERT_EQ(manager.studioObjects->size(), 2u);
    for (const auto& object : manager.studioObjects.get()) {
        EXPECT_EQ(object->name.get(), "News Desk");
        // Cards place the piece on the floor, at most 3 from the middle in x and z. The exact spot
        // may vary, so limits are checked.
        EXPECT_EQ(object->position->y(), 0);
        EXPECT_LE(std::abs(object->position->x()), 3);
        EXPECT_LE(std::abs(object->position->z()), 3);
    }
    // No drag takes over the data here, so the test owns it and must delete it.
    const std::unique_ptr<QMimeData> data(desk->makeDragData());
    EXPECT_EQ(data->text(), desk->asset().assetID().toString(QUuid::WithoutBraces).toUpper());
    desk->beginDrag(false);
    EXPECT_TRUE(desk->isDragging());
    // Moving the clock by 100 ms ends the dragging state; no real time passes.
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(desk->isDragging());
}

TEST_F(SetPiecePanelViewTest, TheContextMenuAddsAndCopiesTheAssetInfo)
{
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    const auto desk
        = std::ranges::find_if(pieces, [](const auto& piece) { return piece.name == "News Desk"; });
    ASSERT_NE(desk, pieces.end());
    QMenu menu;
    SetPieceContextMenu::populate(menu, *desk, manager);
    QStringList titles;
    for (auto* action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, QStringList({"Add to Scene", "Add Random Position", "-", "Copy Asset Info"}));

    // Adding twice puts both pieces at the origin, even though that place is already taken.
    menu.actions()[0]->trigger();
    menu.actions()[0]->trigger();
    // The random entry spreads wider than a card does, up to 5 from the middle, and also keeps y
    // at 0.
    menu.actions()[1]->trigger();
    ASSERT_EQ(manager.studioObjects->size(), 3u);
    EXPECT_EQ(manager.studioObjects->at(0)->position.get(), osg::Vec3d(0, 0, 0));
    EXPECT_EQ(manager.studioObjects->at(1)->position.get(), osg::Vec3d(0, 0, 0));
    const osg::Vec3d random = manager.studioObjects->at(2)->position;
    EXPECT_EQ(random.y(), 0);
    EXPECT_LE(std::abs(random.x()), 5);
    EXPECT_LE(std::abs(random.z()), 5);

    // Separators count as actions, so the copy entry has index 3. It joins the name and the same
    // size text that the card uses.
    menu.actions()[3]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "News Desk - 3.0×1.2×1.5m");
}

} // namespace
