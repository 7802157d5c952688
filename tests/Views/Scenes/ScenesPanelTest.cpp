/*
 * Drives the scenes panel as an operator would, through its buttons, list rows, context menu and
 * rename field, and checks the outcome in the scenes manager and the layer stack manager it is
 * built on. The fixture holds both managers and one shown panel, so a change made straight on a
 * manager must reach the panel, and a click must reach the managers. Saving stores the program
 * layers in a new scene and selects it; applying puts a scene's layers back on program. Context
 * menus and scene rows are looked up by scene id, which stays the same while positions shift.
 */
#include "Views/Scenes/ScenesPanel.h"
#include "Views/Scenes/SceneRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaroy;
using production::CompositedLayer;

namespace {

class ScenesPanelTest : public ::testing::Test {
protected:
    void SetUp() override { panel.show(); }

    const std::vector<production::SceneLayout>& scenes() const { return scenesManager.scenes.get(); }
    // Triggers the entry with this text in the scene's context menu. A text that matches no action
    // does nothing and reports nothing, so the expectations after the call are what show that the
    // entry was there.
    void choose(const QUuid& sceneID, const QString& entry)
    {
        for (QAction* action : panel.contextMenu(sceneID)->actions()) {
            if (action->text() == entry)
                action->trigger();
        }
    }

    // Both managers stand before the panel that is built on them: members are constructed in this
    // order and destroyed in reverse, so the panel goes first.
    production::ScenesManager scenesManager;
    production::LayerStackManager layerManager;
    views::ScenesPanel panel {scenesManager, layerManager};
};

TEST_F(ScenesPanelTest, SavesAndAppliesTheProgramStack)
{
    EXPECT_FALSE(panel.findChild<QLabel*>(QStringLiteral("scenesEmptyText"))->isHidden());
    EXPECT_TRUE(panel.list()->isHidden());
    EXPECT_TRUE(panel.applyButton()->isHidden());

    layerManager.addCameraLayer(QUuid::createUuid(), QStringLiteral("Cam"));
    // A copy, not a reference: the stack is emptied and refilled below before it is compared with
    // this.
    const auto saved = layerManager.layers.get();
    panel.newSceneButton()->click();
    ASSERT_EQ(scenes().size(), 1u);
    EXPECT_EQ(scenes()[0].name, QStringLiteral("Scene 1"));
    EXPECT_EQ(scenesManager.selectedSceneID.get(), scenes()[0].id);
    EXPECT_FALSE(panel.applyButton()->isHidden());
    EXPECT_EQ(panel.list()->currentRow(), 0);

    // An empty stack makes an empty scene; applying it empties program.
    layerManager.removeLayer(saved[0].id);
    panel.newSceneButton()->click();
    EXPECT_EQ(scenes()[1].name, QStringLiteral("Scene 2"));
    EXPECT_TRUE(scenes()[1].layers.empty());

    // Program and preview now get layers that differ from the first scene's, and a layer is
    // selected, so the checks after the apply can tell replaced layers, a cleared selection and an
    // untouched preview from leftovers.
    layerManager.addCameraLayer(QUuid::createUuid(), QStringLiteral("Other"));
    layerManager.selectLayer(layerManager.layers->front().id, false);
    layerManager.addCameraLayer(QUuid::createUuid(), QStringLiteral("Preview only"));
    layerManager.setLayers(layerManager.layers.get(), true);
    const auto preview = layerManager.previewLayers.get();
    // The row's own button applies its scene, selected or not.
    panel.row(scenes()[0].id)->applyButton()->click();
    EXPECT_EQ(layerManager.layers.get(), saved);
    EXPECT_FALSE(layerManager.selectedLayerID.get());
    EXPECT_EQ(layerManager.previewLayers.get(), preview);
    EXPECT_EQ(scenesManager.selectedSceneID.get(), scenes()[1].id);
    // The panel's own button goes by the selection, which is still Scene 2 with its empty stack.
    panel.applyButton()->click();
    EXPECT_TRUE(layerManager.layers->empty());

    panel.list()->setCurrentRow(0);
    EXPECT_EQ(scenesManager.selectedSceneID.get(), scenes()[0].id);
}

TEST_F(ScenesPanelTest, EachRowNamesItsSceneAndItsApplyForAssistiveTools)
{
    panel.newSceneButton()->click();
    panel.newSceneButton()->click();
    scenesManager.renameScene(scenes()[1].id, QStringLiteral("Wide Shot"));
    ASSERT_EQ(panel.list()->count(), 2);
    const QStringList names {QStringLiteral("Scene 1"), QStringLiteral("Wide Shot")};
    for (int at = 0; at < 2; ++at) {
        QListWidgetItem* item = panel.list()->item(at);
        EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString(), names[at]);
        auto* apply
            = panel.list()->itemWidget(item)->findChild<QToolButton*>(QStringLiteral("applySceneButton"));
        ASSERT_TRUE(apply);
        EXPECT_EQ(apply->accessibleName(), QStringLiteral("Apply Scene"));
        EXPECT_EQ(apply->accessibleDescription(), names[at]);
        // The rows' own buttons are out of a screen reader's reach: the panel's Apply names the selected one.
        panel.list()->setCurrentRow(at);
        EXPECT_EQ(panel.applyButton()->accessibleName(), QStringLiteral("Apply"));
        EXPECT_EQ(panel.applyButton()->accessibleDescription(), names[at]);
    }
}

