// The studio workspace on a real stage: its keys while it holds the focus, the selection
// operations with camera and stale ids, the templates, the toolbar, the side columns and the
// properties panel, and how the menu's request opens one window.
#include "Views/VirtualProduction/Workspace/StudioWorkspaceView.h"
#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/Workspace/CommandItem.h"
#include "Views/VirtualProduction/Workspace/CommandPaletteView.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceOpener.h"
#include "Views/VirtualProduction/Workspace/WorkspacePropertiesPanel.h"
#include "Views/VirtualProduction/Workspace/WorkspaceSidebar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceStatusBar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceToolbar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceViewportArea.h"

#include "Views/StudioEditing/FunctionalContextMenu.h"
#include "Views/StudioEditing/ObjectPropertiesView.h"
#include "Views/StudioEditing/OutlinerObjectRow.h"
#include "Views/Style/TahoeDesign.h"

#include "Studio/VirtualStudioManager.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Gives each test its own stage with a workspace on it. The order of the members matters: the
// workspace takes the stage by reference and `state` refers into the workspace, and as members are
// destroyed in reverse, the workspace goes before the stage it uses.
struct WorkspaceScreen : ::testing::Test {
    studio::VirtualStudioManager stage;
    StudioWorkspaceView workspace {stage};
    // A reference, not a copy: the tests write it to drive the widgets and read it to see what
    // keys and buttons did.
    StudioWorkspaceState& state = workspace.state();
    platform::Published<QString> searchText {QString()};

    // Renames its own copy of the first catalog piece, so pieces added here differ in name and
    // position but not in shape. The result is read from the back of the list, which relies on the
    // stage appending what it adds.
    std::shared_ptr<studio::StudioObject> addPiece(const QString& name, const osg::Vec3d& position)
    {
        auto piece = studio::SetPieceAsset::predefinedPieces().front();
        piece.name = name;
        stage.addSetPieceFromAsset(piece, position);
        return stage.studioObjects.get().back();
    }
    // Searches the scene's direct children alone; a node nested deeper would count as not in the
    // scene.
    bool inScene(const platform::SceneNode& node) const
    {
        const auto children = stage.scene().children();
        return std::ranges::find(children, node) != children.end();
    }
    // Finds by accessible name among the push buttons. The mode and view buttons are tool buttons
    // and need `toggle`. An unknown name gives null, which most callers dereference straight away,
    // so a renamed button ends the test with a crash rather than a message.
    QPushButton* toolbarButton(const QString& name) const
    {
        for (auto* button : workspace.topToolbar()->findChildren<QPushButton*>())
            if (button->accessibleName() == name)
                return button;
        return nullptr;
    }
    // The counterpart of `toolbarButton` for the checkable tool buttons, with the same null for a
    // name it does not find.
    QToolButton* toggle(const QString& name) const
    {
        for (auto* button : workspace.topToolbar()->findChildren<QToolButton*>())
            if (button->accessibleName() == name)
                return button;
        return nullptr;
    }
    // Through the window, as the platform delivers keys, so that shortcuts are looked up; a
    // button's shortcut clicks it a moment later.
    void shortcut(Qt::Key key) { QTest::keyClick(workspace.windowHandle(), key, Qt::ControlModifier); }
    // Runs the event loop until the condition holds. A timeout is recorded as a failure but does
    // not stop the caller, so a test that goes on to index into a list still needs an ASSERT of
    // its own on the size.
    static void expectSoon(const std::function<bool()>& condition, const char* what)
    {
        EXPECT_TRUE(test::spinUntil(condition)) << what;
    }
    // Answers the template's question, or the one named, with the named button.
    void answer(const char* button, const char* questionName = "replaceSetQuestion")
    {
        QMessageBox* question = nullptr;
        // The shortcut or click that raises the question may not have been handled yet, so the box
        // is looked up again on each turn and must also be visible. A failed ASSERT leaves this
        // helper only; the calling test carries on.
        ASSERT_TRUE(test::spinUntil([&] {
            question = workspace.findChild<QMessageBox*>(questionName);
            return question && question->isVisible();
        }));
        // Found by object name, not by the text the button shows.
        auto* choice = question->findChild<QPushButton*>(button);
        ASSERT_TRUE(choice);
        choice->click();
        // No window manager hands the activation back to the workspace as the question closes.
        workspace.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&workspace));
    }
    // Needed before `shortcut`, which sends its key to the window handle, and before any check of
    // `isVisible()`, which is false for the children of a window that was never shown.
    void showActive()
    {
        workspace.resize(1440, 900);
        workspace.show();
        workspace.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&workspace));
        // Comes after the activation and puts the focus on the workspace itself instead of one of
        // its children, so that plain keys reach it first.
        workspace.setFocus();
    }
};

