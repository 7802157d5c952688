// The studio workspace's viewport beside the studio viewport on a display, drawn by Mesa: both
// show one stage and draw again on every edit of it, the workspace's shading switches to lines
// and back, a click gives the workspace viewport the keyboard ahead of the window's shortcuts, the
// pointer moves its selection in a move mode and a picked camera by a drag, and closing it gives
// back its GL context, its camera and its hold on the stage.
#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// The window's layout makes both viewports children of the window. Members are destroyed in
// reverse order, so the window takes the viewports with it while the stage, the two states and the
// transform controller they were built on still live. Keep the window declared after those.
struct TwoViewports : ::testing::Test {
    studio::VirtualStudioManager stage;
    VirtualProductionState studioState;
    studio::TransformController transformController;
    StudioWorkspaceState workspaceState;
    QWidget window;
    Viewport3DView* studioViewport = nullptr;
    // Turns null when the viewport is destroyed, which the closing test does by hand.
    QPointer<Enhanced3DViewport> workspaceViewport;

    // Focus and shortcuts need an active window, and the tests compare frame counts and pictures,
    // so no test body runs until the window is active and each viewport has drawn once. A failed
    // assertion here makes gtest skip the body.
    void SetUp() override
    {
        auto* row = new QHBoxLayout(&window);
        studioViewport = new Viewport3DView(stage, studioState, transformController);
        workspaceViewport = new Enhanced3DViewport(stage, workspaceState);
        row->addWidget(studioViewport);
        row->addWidget(workspaceViewport);
        window.resize(1400, 700);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(test::spinUntil([&] { return studioViewport->framesDrawn() > 0 && workspaceViewport->framesDrawn() > 0; }));
    }

    // Waits for both to draw again without asking them to.
    bool bothDrawAgain(const std::function<void()>& edit)
    {
        // Both counts are read before the edit, so a frame drawn while the edit runs counts as
        // well.
        const int studioBefore = studioViewport->framesDrawn();
        const int workspaceBefore = workspaceViewport->framesDrawn();
        edit();
        // One viewport drawing alone is not enough: each has to pass its own old count.
        return test::spinUntil([&] {
            return studioViewport->framesDrawn() > studioBefore && workspaceViewport->framesDrawn() > workspaceBefore;
        });
    }
};

// Samples a grid of pixels 16 apart, starting 8 in from the edges. A row 100 wide is read at 8,
// 24, 40, 56, 72 and 88. An image of 16 or less in either direction has no samples and gives 0.
int workspaceDistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 8; y < image.height() - 8; y += 16)
        for (int x = 8; x < image.width() - 8; x += 16)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST_F(TwoViewports, BothShowOneStageAndDrawAgainOnEveryEditOfIt)
{
    EXPECT_TRUE(stage.scene().childNamed(ViewportCameraRig::cameraNodeName)) << "each keeps its own camera";
    EXPECT_TRUE(stage.scene().childNamed(Enhanced3DViewport::cameraNodeName));
    // Kept as the baseline: once the piece is added, moved and deleted again, the picture has to
    // equal this one exactly.
    const QImage empty = workspaceViewport->grabFramebuffer();
    EXPECT_GT(workspaceDistinctColours(empty), 3) << "the floor and its grid, not a blank picture";

    ASSERT_TRUE(bothDrawAgain([&] { stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {0, 1, 4}); }));
    const QImage added = workspaceViewport->grabFramebuffer();
    EXPECT_NE(added, empty);
    // Read after the grab, so that a frame the grab itself drew is not taken for the one the
    // change of shading brings.
    const int drawn = workspaceViewport->framesDrawn();
    workspaceState.viewMode = ViewMode::wireframe;
    ASSERT_TRUE(test::spinUntil([&] { return workspaceViewport->framesDrawn() > drawn; }));
    EXPECT_NE(workspaceViewport->grabFramebuffer(), added) << "the wireframe shows lines instead of faces";
    // Nothing waits for a frame here, so the grab has to show the present mode by itself. Equality
    // with the earlier picture also proves that the wireframe left no drawing state behind.
    workspaceState.viewMode = ViewMode::solid;
    EXPECT_EQ(workspaceViewport->grabFramebuffer(), added);
    const auto piece = stage.studioObjects->back();
    ASSERT_TRUE(bothDrawAgain([&] { piece->position = osg::Vec3d(-4, 1, 2); }));
    EXPECT_NE(workspaceViewport->grabFramebuffer(), added);
    ASSERT_TRUE(bothDrawAgain([&] { stage.deleteObject(piece); }));
    EXPECT_EQ(workspaceViewport->grabFramebuffer(), empty);
}

