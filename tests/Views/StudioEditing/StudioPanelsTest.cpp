/*
 * Drives the studio editing widgets by finding their children by object name, clicking and typing,
 * and then checks the studio data behind them. The transform view works on a manager the test
 * holds, while the camera panel carries its own and lends it out through studioManager(). The menu
 * is exercised through the shared notification center in both directions: the test observes what
 * the items post, and posts the screen's shown state that enables them. Most checks build on the
 * state left by the steps before them, so statements inside a test cannot be reordered freely.
 */
#include "Views/StudioEditing/StudioToolButton.h"
#include "Views/StudioEditing/TransformPropertiesView.h"
#include "Views/StudioEditing/VirtualCameraDemoView.h"
#include "Views/StudioEditing/VirtualProductionCommands.h"

#include "UnnamedControls.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// The selection names the third piece, the camera and the first piece, deliberately out of stage
// order. Only the middle piece may remain afterwards; the camera counts as selected but deleteAll
// leaves it on the stage.
TEST(StudioPanelsTest, DeleteAllRemovesTheSelectedObjectsInStageOrder)
{
    studio::VirtualStudioManager manager;
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    for (int i = 0; i < 3; ++i)
        manager.addSetPieceFromAsset(pieces.at(i), {double(i), 0, 0});
    const auto first = manager.studioObjects->at(0);
    const auto third = manager.studioObjects->at(2);
    const QUuid camera = manager.virtualCameras->front()->id;
    // This published selection is empty, so the count of three below can only come from the ids
    // handed to the constructor.
    const platform::Published<std::set<QUuid>> screenSelection {std::set<QUuid>()};
    TransformPropertiesView view({third->id, camera, first->id}, manager, screenSelection);
    EXPECT_EQ(view.findChild<QLabel*>("selectionCount")->text(), "3 objects selected");
    view.findChild<QPushButton*>("deleteAll")->click();
    ASSERT_EQ(manager.studioObjects->size(), 1u);
    EXPECT_EQ(manager.studioObjects->front()->name.get(), pieces.at(1).name);
    EXPECT_EQ(manager.virtualCameras->size(), 1u);
    // The view still holds the ids of pieces that are already gone. A second run must ignore them
    // and not touch the remaining piece.
    view.deleteAll();
    EXPECT_EQ(manager.studioObjects->size(), 1u);

    TransformPropertiesView one({camera}, manager, screenSelection);
    EXPECT_EQ(one.findChild<QLabel*>("selectionCount")->text(), "1 objects selected");
}