TEST_F(WorkspaceScreen, PlainKeysSetTheModeAndToolOnlyWhileItHoldsTheFocus)
{
    showActive();
    // A key with the mode and tool expected after it. Both are checked for every key, so a mode
    // key that disturbed the tool, or the reverse, would show.
    struct Case {
        Qt::Key key;
        TransformMode mode;
        StudioToolType tool;
    };
    // The rows run in order on one state and build on each other. R, S and G change the mode and
    // leave the tool at select; G comes last of the three, so the tool rows all expect move.
    // Return changes nothing, hence staging twice, and Tab goes back to select.
    const Case cases[] {{Qt::Key_R, TransformMode::rotate, StudioToolType::select},
        {Qt::Key_S, TransformMode::scale, StudioToolType::select},
        {Qt::Key_G, TransformMode::move, StudioToolType::select},
        {Qt::Key_L, TransformMode::move, StudioToolType::ledWall},
        {Qt::Key_C, TransformMode::move, StudioToolType::camera},
        {Qt::Key_P, TransformMode::move, StudioToolType::setPiece},
        {Qt::Key_T, TransformMode::move, StudioToolType::staging},
        {Qt::Key_Return, TransformMode::move, StudioToolType::staging},
        {Qt::Key_Tab, TransformMode::move, StudioToolType::select}};
    for (const Case& c : cases) {
        // Sent to whatever holds the focus, not to the workspace by name, so a key that moved the
        // focus would send the next one astray.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(state.transformMode.get(), c.mode) << c.key;
        EXPECT_EQ(state.selectedTool.get(), c.tool) << c.key;
        EXPECT_EQ(QApplication::focusWidget(), &workspace) << "the key moves no focus";
    }
    workspace.viewport()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L);
    EXPECT_EQ(state.selectedTool.get(), StudioToolType::ledWall) << "the viewport passes the tool keys on";
    // Tab is the key Qt normally uses to move the focus on; here it must pick the select tool and
    // leave the focus in the viewport.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(state.selectedTool.get(), StudioToolType::select);
    EXPECT_EQ(QApplication::focusWidget(), workspace.viewport());

    auto* search = workspace.leftSidebar()->findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    search->setFocus();
    // Both letters are tool or mode keys: leaked to the workspace, they would set rotate and
    // ledWall. The state still reads move and select, so the field kept them as text.
    QTest::keyClicks(QApplication::focusWidget(), "rl");
    EXPECT_EQ(state.transformMode.get(), TransformMode::move);
    EXPECT_EQ(state.selectedTool.get(), StudioToolType::select);
}

TEST_F(WorkspaceScreen, DeleteKeepsLockedObjectsSelectedAndEmptiesTheSelectionOfCamerasAndStaleIds)
{
    const auto locked = addPiece("Desk", {0, 0, 0});
    locked->isLocked = true;
    const auto deleted = addPiece("Chair", {1, 0, 0});
    const auto kept = addPiece("Lamp", {2, 0, 0});
    const auto camera = stage.virtualCameras.get().front();
    // One id of each kind: a locked object, an unlocked one, a camera and an id that names
    // nothing. `kept` is left out, to show that an unselected object survives.
    state.selectedObjects = {locked->id, deleted->id, camera->id, QUuid::createUuid()};
    showActive();
    QTest::keyClick(&workspace, Qt::Key_Backspace);
    EXPECT_EQ(stage.studioObjects.get(), std::vector({locked, kept}));
    EXPECT_TRUE(inScene(locked->node));
    EXPECT_FALSE(inScene(deleted->node));
    // The camera's id leaves the selection, but the camera itself stays on the stage.
    EXPECT_EQ(stage.virtualCameras.get(), std::vector({camera}));
    EXPECT_EQ(state.selectedObjects.get(), std::set({locked->id}));
    // Now the locked object alone is selected, so a second press finds nothing it may delete and
    // the count stays at two.
    QTest::keyClick(&workspace, Qt::Key_Backspace);
    EXPECT_EQ(stage.studioObjects.get().size(), 2u);
}

TEST_F(WorkspaceScreen, SelectAllTakesTheObjectsAndNoCamera)
{
    const QUuid camera = stage.virtualCameras.get().front()->id;
    // With no objects on the stage, Select All still replaces the selection, so the camera's id
    // goes and the result is empty rather than unchanged.
    state.selectedObjects = {camera};
    workspace.selectAll();
    EXPECT_TRUE(state.selectedObjects.get().empty());
    const auto a = addPiece("A", {});
    const auto b = addPiece("B", {});
    // Starts from ids that must not survive: the new selection is built from the stage's objects,
    // not added to the old one.
    state.selectedObjects = {camera, QUuid::createUuid()};
    workspace.selectAll();
    EXPECT_EQ(state.selectedObjects.get(), std::set({a->id, b->id}));
}