TEST_F(TwoViewports, ADragOverTheWorkspaceViewportFramesItInBlue)
{
    // The drag carries plain text, no asset, so the frame here depends on a drag being over the
    // viewport and not on what it holds.
    QMimeData data;
    data.setText(QStringLiteral("anything"));
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(workspaceViewport, &enter);
    // Halfway along the top edge and one point down, which lies on the frame. The same point is
    // read again after the drag leaves.
    const QPoint edge(workspaceViewport->width() / 2, 1);
    const QColor framed = workspaceViewport->grab().toImage().pixelColor(edge);
    EXPECT_EQ(framed, ScreenColors::blue);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(workspaceViewport, &leave);
    EXPECT_NE(workspaceViewport->grab().toImage().pixelColor(edge), ScreenColors::blue);
}

TEST_F(TwoViewports, AClickGivesTheWorkspaceViewportTheKeysAheadOfTheWindowsShortcuts)
{
    // Counts how often the window's own G fires. It has to stay at 0, as one key press must not be
    // handled by both the shortcut and the viewport.
    int shortcutsFired = 0;
    QShortcut moveShortcut(QKeySequence(Qt::Key_G), &window);
    QObject::connect(&moveShortcut, &QShortcut::activated, [&] { ++shortcutsFired; });
    stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {0, 1, 4});
    workspaceState.selectedObjects = std::set<QUuid> {stage.studioObjects->back()->id};

    // The studio viewport takes the focus first, so that the second click has to move it and
    // cannot pass because the workspace viewport already had it.
    QTest::mouseClick(studioViewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    ASSERT_TRUE(test::spinUntil([&] { return studioViewport->hasFocus(); }));
    QTest::mouseClick(workspaceViewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    ASSERT_TRUE(test::spinUntil([&] { return workspaceViewport->hasFocus(); }));
    // A click in the viewport can change the selection, so it is set again: G needs an object to
    // move.
    workspaceState.selectedObjects = std::set<QUuid> {stage.studioObjects->back()->id};

    // Sent to the window's handle, the key goes to whichever widget holds the focus, with
    // shortcuts considered on the way, as for a key from the keyboard.
    QTest::keyClick(window.windowHandle(), Qt::Key_G);
    EXPECT_TRUE(workspaceViewport->transform().isTransforming());
    EXPECT_EQ(shortcutsFired, 0) << "the viewport's G comes first while it has the focus";
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(workspaceViewport->transform().isTransforming());
}

TEST_F(TwoViewports, ThePointerMovesTheSelectionInAMoveModeAndBothViewportsShowIt)
{
    stage.addLight(studio::LightAsset::predefinedLights().front(), {0, 1, 0});
    const auto light = stage.studioObjects->back();
    workspaceState.selectedObjects = std::set<QUuid> {light->id};
    // Focus is set directly and not by a click, which could replace the selection made above.
    workspaceViewport->setFocus();
    ASSERT_TRUE(test::spinUntil([&] { return workspaceViewport->hasFocus(); }));
    const QPoint from = workspaceViewport->mapToGlobal(QPoint(300, 5));
    QCursor::setPos(from);
    // The display moves the pointer in its own time. The move has to start from this point, since
    // the distance checked below is counted from it.
    ASSERT_TRUE(test::spinUntil([&] { return QCursor::pos() == from; }));

    QTest::keyClick(window.windowHandle(), Qt::Key_G);
    ASSERT_TRUE(workspaceViewport->transform().isTransforming());
    // Taken once the mode has begun but before the pointer moves, so a difference later comes from
    // the light's move.
    const QImage before = studioViewport->grabFramebuffer();
    const int studioDrawn = studioViewport->framesDrawn();
    QCursor::setPos(from + QPoint(200, 0));
    // A point of travel is worth 0.01, so 200 points make 2 and 1.5 is passed only after 150. The
    // wait ends near the goal and the next check holds the exact place.
    ASSERT_TRUE(test::spinUntil([&] { return light->position->x() > 1.5 && studioViewport->framesDrawn() > studioDrawn; }));
    EXPECT_NEAR(light->position->x(), 2, 1e-5) << "two hundred points to the right";
    // A level pointer move leaves the light at the height it was added with.
    EXPECT_EQ(light->position->y(), 1);
    EXPECT_NE(studioViewport->grabFramebuffer(), before) << "the studio viewport shows the move";
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(workspaceViewport->transform().isTransforming());
    EXPECT_NEAR(light->position->x(), 2, 1e-5);
}

// A stage camera is no studio object the viewport watches: the drag itself has it drawn anew.
TEST_F(TwoViewports, ADragFromAPickedCamerasBodyShowsTheCameraWhereItGoes)
{
    const auto camera = stage.addCamera(studio::CameraAsset::predefinedCameras().front(), {0, 1, 4});
    // Builds events the way Qt reports them: a move has no button of its own and only lists those
    // held, while a press or release names the left button. The held buttons are passed in, none
    // for a release.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, workspaceViewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(workspaceViewport, &event);
    };
    // Takes the middle of the camera's bounds from its own space to the world and then to viewport
    // points, so the click meets the body wherever the viewpoint puts it. The projected depth is
    // dropped.
    const osg::Vec3d projected = workspaceViewport->viewpoint().project(
        camera->node.bounds().center() * camera->node.worldTransform());
    const QPointF body(projected.x(), projected.y());
    send(QEvent::MouseButtonPress, body, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, body, Qt::NoButton);
    // The drag below moves the camera only if this click has picked it, so a miss stops the test
    // here.
    ASSERT_EQ(workspaceState.selectedObjects.get(), std::set<QUuid> {camera->id});
    const QImage before = workspaceViewport->grabFramebuffer();
    // What the click and the grab left to draw is drawn first, so only the drag can draw again.
    test::spinFor(std::chrono::milliseconds(300));
    const int drawn = workspaceViewport->framesDrawn();

    // The second press lands on the body of the camera now selected, which makes the move that
    // follows a drag of it: 100 points right and 100 up.
    send(QEvent::MouseButtonPress, body, Qt::LeftButton);
    send(QEvent::MouseMove, body + QPointF(100, -100), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, body + QPointF(100, -100), Qt::NoButton);
    // At 0.01 a point, 100 points to the right take x from 0 to 1.
    EXPECT_NEAR(camera->position->x(), 1, 1e-5);
    ASSERT_TRUE(test::spinUntil([&] { return workspaceViewport->framesDrawn() > drawn; }));
    EXPECT_NE(workspaceViewport->grabFramebuffer(), before);
}

