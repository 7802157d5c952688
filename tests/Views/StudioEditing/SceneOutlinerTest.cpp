/*
 * Drives the scene outliner through its own widgets and checks the effect on the manager's
 * objects, on the shared selection and on the posted notifications. The manager is the source of
 * the rows: adding an object or camera to it changes the sections and their counts. Clicks on
 * names write ids into the selection, the eye and the rename field write to the object, and
 * duplicating, deleting, focusing and hiding others are merely announced through the notification
 * center. The outliner is not shown, so states are read with isHidden, properties and text.
 */
#include "Views/StudioEditing/SceneOutliner.h"
#include "Views/StudioEditing/FunctionalContextMenu.h"
#include "Views/StudioEditing/OutlinerObjectRow.h"
#include "Views/StudioEditing/OutlinerSection.h"
#include "Views/StudioEditing/VirtualCameraOutlinerSection.h"
#include "Views/StudioEditing/VirtualCameraRow.h"

#include "UnnamedControls.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Starts with one wall and two set pieces. The outliner refers to the manager and the selection,
// so it is declared after them, which builds it last and destroys it first.
class SceneOutlinerTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the outliner already exists when the objects
    // arrive. The rows in these tests thus come from following the manager, not from a first fill.
    SceneOutlinerTest()
    {
        manager.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 0, -3});
        manager.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {1, 0, 0});
        manager.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().at(1), {2, 0, 0});
    }

    studio::VirtualStudioManager manager;
    platform::Published<std::set<QUuid>> selection {std::set<QUuid> {}};
    SceneOutliner outliner {manager, selection};

    // The object sections, without the cameras'.
    QList<OutlinerSection*> sections() const
    {
        QList<OutlinerSection*> found;
        for (auto* section : outliner.findChildren<OutlinerSection*>())
            if (!qobject_cast<VirtualCameraOutlinerSection*>(section))
                found << section;
        return found;
    }
    // The cast is unchecked and holds because sections() leaves out the cameras, whose rows have
    // another type. The row is looked up anew on each call, so it stays right after a section
    // rebuilds its rows.
    OutlinerObjectRow* row(int section, int index) const
    {
        return static_cast<OutlinerObjectRow*>(sections().at(section)->rows().at(index));
    }
    QStringList headers() const
    {
        QStringList lines;
        for (auto* header : outliner.findChildren<QPushButton*>("outlinerSectionHeader"))
            lines << header->accessibleName() + u' ' + header->findChild<QLabel*>("outlinerCount")->text();
        return lines;
    }
};

TEST_F(SceneOutlinerTest, SectionsCountTheirObjectsAndShareOneToggledSelection)
{
    EXPECT_EQ(headers(), QStringList({"LED Walls 1", "Virtual Cameras 1", "Set Pieces 2", "Lighting 0"}));
    // Objects are kept in the order of adding: the wall is 0 and the pieces are 1 and 2, so index
    // 2 is the second row of the set pieces.
    const auto wall = manager.studioObjects->at(0);
    const auto piece = manager.studioObjects->at(2);
    row(0, 0)->findChild<QPushButton*>("outlinerName")->click();
    row(1, 1)->findChild<QPushButton*>("outlinerName")->click();
    EXPECT_EQ(selection.get(), (std::set<QUuid> {wall->id, piece->id}));
    EXPECT_TRUE(row(1, 1)->property("selected").toBool());
    // A second click on a selected name takes that id out and leaves the other section's choice
    // alone.
    row(0, 0)->findChild<QPushButton*>("outlinerName")->click();
    EXPECT_EQ(selection.get(), std::set<QUuid> {piece->id});
    EXPECT_FALSE(wall->isSelected) << "the outliner's selection is its own";

    // Cameras share the same set of ids as objects, so one selection can hold both.
    auto* cameraRow = outliner.findChild<VirtualCameraOutlinerSection*>()->rows().at(0);
    cameraRow->findChild<QPushButton*>("cameraName")->click();
    EXPECT_TRUE(selection->contains(manager.virtualCameras->front()->id));

    // Collapsing drops the rows and keeps the count.
    auto* header = sections().at(1)->findChild<QPushButton*>("outlinerSectionHeader");
    // The header outlives the collapse, so the same pointer can open the section again.
    header->click();
    EXPECT_TRUE(sections().at(1)->rows().isEmpty());
    EXPECT_EQ(headers().at(2), "Set Pieces 2");
    header->click();
    EXPECT_EQ(sections().at(1)->rows().size(), 2);

    manager.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {3, 0, 0});
    EXPECT_EQ(headers().at(2), "Set Pieces 3");
    EXPECT_EQ(unnamedControls(&outliner), QStringList());
}