TEST_F(WorkspaceScreen, DuplicateCopiesTheSelectedObjectsWithTheirPartsAndSelectsTheCopies)
{
    const auto desk = addPiece("Desk", {0, 0, 0});
    desk->rotation = osg::Vec3d(0, 1, 0);
    desk->scale = osg::Vec3d(2, 2, 2);
    // Added after the desk so that the indexes below are fixed: desk 0, wall 1, the two copies 2
    // and 3.
    stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2, -5});
    const auto wall = stage.studioObjects.get().back();
    state.selectedObjects = {desk->id};
    workspace.duplicateSelected();
    // The first call selects its copy, so this one duplicates the copy and not the desk. That is
    // where "Desk Copy Copy" and the doubled offset come from.
    workspace.duplicateSelected();
    const auto& objects = stage.studioObjects.get();
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], desk);
    EXPECT_EQ(desk->name.get(), "Desk");
    for (int copy : {2, 3}) {
        const auto& object = objects[copy];
        EXPECT_EQ(object->name.get(), copy == 2 ? "Desk Copy" : "Desk Copy Copy");
        // Each copy lies one unit further along x and z than its source. From the desk at the
        // origin, index 2 gives (1, 0, 1) and index 3, copied from that, gives (2, 0, 2).
        EXPECT_EQ(object->position.get(), osg::Vec3d(copy - 1, 0, copy - 1));
        EXPECT_EQ(object->rotation.get(), desk->rotation.get());
        EXPECT_EQ(object->scale.get(), desk->scale.get());
        EXPECT_EQ(object->type.get(), studio::StudioTool::setPiece);
        // The source's parts, so the copy takes the room its source does.
        EXPECT_GT(desk->node.bounds().radius(), 1);
        // The bound above makes this comparison mean something: two nodes without any parts could
        // have equal radii as well.
        EXPECT_NEAR(object->node.bounds().radius(), desk->node.bounds().radius(), 1e-6);
        EXPECT_TRUE(inScene(object->node));
    }
    EXPECT_EQ(state.selectedObjects.get(), std::set({objects[3]->id}));

    // The selection is a set, so the order written here is lost. The copies are expected in the
    // order of their sources on the stage, desk at 4 and wall at 5, and the camera's id adds
    // nothing: four objects become six.
    state.selectedObjects = {wall->id, desk->id, stage.virtualCameras.get().front()->id};
    workspace.duplicateSelected();
    ASSERT_EQ(stage.studioObjects.get().size(), 6u);
    const auto deskCopy = stage.studioObjects.get()[4];
    const auto wallCopy = stage.studioObjects.get()[5];
    EXPECT_EQ(deskCopy->name.get(), "Desk Copy");
    EXPECT_EQ(wallCopy->name.get(), wall->name.get() + " Copy");
    EXPECT_EQ(state.selectedObjects.get(), std::set({deskCopy->id, wallCopy->id}));
    EXPECT_TRUE(wallCopy->node.childNamed("screen")) << "a wall's copy shows a screen like its source";

    // With a camera alone there is nothing to copy, yet the selection is still replaced, by an
    // empty one.
    state.selectedObjects = {stage.virtualCameras.get().front()->id};
    workspace.duplicateSelected();
    EXPECT_EQ(stage.studioObjects.get().size(), 6u);
    EXPECT_TRUE(state.selectedObjects.get().empty());
}

TEST_F(WorkspaceScreen, ADuplicatedLightsFixtureCastsNoShadowAsItsSourcesDoesNot)
{
    const auto light = stage.addLight(studio::LightAsset::predefinedLights()[0], {0, 3, 0});
    state.selectedObjects = {light->id};
    workspace.duplicateSelected();
    const auto copy = stage.studioObjects.get().back();
    ASSERT_NE(copy, light);
    // Each part by name with whether it casts; the source's selection outline has no copy.
    const std::function<void(const platform::SceneNode&, std::multiset<std::pair<QString, bool>>&)> parts
        = [&](const platform::SceneNode& node, std::multiset<std::pair<QString, bool>>& found) {
              // Walks the whole tree below the node, leaving out an outline together with anything
              // under it. The lambda is held in a std::function so that it can call itself by
              // name.
              for (const platform::SceneNode& child : node.children())
                  if (!child.name().startsWith(QStringLiteral("selection_outline_"))) {
                      found.emplace(child.name(), child.castsShadow());
                      parts(child, found);
                  }
          };
    // Multisets, as several parts may share a name: the comparison then also fails when the copy
    // has one part too few or too many.
    std::multiset<std::pair<QString, bool>> source, copied;
    parts(light->node, source);
    parts(copy->node, copied);
    // Guards the comparison below: if every part of the source cast a shadow, equal sets would say
    // nothing about parts that must not.
    EXPECT_TRUE(std::ranges::any_of(source, [](const auto& part) { return !part.second; }));
    EXPECT_EQ(copied, source);
}

TEST_F(WorkspaceScreen, TemplatesRebuildTheStageFromTheirButtonsAndKeys)
{
    showActive();
    // Nothing has been built on this stage yet, so no question comes up and the test need not
    // answer one.
    shortcut(Qt::Key_1);
    expectSoon([&] { return stage.studioObjects.get().size() == 2; },
        "on a stage as made Ctrl+1 loads News at once");
    const auto& objects = stage.studioObjects.get();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->name.get(), "Broadcast Main (16:9)");
    EXPECT_EQ(objects[0]->position.get(), osg::Vec3d(0, 2, -5));
    EXPECT_EQ(objects[1]->name.get(), "News Desk");
    EXPECT_EQ(objects[1]->position.get(), osg::Vec3d(0, 0, -2));
    const auto& cameras = stage.virtualCameras.get();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0]->name.get(), "Main Camera");
    EXPECT_EQ(cameras[0]->position.get(), osg::Vec3d(0, 1.5, 4));
    EXPECT_EQ(cameras[1]->name.get(), "Side Camera");
    EXPECT_EQ(cameras[1]->position.get(), osg::Vec3d(3, 1.5, 1));
    EXPECT_TRUE(inScene(cameras[1]->node));
    // Building the set leaves no camera selected, although it has just made two.
    EXPECT_EQ(stage.selectedCamera.get(), nullptr);

    // Over a set each template asks, and each builds something of its own.
    struct Case {
        Qt::Key key;
        const char* piece;
        std::size_t cameras;
    };
    // News comes round again at the end because its first load had no set to replace; here it has
    // to ask and clear the stage like the others. Each piece named is one that the template before
    // it does not supply.
    for (const Case& c : {Case {Qt::Key_2, "Guest Sofa", 2}, Case {Qt::Key_3, "Coffee Table", 2},
             Case {Qt::Key_4, "Performance Stage", 3}, Case {Qt::Key_1, "News Desk", 2}}) {
        SCOPED_TRACE(c.piece);
        // A copy of the list, whose shared pointers keep the replaced objects alive, so that their
        // nodes can still be looked for after the template has taken them off the stage.
        const auto replaced = stage.studioObjects.get();
        shortcut(c.key);
        answer("replaceSetButton");
        EXPECT_TRUE(std::ranges::any_of(
            stage.studioObjects.get(), [&](const auto& object) { return object->name.get() == c.piece; }));
        EXPECT_EQ(stage.virtualCameras->size(), c.cameras);
        EXPECT_FALSE(inScene(replaced.front()->node)) << "replaced objects leave the stage";
    }
}