TEST_F(TwoViewports, ClosingTheWorkspaceViewportGivesBackItsCameraAndHoldOnTheStage)
{
    stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {0, 1, 4});
    const auto piece = stage.studioObjects->back();
    // Both follow a new object a turn after it comes.
    ASSERT_TRUE(test::spinUntil([&] { return piece->objectWillChange.connectionCount() >= 2; }));
    // Other observers may remain after the close, so the counts are only required to fall below
    // these and not to reach zero.
    const std::size_t stageObservers = stage.objectWillChange.connectionCount();
    const std::size_t pieceObservers = piece->objectWillChange.connectionCount();

    // A change just before the close leaves a deferred follow-up behind, which must not run.
    piece->position = osg::Vec3d(2, 1, 2);
    // A deleted widget leaves its parent and layout, so the window does not delete it a second
    // time, and the QPointer turns null.
    delete workspaceViewport;
    EXPECT_FALSE(stage.scene().childNamed(Enhanced3DViewport::cameraNodeName));
    EXPECT_TRUE(stage.scene().childNamed(ViewportCameraRig::cameraNodeName)) << "the other camera stays";
    EXPECT_LT(stage.objectWillChange.connectionCount(), stageObservers);
    EXPECT_LT(piece->objectWillChange.connectionCount(), pieceObservers);

    // The event loop runs here for the first time since the close. A follow-up left by the deleted
    // viewport would get its turn now, while the studio viewport has to draw the new position.
    const int before = studioViewport->framesDrawn();
    piece->position = osg::Vec3d(-2, 1, 2);
    ASSERT_TRUE(test::spinUntil([&] { return studioViewport->framesDrawn() > before; })) << "the studio viewport goes on";
}

} // namespace
