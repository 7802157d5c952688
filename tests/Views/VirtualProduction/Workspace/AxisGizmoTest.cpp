// The axis gizmo: the camera posts it follows, the entries it ignores, and the views its clicks
// ask for.
#include "Views/VirtualProduction/Workspace/AxisGizmo.h"
#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceView.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

TEST(AxisGizmoTest, ClicksAskForTheViewOfTheAxisOrHome)
{
    AxisGizmo gizmo;
    gizmo.show();
    std::vector<QString> requested;
    const platform::Subscription observer = platform::NotificationCenter::shared().addObserver(
        AxisGizmo::snapToView, [&](const platform::Notification& notification) {
            const auto view = AxisGizmo::requestedView(notification);
            requested.push_back(view ? AxisGizmo::viewTypeName(*view) : QStringLiteral("none"));
        });
    // The identity camera: X to the right, Y up, Z at the centre, under the dot.
    for (QPoint point : {QPoint(40, 40), QPoint(65, 40), QPoint(40, 15), QPoint(46, 40), QPoint(5, 5)})
        QTest::mouseClick(&gizmo, Qt::LeftButton, {}, point);
    EXPECT_EQ(requested, std::vector<QString>({"home", "right", "top", "front"}));
}

TEST(AxisGizmoTest, FollowsTheCameraRotationAndIgnoresTheRest)
{
    AxisGizmo gizmo;
    EXPECT_EQ(gizmo.axisDirection(AxisGizmo::AxisType::x), QPointF(25, 0));
    EXPECT_EQ(gizmo.axisDirection(AxisGizmo::AxisType::y), QPointF(0, -25));
    EXPECT_EQ(gizmo.axisDirection(AxisGizmo::AxisType::z), QPointF(0, 0));

    // Turned a quarter about Y and moved: X now points at the viewer, Z to the right.
    osg::Matrixd camera = osg::Matrixd::rotate(std::numbers::pi / 2, osg::Vec3d(0, 1, 0)) * osg::Matrixd::translate(3, 4, 5);
    AxisGizmo::postCameraDidMove(camera);
    const auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-9; };
    EXPECT_TRUE(near(gizmo.axisDirection(AxisGizmo::AxisType::x), QPointF(0, 0)));
    EXPECT_TRUE(near(gizmo.axisDirection(AxisGizmo::AxisType::y), QPointF(0, -25)));
    EXPECT_TRUE(near(gizmo.axisDirection(AxisGizmo::AxisType::z), QPointF(25 * camera(0, 2), 0)));
    const QPointF z = gizmo.axisDirection(AxisGizmo::AxisType::z);

    auto& centre = platform::NotificationCenter::shared();
    centre.post(AxisGizmo::cameraDidMove);
    centre.post(AxisGizmo::cameraDidMove, nullptr, {{"transform", QStringLiteral("not a matrix")}});
    centre.post(AxisGizmo::cameraDidMove, nullptr, {{"transform", QVariantList {1, 2, 3}}});
    EXPECT_EQ(gizmo.axisDirection(AxisGizmo::AxisType::z), z);
}

TEST(AxisGizmoTest, HoverFollowsThePointerOverAnAxisTip)
{
    AxisGizmo gizmo;
    const auto moveTo = [&gizmo](QPointF point) {
        QMouseEvent move(QEvent::MouseMove, point, gizmo.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&gizmo, &move);
    };
    moveTo(QPointF(65, 40));
    EXPECT_EQ(gizmo.hoveredAxis(), AxisGizmo::AxisType::x);
    moveTo(QPointF(40, 15));
    EXPECT_EQ(gizmo.hoveredAxis(), AxisGizmo::AxisType::y);
    moveTo(QPointF(10, 70));
    EXPECT_EQ(gizmo.hoveredAxis(), std::nullopt);
    moveTo(QPointF(65, 40));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&gizmo, &leave);
    EXPECT_EQ(gizmo.hoveredAxis(), std::nullopt);
}

// In the workspace: the gizmo turns with its viewport's camera and a click on it snaps that view.
TEST(AxisGizmoTest, TurnsWithTheWorkspaceCameraAndSnapsItsView)
{
    studio::VirtualStudioManager stage;
    StudioWorkspaceView workspace {stage};
    workspace.resize(1600, 900);
    workspace.show();
    Enhanced3DViewport& viewport = *workspace.viewport();
    auto* gizmo = workspace.findChild<AxisGizmo*>();
    ASSERT_TRUE(gizmo);
    // A new camera looks down on the stage from the front: Y leans up, X lies to the right.
    EXPECT_GT(gizmo->axisDirection(AxisGizmo::AxisType::x).x(), 24);
    // An orbit drag over empty sky.
    QTest::mousePress(&viewport, Qt::LeftButton, {}, QPoint(800, 20));
    QMouseEvent drag(QEvent::MouseMove, QPointF(1000, 20), viewport.mapToGlobal(QPointF(1000, 20)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &drag);
    QTest::mouseRelease(&viewport, Qt::LeftButton, {}, QPoint(1000, 20));
    ASSERT_NE(viewport.rig().azimuth(), 0);
    EXPECT_LT(gizmo->axisDirection(AxisGizmo::AxisType::x).x(), 24) << "the gizmo turned with the camera";

    const auto cameraFromFocus = [&] {
        osg::Vec3d offset = viewport.rig().cameraNode().worldPosition() - viewport.rig().focusPoint();
        offset.normalize();
        return offset;
    };
    const auto near = [](const osg::Vec3d& a, const osg::Vec3d& b) { return (a - b).length() < 1e-3; };
    const QPoint centre = gizmo->rect().center();
    QTest::mouseClick(
        gizmo, Qt::LeftButton, {}, centre + gizmo->axisDirection(AxisGizmo::AxisType::x).toPoint());
    EXPECT_TRUE(near(cameraFromFocus(), {1, 0, 0})) << "X: the right view";
    // Seen from the right, X points at the viewer and Z to the left.
    EXPECT_NEAR(gizmo->axisDirection(AxisGizmo::AxisType::x).manhattanLength(), 0, 1e-3)
        << "and the gizmo with it";
    EXPECT_NEAR(gizmo->axisDirection(AxisGizmo::AxisType::z).x(), -25, 1e-3);
    QTest::mouseClick(
        gizmo, Qt::LeftButton, {}, centre + gizmo->axisDirection(AxisGizmo::AxisType::z).toPoint());
    EXPECT_TRUE(near(cameraFromFocus(), {0, 0, 1})) << "Z: the front view";
    QTest::mouseClick(
        gizmo, Qt::LeftButton, {}, centre + gizmo->axisDirection(AxisGizmo::AxisType::y).toPoint());
    EXPECT_GT(cameraFromFocus().y(), 0.99) << "Y: the top view";
    QTest::mouseClick(gizmo, Qt::LeftButton, {}, centre);
    EXPECT_FLOAT_EQ(viewport.rig().elevation(), 0.3f) << "the dot: home";
    EXPECT_FLOAT_EQ(viewport.rig().distance(), 15);
}

} // namespace