// A template over a set is asked first; refused, the set stays as it was for the next save; undo
// brings a replaced set back, its cameras by their ids.
TEST_F(WorkspaceScreen, ATemplateOverASetAsksFirstAndUndoBringsTheSetBack)
{
    // From the catalog and renamed, as the user makes one, so that the set can build it again.
    stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {1, 0, 2});
    const auto old = stage.studioObjects->back();
    old->name = QStringLiteral("Old");
    old->isLocked = true;
    // Kept as an id rather than a pointer, since undo is held to bringing back a camera with the
    // same identity, not the same object in memory.
    const QUuid defaultCamera = stage.virtualCameras->front()->id;
    state.selectedObjects = {old->id};
    showActive();
    // The whole set as JSON serves as one snapshot: comparing it later covers the objects, their
    // lock and the cameras without listing their fields.
    const auto before = stage.stageSet().toJson();
    shortcut(Qt::Key_2);
    answer("keepSetButton");
    EXPECT_EQ(stage.stageSet().toJson(), before) << "refused, nothing changes";
    EXPECT_FALSE(toolbarButton("Undo Template")->isVisible());

    // The toolbar button this time, where the refusal above went through the key, so both ways in
    // are seen to ask.
    toolbarButton("Talk Show")->click();
    answer("replaceSetButton");
    EXPECT_FALSE(inScene(old->node));
    // The id stays selected while its object is off the stage, so the selection can hold ids that
    // name nothing for a time.
    EXPECT_EQ(state.selectedObjects.get(), std::set({old->id})) << "the selection stays";
    ASSERT_TRUE(toolbarButton("Undo Template")->isVisible());
    shortcut(Qt::Key_Z);
    ASSERT_TRUE(test::spinUntil([&] { return stage.studioObjects->size() == 1; }))
        << "Ctrl+Z brings the set back";
    // Read afresh from the stage: `old` still points to the object whose node the template took
    // out.
    const auto back = stage.studioObjects->front();
    EXPECT_EQ(back->name.get(), "Old");
    EXPECT_EQ(back->position.get(), osg::Vec3d(1, 0, 2));
    EXPECT_TRUE(back->isLocked.get());
    ASSERT_EQ(stage.virtualCameras->size(), 1u);
    EXPECT_EQ(stage.virtualCameras->front()->id, defaultCamera);
    EXPECT_EQ(stage.stageSet().toJson(), before);
    EXPECT_FALSE(toolbarButton("Undo Template")->isVisible()) << "one set is kept, once";
}

// Undo reaches back over the template only: once the set changes by anything else, here or on a
// screen sharing the stage, Ctrl+Z keeps that work and the button goes.
TEST_F(WorkspaceScreen, AnEditAfterATemplateKeepsItsWorkFromUndo)
{
    // Each edit goes straight to the stage and past the workspace, as one made on another screen
    // would. They cover a changed property, an added object, a removed one and a change to a
    // camera.
    const struct {
        const char* name;
        std::function<void(studio::VirtualStudioManager&)> edit;
    } edits[] {
        {"a move", [](auto& stage) { stage.studioObjects->front()->position = osg::Vec3d(4, 0, 4); }},
        {"a new object",
            [](auto& stage) {
                stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {1, 2, 1});
            }},
        {"a delete",
            [](auto& stage) { stage.deleteUnlockedObjects({stage.studioObjects->front()}, nullptr); }},
        {"a camera renamed",
            [](auto& stage) { stage.virtualCameras->front()->name = QStringLiteral("Wide"); }},
    };
    showActive();
    for (const auto& each : edits) {
        SCOPED_TRACE(each.name);
        // Every edit starts from the same stage. The piece added next matters too: without a set
        // to replace, the template would not ask and `answer` would wait in vain.
        stage.resetStage();
        addPiece(QStringLiteral("Old"), {1, 0, 2});
        toolbarButton("Talk Show")->click();
        answer("replaceSetButton");
        ASSERT_TRUE(toolbarButton("Undo Template")->isVisible());
        each.edit(stage);
        // Taken after the edit, as this is the state the undo attempts must leave alone. The
        // button is then checked without running the event loop, so it has to go as part of the
        // edit itself.
        const auto edited = stage.stageSet().toJson();
        EXPECT_FALSE(toolbarButton("Undo Template")->isVisible());
        shortcut(Qt::Key_Z);
        // Nothing is expected to happen, so there is no condition to wait for; this gives a click
        // posted by the shortcut its chance to land before the comparison.
        QApplication::processEvents();
        EXPECT_EQ(stage.stageSet().toJson(), edited) << "the edit stays";
        // Past the hidden button to the method itself, which must also refuse once the kept set is
        // out of date.
        workspace.undoTemplate();
        EXPECT_EQ(stage.stageSet().toJson(), edited) << "nor can undo be asked for another way";
    }
}