TEST_F(SceneOutlinerTest, TheEyeHidesTheObjectAndRenamingTrims)
{
    const auto wall = manager.studioObjects->at(0);
    // Kept for the whole check: the button must change its own symbol, both when clicked and when
    // the object is changed elsewhere.
    auto* eye = row(0, 0)->findChild<QToolButton*>("outlinerEye");
    eye->click();
    EXPECT_FALSE(wall->isVisible);
    EXPECT_TRUE(wall->node.isHidden());
    EXPECT_EQ(eye->property("symbolName"), "eye.slash");
    wall->isVisible = true;
    EXPECT_EQ(eye->property("symbolName"), "eye") << "the eye follows the object";

    // The field exists before renaming starts and is reused, so one pointer serves all the
    // attempts below.
    auto* field = row(0, 0)->findChild<QLineEdit*>("outlinerNameField");
    QTest::mouseDClick(row(0, 0)->findChild<QPushButton*>("outlinerName"), Qt::LeftButton);
    EXPECT_TRUE(row(0, 0)->isRenaming());
    field->setText("  Main Wall \t");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(wall->name.get(), "Main Wall");
    EXPECT_EQ(wall->node.name(), "Main Wall");
    row(0, 0)->startRenaming();
    // Nothing is left after trimming, so the old name stays.
    field->setText(" \t ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(wall->name.get(), "Main Wall");
    row(0, 0)->startRenaming();
    field->setText("Typed");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(row(0, 0)->isRenaming());
    EXPECT_EQ(wall->name.get(), "Main Wall");
    // Starting again must refill the field from the object; the text dropped by Escape must not
    // return.
    row(0, 0)->startRenaming();
    EXPECT_EQ(field->text(), "Main Wall");
}

TEST_F(SceneOutlinerTest, TheMenuRenamesAndPostsItsRequests)
{
    // Object 1 is the first set piece, which is row 0 of section 1; the menu and the row must
    // refer to the same object.
    const auto piece = manager.studioObjects->at(1);
    OutlinerObjectRow* target = row(1, 0);
    std::vector<std::pair<QString, QUuid>> posted;
    // Holds the subscriptions until the test ends. Declared after the list the callbacks write to,
    // it is destroyed before that list.
    std::vector<platform::Subscription> observers;
    for (const QString& name : {FunctionalContextMenu::duplicateObject, FunctionalContextMenu::deleteObject,
             FunctionalContextMenu::focusOnObject, FunctionalContextMenu::hideOthers})
        observers.push_back(
            platform::NotificationCenter::shared().addObserver(name, [&](const platform::Notification& n) {
                EXPECT_EQ(n.object, piece.get());
                posted.emplace_back(n.name, n.userInfo.value(FunctionalContextMenu::idKey).toUuid());
                EXPECT_EQ(FunctionalContextMenu::sender(n.userInfo), target) << "the row asked";
            }));
    QMenu menu;
    FunctionalContextMenu::populate(
        menu, piece, target, [target] { target->startRenaming(); }, [target] { target->duplicateObject(); },
        [target] { target->deleteObject(); });
    QStringList titles;
    for (auto* action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, QStringList({"Rename", "Duplicate", "-", "Focus", "Hide Others", "-", "Delete"}));
    // Triggers the entries from top to bottom, which fixes the order of the expected posts:
    // duplicate, focus, hide others, delete. Rename comes first but posts none of the observed
    // names; it opens the row's field instead.
    for (auto* action : menu.actions())
        if (!action->isSeparator())
            action->trigger();
    EXPECT_TRUE(target->isRenaming());
    // Renaming must open in the row that was asked, not in its neighbour.
    EXPECT_FALSE(row(1, 1)->isRenaming());
    const std::vector<std::pair<QString, QUuid>> expected {{"duplicateObject", piece->id},
        {"focusOnObject", piece->id}, {"hideOthers", piece->id}, {"deleteObject", piece->id}};
    EXPECT_EQ(posted, expected);
    // Still one wall and two pieces: the row does not duplicate or delete by itself, it leaves
    // that to whoever observes the requests.
    EXPECT_EQ(manager.studioObjects->size(), 3u) << "requests only";
}

TEST_F(SceneOutlinerTest, CameraRowsMarkTheActiveCameraAndHideTheirNode)
{
    // The manager already has one camera, as the count in the first test shows, so this makes two
    // and gives the active mark somewhere to move.
    manager.addCamera(studio::CameraAsset::predefinedCameras().front(), {0, 2, 8});
    auto* section = outliner.findChild<VirtualCameraOutlinerSection*>();
    ASSERT_EQ(section->rows().size(), 2);
    // Selecting through the manager must move the dot: it goes from the first row as it appears in
    // the second.
    manager.selectCamera(manager.virtualCameras->at(1));
    EXPECT_TRUE(section->rows().at(0)->findChild<QLabel*>("activeCameraDot")->isHidden());
    EXPECT_FALSE(section->rows().at(1)->findChild<QLabel*>("activeCameraDot")->isHidden());

    const auto camera = manager.virtualCameras->at(0);
    auto* eye = section->rows().at(0)->findChild<QToolButton*>("cameraEye");
    // The eye has to switch the camera's flag and its node together, and the second click must
    // bring the node back.
    eye->click();
    EXPECT_TRUE(camera->node.isHidden());
    EXPECT_FALSE(camera->isVisible);
    EXPECT_EQ(eye->property("symbolName"), "eye.slash");
    eye->click();
    EXPECT_FALSE(camera->node.isHidden());
}

} // namespace