// The steps form one chain: two cameras are added to the default one, the second is selected and
// moved, and then the active state passes from it to the first.
TEST(StudioPanelsTest, TheCameraTestPanelAddsMovesAndActivatesItsOwnCameras)
{
    VirtualCameraDemoView panel;
    auto& manager = panel.studioManager();
    EXPECT_FALSE(panel.findChild<QLabel*>("selectCameraHint")->isHidden());
    // The panel is never shown, so isVisible() would be false for every mark. isVisibleTo() asks
    // whether a mark would appear if the panel did.
    const auto marked = [&] {
        int shown = 0;
        for (QLabel* mark : panel.findChildren<QLabel*>("activeCameraMark"))
            shown += mark->isVisibleTo(&panel) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(marked(), 0) << "the default camera starts inactive, without its red mark";
    auto* add = panel.findChild<QPushButton*>("addTestCamera");
    add->click();
    add->click();
    ASSERT_EQ(manager.virtualCameras->size(), 3u);
    EXPECT_EQ(manager.virtualCameras->at(1)->name.get(), "Camera 2");
    // Each added camera stands 2 further along z than the one before, 8 and then 10, so new
    // cameras do not land on top of each other.
    EXPECT_EQ(manager.virtualCameras->at(1)->node.position(), osg::Vec3d(0, 2, 8));
    EXPECT_EQ(manager.virtualCameras->at(2)->node.position(), osg::Vec3d(0, 2, 10));
    // A parent on the node shows that the camera was attached to the scene and not merely appended
    // to the list.
    EXPECT_TRUE(manager.virtualCameras->at(2)->node.parent().has_value());

    const auto second = manager.virtualCameras->at(1);
    panel.selectCamera(second->id);
    EXPECT_EQ(panel.findChild<QLabel*>("selectedCameraName")->text(), "Selected: Camera 2");
    auto* y = panel.findChild<QLineEdit*>("cameraCoordinateY");
    EXPECT_EQ(y->text(), "2");
    for (const char* typed : {"4", "inf", "abc"}) {
        // Selecting the old text first makes the keystrokes replace it; otherwise "4" would be
        // typed next to the "2" already in the field.
        y->selectAll();
        QTest::keyClicks(y, typed);
        QTest::keyClick(y, Qt::Key_Return);
    }
    EXPECT_EQ(second->node.position(), osg::Vec3d(0, 4, 8));
    EXPECT_EQ(second->position.get(), osg::Vec3d(0, 4, 8)) << "the camera keeps its node's position";
    // After the two rejected entries the field has to fall back to the last accepted value instead
    // of keeping the typed text.
    EXPECT_EQ(y->text(), "4");

    // The second camera is made active first so that activating the first one has something to
    // switch off. That proves at most one camera is active and one mark is shown.
    panel.findChild<QPushButton*>("setActiveCamera")->click();
    panel.selectCamera(manager.virtualCameras->at(0)->id);
    panel.findChild<QPushButton*>("setActiveCamera")->click();
    EXPECT_TRUE(manager.virtualCameras->at(0)->isActive);
    EXPECT_FALSE(second->isActive);
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(unnamedControls(&panel), QStringList());

    // The first panel now holds three cameras, so a count of one here shows that the two panels do
    // not share a manager.
    VirtualCameraDemoView fresh;
    EXPECT_EQ(fresh.studioManager().virtualCameras->size(), 1u) << "a stage of its own";
}

// The tooltip joins the tool's name and its shortcut, while the accessible name leaves the
// shortcut out. Clicks reach the host through the callback, once per click.
TEST(StudioPanelsTest, AToolButtonShowsItsToolAndCallsItsHost)
{
    int calls = 0;
    StudioToolButton light(StudioToolType::light, false, [&] { ++calls; });
    EXPECT_EQ(light.toolTip(), "Light (Shift+L)");
    EXPECT_EQ(light.accessibleName(), "Light");
    EXPECT_EQ(light.findChild<QLabel*>("toolShortcut")->text(), "Shift+L");
    light.setSelected(true);
    light.click();
    light.click();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(light.isSelected());
    EXPECT_EQ(StudioToolButton(StudioToolType::select, true, [] {}).toolTip(), "Select (Tab)");
    EXPECT_EQ(StudioToolButton(StudioToolType::staging, false, [] {}).toolTip(), "Staging (T)");
}

// Checks the menu in three stages: disabled before the screen is announced, working while it is
// shown, and disabled again after it goes.
TEST(StudioPanelsTest, TheVirtualStudioMenuPostsItsTogglesAndAsksTheScreenForItsToolsWhileItIsShown)
{
    QMenuBar bar;
    QMenu* menu = VirtualProductionCommands::addTo(bar);
    EXPECT_EQ(menu->title(), "Virtual Studio");
    QStringList posted;
    // The center is shared by the whole process and the observers capture the local list by
    // reference. Declared after that list, the subscriptions are destroyed before it.
    std::vector<platform::Subscription> observers;
    namespace Names = platform::NotificationNames;
    for (const QString& name : {Names::toggleCommandPalette, VirtualProductionCommands::openStudioWorkspace,
             Names::toggleLeftPanel, Names::toggleRightPanel, VirtualProductionCommands::chooseStudioTool})
        observers.push_back(
            platform::NotificationCenter::shared().addObserver(name, [&](const platform::Notification& n) {
                // A notification without a key adds an empty string, so only the tool items carry
                // a suffix: the Select tool is recorded as "chooseStudioToolv".
                posted << n.name + n.userInfo.value(VirtualProductionCommands::keyKey).toString();
            }));
    QStringList titles;
    // Relies on the three tool items being the last entries of the menu; anything appended after
    // them would shift this slice.
    const auto tools = menu->actions().mid(menu->actions().size() - 3);
    // Every item but the workspace's acts on the studio screen, so none acts while it is hidden.
    QList<QAction*> screenItems;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->text() != "Open Studio Workspace…")
            screenItems << action;
    ASSERT_EQ(screenItems.size(), 6);
    const auto expectEnabled = [&](bool enabled, const char* why) {
        for (QAction* item : screenItems)
            EXPECT_EQ(item->isEnabled(), enabled) << item->text().toStdString() << ": " << why;
    };
    expectEnabled(false, "greyed while no studio screen is shown");
    // No event loop runs between this post and the checks below, so the menu has to update its
    // items during the call itself.
    platform::NotificationCenter::shared().post(
        VirtualProductionCommands::studioScreenShown, nullptr, {{VirtualProductionCommands::shownKey, true}});
    for (QAction* action : menu->actions()) {
        // An item without a shortcut still gets the joining space, which is why the workspace
        // entry is expected with a trailing blank.
        titles << (action->isSeparator() ? QStringLiteral("-")
                                         : action->text() + u' ' + action->shortcut().toString());
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        // QAction::trigger() does nothing on a disabled action, so the list of posted names fills
        // up only because the screen was announced first. Separators are triggered too and must
        // post nothing.
        action->trigger();
    }
    EXPECT_EQ(titles,
        QStringList(
            {"Toggle Command Palette Ctrl+K", "Open Studio Workspace… ", "-", "Toggle Tools Panel Ctrl+1",
                "Toggle Properties Panel Ctrl+2", "-", "Select Tool V", "LED Wall Tool L", "Camera Tool C"}));
    EXPECT_EQ(posted,
        QStringList({"toggleCommandPalette", "openStudioWorkspace", "toggleLeftPanel", "toggleRightPanel",
            "chooseStudioToolv", "chooseStudioTooll", "chooseStudioToolc"}));
    // The standard shortcuts stay free: no item takes a Ctrl key the rest of the program means
    // otherwise, and the tool letters act inside the menu only.
    for (QAction* tool : tools)
        EXPECT_EQ(tool->shortcutContext(), Qt::WidgetShortcut);
    // The first five resolve to the platform's own bindings at run time; the last two are fixed
    // combinations.
    const std::array<QKeySequence, 7> standards {QKeySequence(QKeySequence::Copy),
        QKeySequence(QKeySequence::Paste), QKeySequence(QKeySequence::Cut), QKeySequence(QKeySequence::Undo),
        QKeySequence(QKeySequence::SelectAll), QKeySequence(Qt::CTRL | Qt::Key_L),
        QKeySequence(Qt::CTRL | Qt::Key_Tab)};
    for (const QKeySequence& standard : standards) {
        for (QAction* action : menu->actions())
            EXPECT_NE(action->shortcut(), standard) << action->text().toStdString();
    }
    platform::NotificationCenter::shared().post(VirtualProductionCommands::studioScreenShown, nullptr,
        {{VirtualProductionCommands::shownKey, false}});
    expectEnabled(false, "greyed again once the screen goes");
}

} // namespace