// Every hint of the palette, read back as the desktop names keys, is the workspace's key for what
// its row names: a toolbar button's key whose title the row names, or a plain key that picks the
// row's tool.
// A plain key in a row's hint is the workspace's own; a key with a modifier is the palette's,
// and wins over the toolbar's same key while the palette is open.
TEST_F(WorkspaceScreen, EveryPaletteHintIsTheKeyOfWhatItsRowNames)
{
    // Built on its own, with a callback that does nothing: this first half reads the rows' titles
    // and hints and runs no command. It shares the workspace's tool and selection.
    CommandPaletteView palette {
        stage, searchText, state.selectedTool, state.selectedObjects, [](const QString&) {}};
    for (CommandItem* row : palette.items()) {
        const std::optional<QString> hint = row->shortcut();
        if (!hint)
            continue;
        const std::string what = row->title().toStdString() + " hints " + hint->toStdString();
        // Parsed in the native form because the hint is text meant for display, where the names or
        // symbols of keys vary with the desktop.
        const QKeySequence keys = QKeySequence::fromString(*hint, QKeySequence::NativeText);
        ASSERT_EQ(keys.count(), 1) << what;
        // Keys with a modifier belong to the palette and are pressed in the second half, with the
        // palette open.
        if (keys[0].keyboardModifiers() != Qt::NoModifier)
            continue;
        // Every row starts from the same tool, so a key that did nothing would leave light, and a
        // title that does not contain that tool's name would fail.
        state.selectedTool = StudioToolType::light;
        QTest::keyClick(&workspace, keys[0].key(), keys[0].keyboardModifiers());
        EXPECT_TRUE(row->title().contains(studioToolTypeName(state.selectedTool.get()))) << what;
    }

    showActive();
    shortcut(Qt::Key_K);
    ASSERT_TRUE(test::spinUntil([&] { return workspace.commandPalette() != nullptr; }));
    const auto holds = [&](const char* piece) {
        return std::ranges::any_of(
            stage.studioObjects.get(), [&](const auto& object) { return object->name.get() == piece; });
    };
    shortcut(Qt::Key_1);
    expectSoon([&] { return holds("News Desk"); }, "on a stage as made Ctrl+1 loads News at once");
    // The same digits mean other templates here. On the toolbar Ctrl+2 builds the set with the
    // "Guest Sofa" and Ctrl+3 the one with the "Coffee Table"; in the palette Ctrl+2 gives the
    // "Coffee Table" and Ctrl+3 the "Performance Stage". The piece found therefore tells whose
    // shortcut ran.
    const struct {
        Qt::Key key;
        const char* piece;
    } templates[] {{Qt::Key_2, "Coffee Table"}, {Qt::Key_3, "Performance Stage"}};
    for (const auto& each : templates) {
        SCOPED_TRACE(each.piece);
        // Answering a question ends with the workspace being activated again, so the focus is put
        // into the palette before the next key.
        workspace.commandPalette()->searchField()->setFocus();
        shortcut(each.key);
        answer("replaceSetButton");
        EXPECT_TRUE(holds(each.piece)) << "the palette's template, not the toolbar's";
    }
}

TEST_F(WorkspaceScreen, EditButtonsAndTheirKeysFollowTheSelection)
{
    showActive();
    QPushButton* remove = toolbarButton("Delete");
    QPushButton* duplicate = toolbarButton("Duplicate");
    EXPECT_FALSE(remove->isVisible());
    EXPECT_FALSE(duplicate->isVisible());
    shortcut(Qt::Key_A);
    EXPECT_FALSE(remove->isVisible()) << "Select All on an empty stage selects nothing";
    const auto piece = addPiece("Desk", {});
    // Pressed while nothing is selected. Its effect is judged further down, after the wait for
    // Select All, by when a click posted by this key would have landed and left two objects.
    shortcut(Qt::Key_D);
    shortcut(Qt::Key_A);
    expectSoon([&] { return remove->isVisible(); }, "Select All shows Delete");
    EXPECT_TRUE(duplicate->isVisible());
    EXPECT_EQ(stage.studioObjects.get().size(), 1u) << "no Duplicate without a selection";
    shortcut(Qt::Key_D);
    expectSoon([&] { return stage.studioObjects.get().size() == 2; }, "Ctrl+D duplicates");
    // Duplicate has moved the selection to the copy, so this deletes the copy and the original
    // piece is the one that remains.
    shortcut(Qt::Key_Backspace);
    expectSoon([&] { return stage.studioObjects.get().size() == 1; }, "Ctrl+Backspace deletes");
    EXPECT_EQ(stage.studioObjects.get(), std::vector({piece}));
    EXPECT_FALSE(remove->isVisible());
    // An id that names no object still shows the button: it looks at whether the selection is
    // empty, not at what the ids refer to.
    state.selectedObjects = {QUuid::createUuid()};
    EXPECT_TRUE(remove->isVisible()) << "presence follows the ids alone";
}