TEST_F(ScenesPanelTest, RenamesDuplicatesAndDeletesFromTheContextMenu)
{
    scenesManager.createScene({}, QStringLiteral("Intro"));
    // Copied, because the list that scenes() refers to changes with the edits below.
    const QUuid intro = scenes()[0].id;
    choose(intro, QStringLiteral("Duplicate"));
    ASSERT_EQ(scenes().size(), 2u);
    EXPECT_EQ(scenes()[1].name, QStringLiteral("Intro Copy"));
    EXPECT_EQ(scenesManager.selectedSceneID.get(), intro);
    choose(scenes()[1].id, QStringLiteral("Duplicate"));
    EXPECT_EQ(scenes()[2].name, QStringLiteral("Intro Copy Copy"));

    choose(intro, QStringLiteral("Rename"));
    EXPECT_EQ(panel.renamingSceneID(), intro);
    QLineEdit* field = panel.row(intro)->renameField();
    EXPECT_FALSE(field->isHidden());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Wide"));
    EXPECT_EQ(scenes()[0].name, QStringLiteral("Wide"));
    EXPECT_EQ(scenes()[1].name, QStringLiteral("Intro Copy"));
    // The field stays the same one while it renames at every keystroke.
    EXPECT_EQ(panel.row(intro)->renameField(), field);
    // Rename mode moves to another row, keeping what was typed.
    choose(scenes()[1].id, QStringLiteral("Rename"));
    EXPECT_TRUE(panel.row(intro)->renameField()->isHidden());
    EXPECT_EQ(panel.row(intro)->shownName(), QStringLiteral("Wide"));
    QLineEdit* second = panel.row(scenes()[1].id)->renameField();
    second->clear();
    // clear() is a change by code, for which QLineEdit sends textChanged but not textEdited; a
    // typed letter taken back empties the field from the keyboard as well. The empty name is
    // accepted and stays once Return ends the renaming.
    QTest::keyClicks(second, QStringLiteral("x"));
    QTest::keyClick(second, Qt::Key_Backspace);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_FALSE(panel.renamingSceneID());
    EXPECT_EQ(scenes()[1].name, QString());

    // Deleting an unselected scene leaves the selection alone. Deleting the selected one clears it
    // instead of moving it to a neighbour, and Apply hides although one scene is left.
    choose(scenes()[2].id, QStringLiteral("Delete"));
    EXPECT_EQ(scenesManager.selectedSceneID.get(), intro);
    choose(intro, QStringLiteral("Delete"));
    EXPECT_FALSE(scenesManager.selectedSceneID.get());
    EXPECT_TRUE(panel.applyButton()->isHidden());
    ASSERT_EQ(scenes().size(), 1u);
    EXPECT_EQ(panel.list()->count(), 1);
}

} // namespace