TEST_F(WorkspaceScreen, ModeButtonsAndTogglesWriteTheState)
{
    QToolButton* rotate = toggle("Rotate");
    rotate->click();
    // The second click falls on a mode that is already on. It must stay on, since one mode is
    // always in force; a plain checkable button would switch itself off here.
    rotate->click();
    EXPECT_EQ(state.transformMode.get(), TransformMode::rotate);
    EXPECT_TRUE(rotate->isChecked());
    EXPECT_FALSE(toggle("Move")->isChecked());
    toggle("Wireframe")->click();
    EXPECT_EQ(state.viewMode.get(), ViewMode::wireframe);
    // The other direction: a mode set in the state, as the G, R and S keys do, has to show on the
    // buttons.
    state.transformMode = TransformMode::scale;
    EXPECT_TRUE(toggle("Scale")->isChecked());
    EXPECT_EQ(toggle("Move")->findChild<QLabel*>("toolbarButtonText")->text(), "Move");
    EXPECT_EQ(toggle("Move")->findChild<QLabel*>("toolbarButtonHint")->text(), "(G)")
        << "the hint names the viewport's key";
    // The selected mode's title white (on blue), the others' primary; the hint secondary in both; a view
    // group's label blue while on and secondary while off.
    const auto colourOf = [](const QWidget* button, const char* part) {
        QLabel* label = button->findChild<QLabel*>(part);
        // A widget's style is applied when it is polished, which otherwise may wait until it is
        // first shown; without this the palette could still hold colours from before.
        label->ensurePolished();
        return label->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colourOf(toggle("Scale"), "toolbarButtonText"), QColor(Qt::white));
    EXPECT_EQ(colourOf(toggle("Move"), "toolbarButtonText"), TahoeDesign::Colors::primaryText);
    EXPECT_EQ(colourOf(toggle("Scale"), "toolbarButtonHint"), TahoeDesign::Colors::secondaryText);
    EXPECT_EQ(colourOf(toggle("Move"), "toolbarButtonHint"), TahoeDesign::Colors::secondaryText);
    EXPECT_EQ(colourOf(toggle("Wireframe"), "toolbarButtonText"), TahoeDesign::SystemColors::blue);
    EXPECT_EQ(colourOf(toggle("Solid"), "toolbarButtonText"), TahoeDesign::Colors::secondaryText);
    for (auto [name, flag] : {std::pair {"Snap to Grid", &state.snapToGrid},
             {"Show Outliner", &state.showingOutliner}, {"Show Properties", &state.showingProperties}}) {
        // The starting value is read rather than assumed, so the check does not depend on which of
        // these flags begin on. The second click puts each one back.
        const bool before = flag->get();
        toggle(name)->click();
        EXPECT_EQ(flag->get(), !before) << name;
        EXPECT_EQ(toggle(name)->isChecked(), !before) << name;
        toggle(name)->click();
        EXPECT_EQ(flag->get(), before) << name;
    }
}

TEST_F(WorkspaceScreen, HiddenSideColumnsGiveTheirWidthToTheCentre)
{
    showActive();
    // A change of the flags reaches the geometry through the layout, so pending events are handled
    // and the layout is activated before the width is read; otherwise it could be the old one.
    const auto centreWidth = [&] {
        QApplication::processEvents();
        workspace.layout()->activate();
        return workspace.viewport3D()->width();
    };
    EXPECT_EQ(workspace.leftSidebar()->width(), WorkspaceSidebar::columnWidth);
    EXPECT_EQ(workspace.rightPropertiesPanel()->width(), WorkspacePropertiesPanel::columnWidth);
    EXPECT_EQ(workspace.topToolbar()->height(), WorkspaceToolbar::stripHeight);
    const int both = centreWidth();
    state.showingOutliner = false;
    // For a window 1440 wide: 860 with both columns, 1140 without the outliner, 1440 with neither
    // and 1160 with the outliner alone. The 280 and 300 added here are the widths that each hidden
    // column frees.
    EXPECT_EQ(centreWidth(), both + 280);
    state.showingProperties = false;
    EXPECT_EQ(centreWidth(), workspace.width());
    state.showingOutliner = true;
    EXPECT_EQ(centreWidth(), both + 300);
    EXPECT_EQ(workspace.viewport3D()->height(), workspace.height() - WorkspaceToolbar::stripHeight);
}

TEST_F(WorkspaceScreen, OnANarrowScreenTheToolbarScrollsAndThePropertiesStayInTheWindow)
{
    showActive();
    workspace.resize(1280, 800);
    QApplication::processEvents();
    workspace.layout()->activate();
    // A toolbar that insisted on its full width would force the window wider than asked, which
    // this would catch.
    EXPECT_EQ(workspace.width(), 1280);
    // In Qt `right()` is the left edge plus the width minus one, so a panel flush with the edge of
    // a 1280 window ends at 1279.
    EXPECT_EQ(workspace.rightPropertiesPanel()->geometry().right(), workspace.width() - 1);
    EXPECT_EQ(workspace.rightPropertiesPanel()->width(), WorkspacePropertiesPanel::columnWidth);
    EXPECT_EQ(workspace.topToolbar()->height(), WorkspaceToolbar::stripHeight);
    EXPECT_GT(workspace.viewport3D()->width(), 0);
}

TEST_F(WorkspaceScreen, PropertiesAndStatusFollowTheSelection)
{
    WorkspacePropertiesPanel* panel = workspace.rightPropertiesPanel();
    WorkspaceStatusBar* status = workspace.viewport3D()->statusBar();
    // With nothing selected the tool follows the object count directly; once there is a selection,
    // "Selected" comes between them, which is why a later check takes three texts.
    EXPECT_EQ(status->texts().mid(0, 2), QStringList({"Objects: 0", "Tool: Select"}));
    EXPECT_TRUE(status->texts().contains("Grid: 0.5m"));
    EXPECT_TRUE(status->texts().contains("View: Solid"));
    // The workspace is not shown in this test, so `isVisible()` would be false for any button;
    // `isVisibleTo` asks whether it would show along with the panel.
    EXPECT_FALSE(panel->deleteAllButton()->isVisibleTo(panel));
    const auto a = addPiece("A", {});
    const auto b = addPiece("B", {});
    const QUuid camera = stage.virtualCameras.get().front()->id;

    // A camera counts as selected in the panel and the status bar, but it is no studio object, so
    // there is no inspector for it, and "Objects: 2" leaves it out.
    state.selectedObjects = {camera};
    EXPECT_EQ(panel->inspector(), nullptr);
    EXPECT_EQ(panel->countText(), "1 objects selected");
    EXPECT_EQ(status->texts().mid(0, 3), QStringList({"Objects: 2", "Selected: 1", "Tool: Select"}));

    state.selectedObjects = {a->id, b->id};
    ASSERT_TRUE(panel->inspector());
    // The inspector shows the first id of the set, which is the smallest. Ids are generated, so
    // which of the two pieces that is differs from run to run.
    EXPECT_EQ(panel->inspector()->object()->id, std::min(a->id, b->id));
    EXPECT_EQ(panel->countText(), "2 objects selected");
    panel->deleteAllButton()->click();
    EXPECT_TRUE(stage.studioObjects.get().empty());
    EXPECT_TRUE(state.selectedObjects.get().empty());
    EXPECT_EQ(panel->inspector(), nullptr);
    EXPECT_FALSE(panel->deleteAllButton()->isVisibleTo(panel));
}

TEST(StudioWorkspaceOpenerTest, OpensOneWindowAndRaisesItAgainUntilClosed)
{
    studio::VirtualStudioManager stage;
    QWidget owner;
    StudioWorkspaceOpener opener(stage, owner);
    // A QPointer turns null when its widget is destroyed, which is how the checks below see the
    // window go.
    QPointer<StudioWorkspaceView> first = opener.openWorkspace();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(opener.openWorkspace(), first);
    first->loadStudioTemplate("News");
    first->close();
    // Closing only posts the deletion, and no event loop runs here to carry it out, so the posted
    // deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "a closed workspace is destroyed";
    EXPECT_EQ(stage.studioObjects.get().size(), 2u) << "and leaves the stage as it is";
    QPointer<StudioWorkspaceView> second = opener.openWorkspace();
    ASSERT_TRUE(second);
    // The owner's widgets go before whatever the owner keeps the stage in.
    for (QWidget* child : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // Deleting the owner's direct children has destroyed the open workspace as well, so it is one
    // of them, although it is a window of its own.
    EXPECT_FALSE(second);
}

} // namespace

// What a row's menu posts is done on the object its id names, on this workspace's stage, when the
// row is the workspace's own.
TEST_F(WorkspaceScreen, TheOutlinersRequestsActOnTheObjectTheirIdNames)
{
    const auto desk = addPiece(QStringLiteral("Desk"), {2, 0, 1});
    const auto chair = addPiece(QStringLiteral("Chair"), {-2, 0, 0});
    QObject* row = nullptr;
    // The outliner's rows may be made only once events run, so the test waits for one. Any row
    // will do as the sender, since a request acts on the object passed with it.
    ASSERT_TRUE(test::spinUntil([&] {
        row = workspace.findChild<OutlinerObjectRow*>(QStringLiteral("outlinerObjectRow"));
        return row != nullptr;
    }));
    // A second stage and an unrelated widget supply the two kinds of request this workspace must
    // ignore.
    studio::VirtualStudioManager elsewhere;
    elsewhere.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {});
    QWidget otherScreen;
    const std::array requests {FunctionalContextMenu::duplicateObject, FunctionalContextMenu::deleteObject,
        FunctionalContextMenu::hideOthers, FunctionalContextMenu::focusOnObject};
    for (const QString& request : requests) {
        // The first post comes from the workspace's own row but names an object of the other
        // stage; the second names the right object but comes from a widget outside the workspace.
        // Each is wrong in one respect, so each condition is tested by itself.
        FunctionalContextMenu::post(request, *elsewhere.studioObjects->front(), row);
        FunctionalContextMenu::post(request, *desk, &otherScreen);
    }
    EXPECT_EQ(stage.studioObjects->size(), 2u);
    EXPECT_EQ(elsewhere.studioObjects->size(), 1u);
    EXPECT_TRUE(desk->isVisible && chair->isVisible);
    // Also sets up the next check: the view is not yet centred on the desk, so reaching (2, 0, 1)
    // can only come from the request that follows.
    EXPECT_NE(workspace.viewport()->rig().focusPoint(), osg::Vec3d(2, 0, 1));

    FunctionalContextMenu::post(FunctionalContextMenu::focusOnObject, *desk, row);
    EXPECT_EQ(workspace.viewport()->rig().focusPoint(), osg::Vec3d(2, 0, 1));

    FunctionalContextMenu::post(FunctionalContextMenu::hideOthers, *desk, row);
    EXPECT_TRUE(desk->isVisible);
    EXPECT_FALSE(chair->isVisible);
    EXPECT_TRUE(chair->node.isHidden());

    // The chair is selected while the request names the desk, so a "Desk Copy" shows that the id
    // decides and not the selection.
    state.selectedObjects = std::set<QUuid> {chair->id};
    FunctionalContextMenu::post(FunctionalContextMenu::duplicateObject, *desk, row);
    ASSERT_EQ(stage.studioObjects->size(), 3u);
    const auto copy = stage.studioObjects->back();
    EXPECT_EQ(copy->name.get(), QStringLiteral("Desk Copy"));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {copy->id}) << "the copy is selected";
    EXPECT_TRUE(inScene(copy->node));

    // Both are selected but the desk alone is named: three objects become two, the chair and the
    // copy, and just the desk's id leaves the selection.
    state.selectedObjects = std::set<QUuid> {desk->id, chair->id};
    FunctionalContextMenu::post(FunctionalContextMenu::deleteObject, *desk, row);
    EXPECT_EQ(stage.studioObjects->size(), 2u);
    EXPECT_FALSE(inScene(desk->node));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {chair->id});
}

// The workspace's Delete, its delete key and the palette's "Clear Scene" keep a locked object and
// say so in the status bar, which tells no refusal asked elsewhere; the unlocked ones go.
TEST_F(WorkspaceScreen, EveryDeleteOfTheWorkspaceKeepsALockedObject)
{
    showActive();
    const auto locked = addPiece("Locked", {});
    locked->isLocked = true;
    WorkspaceStatusBar* status = workspace.viewport3D()->statusBar();
    // Asked on another screen sharing the stage, the refusal is told there, not here.
    const platform::Published<std::set<QUuid>> studioScreenSelection {std::set<QUuid> {locked->id}};
    // The selection passed along belongs to another screen. The locked object is refused all the
    // same, but this workspace's status bar must stay silent.
    stage.deleteUnlockedObjects({locked}, &studioScreenSelection);
    EXPECT_FALSE(status->texts().contains("Cannot delete 1 locked object(s)"));
    // The three ways to delete, as functions, so that the same checks follow each. An ASSERT
    // inside one returns from that function only, and the checks after it still run.
    const std::vector<std::pair<const char*, std::function<void()>>> paths {
        {"the toolbar's Delete", [&] { toolbarButton("Delete")->click(); }},
        {"the Delete key", [&] { QTest::keyClick(&workspace, Qt::Key_Backspace); }},
        {"Clear Scene",
            [&] {
                workspace.toggleCommandPalette();
                ASSERT_TRUE(workspace.commandPalette());
                const auto rows = workspace.commandPalette()->items();
                const auto clear = std::ranges::find_if(
                    rows, [](CommandItem* row) { return row->title() == "Clear Scene"; });
                ASSERT_NE(clear, rows.end());
                (*clear)->click();
                // Clearing asks a question of its own, with its own object name, so both the
                // button and the question are named.
                answer("clearSceneButton", "clearSceneQuestion");
                // The palette was opened by the same toggle and is closed again here, leaving the
                // workspace as the checks after it expect.
                workspace.toggleCommandPalette();
            }},
    };
    for (const auto& [path, act] : paths) {
        SCOPED_TRACE(path);
        // The previous path has deleted its unlocked piece, so each pass adds another; the locked
        // one is the same throughout and must outlast all three.
        const auto unlocked = addPiece("Unlocked", {2, 0, 0});
        state.selectedObjects = {locked->id, unlocked->id};
        act();
        EXPECT_EQ(stage.studioObjects.get(), std::vector {locked});
        EXPECT_TRUE(inScene(locked->node));
        EXPECT_TRUE(status->texts().contains("Cannot delete 1 locked object(s)"));
    }
}

// The side columns lie dark on the workspace's black, their lists included, whatever the desktop's
// palette, and their texts read there.
TEST_F(WorkspaceScreen, TheSideColumnsLieDarkOnTheBlackWithTextsThatRead)
{
    showActive();
    // One picture of the whole workspace serves both columns, which is why the points probed are
    // mapped to the workspace's coordinates.
    const QImage shot = workspace.grab().toImage();
    for (const char* column : {"workspaceOutliner", "workspacePropertiesPanel"}) {
        SCOPED_TRACE(column);
        auto* shown = workspace.findChild<QWidget*>(QString::fromLatin1(column));
        ASSERT_TRUE(shown);
        // Half way across and 20 pixels above the bottom edge, where the column's own background
        // or that of its list is looked for.
        const QPoint inside = shown->mapTo(&workspace, QPoint(shown->width() / 2, shown->height() - 20));
        // Lightness runs from 0 to 255, so this accepts shades near black and not the light base
        // colour of a desktop palette.
        EXPECT_LT(shot.pixelColor(inside).lightness(), 40) << shot.pixelColor(inside).name().toStdString();
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(&workspace))
                continue;
            label->ensurePolished();
            // Takes the colour from the role the label really draws its text with, and measures it
            // against pure black, the ground the column lies on.
            EXPECT_GE(
                TahoeDesign::contrastRatio(label->palette().color(label->foregroundRole()), Qt::black), 4.5)
                << label->text().toStdString();
        }
    }
}
