// The virtual production screen on a display: its viewport draws the stage with Mesa, turns with
// an orbit drag, takes a dropped catalog id, and an LED wall shows a live feed chosen in the
// camera-feed modal; the diagnostic buttons open windows. The feed is a real CameraFeed whose picture and
// status the test sets, as its capture would; there is no camera here.
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/LeftPanel.h"
#include "Views/VirtualProduction/StudioTools/AddMenuAssetCard.h"
#include "Views/VirtualProduction/StudioTools/DraggableObjectMenu.h"
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"
#include "Views/VirtualProduction/StudioTools/StudioToolbar.h"
#include "Views/VirtualProduction/StudioTools/ToolbarButton.h"
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"
#include "Views/VirtualProduction/VirtualProductionKeys.h"
#include "Views/VirtualProduction/VirtualProductionScreen.h"

#include "Views/Diagnostics/CameraDiagnosticsKind.h"
#include "Views/Shell/PerformanceOverlay.h"
#include "Views/Shell/SystemProcessSampler.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Observe/RenderedFrameCounter.h"
#include "Platform/Time/ManualClock.h"
#include "Production/ProductionTestRig.h"
#include "Studio/Transform/TransformController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

struct OnScreenStage : ::testing::Test {
    // One production for all: the stage outlives each screen, as in the application, and no
    // production goes while its device discovery still runs.
    static inline test::ProductionTestRig* rig = nullptr;
    static inline production::UnifiedProductionManager* production = nullptr;
    std::unique_ptr<VirtualProductionScreen> screen;

    static void SetUpTestSuite()
    {
        rig = new test::ProductionTestRig;
        production = rig->build().release();
    }
    static void TearDownTestSuite()
    {
        delete production;
        delete rig;
    }

    void SetUp() override
    {
        ASSERT_TRUE(production);
        for (const auto objects = stage().studioObjects.get(); const auto& object : objects)
            stage().deleteObject(object);
        screen = std::make_unique<VirtualProductionScreen>(*production);
        screen->resize(1600, 900);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        ASSERT_TRUE(drawnOnce());
    }
    void TearDown() override { screen.reset(); }

    studio::VirtualStudioManager& stage() { return production->studioManager(); }
    Viewport3DView& viewport() { return screen->viewport(); }
    bool drawnOnce()
    {
        const int before = viewport().framesDrawn();
        viewport().update();
        return test::spinUntil([&] { return viewport().framesDrawn() > before; });
    }
    QImage picture()
    {
        drawnOnce();
        return viewport().grabFramebuffer();
    }
    QPoint onScreen(const studio::StudioObject& object)
    {
        const osg::Vec3d centre = object.node.bounds().center() * object.node.worldTransform();
        const osg::Vec3d at = viewport().viewpoint().project(centre);
        return {int(at.x()), int(at.y())};
    }
};

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 16)
        for (int x = 0; x < image.width(); x += 16)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

QImage solidPicture(QColor color)
{
    QImage picture(64, 36, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

TEST_F(OnScreenStage, TheViewportShowsTheEditorsAidsThatPicturesOfTheSetLeaveOut)
{
    // The offscreen render of a stage camera culls these; the editor's own view shows them.
    stage().addObject(studio::StudioTool::setPiece, {0, 0, 0});
    const auto piece = stage().studioObjects->back();
    const QImage plain = picture();
    stage().selectObject(piece);
    const QImage selected = picture();
    EXPECT_NE(selected, plain) << "the selection outline";
    stage().addCamera(studio::CameraAsset(QStringLiteral("Side Cam"), 35, 54), {1, 1.5, 4});
    EXPECT_NE(picture(), selected) << "another camera's body";
    // The stage outlives this screen: the camera leaves it again.
    auto cameras = stage().virtualCameras.get();
    platform::SceneNode(cameras.back()->node).removeFromParent();
    cameras.pop_back();
    stage().virtualCameras = cameras;
    stage().deleteObject(piece);
}

TEST_F(OnScreenStage, TheViewportDrawsTheStageAndAnOrbitDragTurnsIt)
{
    const QImage first = picture();
    EXPECT_GT(distinctColours(first), 3) << "the floor and its grid, not a blank picture";
    const QPoint from(800, 600);
    QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&viewport(), from + QPoint(step * 20, 0));
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 0));
    EXPECT_NEAR(screen->state().cameraAzimuth.get(), 200 * ViewportCameraRig::orbitRate, 0.05);
    EXPECT_NE(picture(), first);
}

TEST_F(OnScreenStage, ADroppedCatalogIdAddsThatAssetUnselected)
{
    const auto& entry = studio::LEDWallAsset::predefinedWalls().front();
    QMimeData data;
    data.setText(entry.id.toString(QUuid::WithoutBraces).toUpper());
    QDragEnterEvent enter(QPoint(800, 600), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "any text may be dropped";
    QDropEvent drop(QPointF(800, 600), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport(), &drop);
    ASSERT_EQ(stage().studioObjects->size(), 1u);
    EXPECT_EQ(stage().studioObjects->front()->name.get(), entry.name);
    EXPECT_TRUE(screen->state().selectedObjects->empty());
}

TEST_F(OnScreenStage, TheToolColumnAddsFromItsMenuAndOpensTheDrawer)
{
    StudioToolbar& toolbar = screen->toolbar();
    const auto button = [&](const char* name) {
        for (ToolbarButton* each : toolbar.findChildren<ToolbarButton*>())
            if (each->accessibleName() == QString::fromUtf8(name))
                return each;
        return static_cast<ToolbarButton*>(nullptr);
    };
    EXPECT_EQ(toolbar.panel()->mapTo(screen.get(), QPoint(0, 0)), QPoint(LeftPanel::panelWidth + 16, 16))
        << "beside the left panel, not under it";
    screen->state().selectedTool = studio::StudioTool::camera;
    button("Add")->click();
    ASSERT_TRUE(toolbar.addMenu());
    const auto cards = toolbar.addMenu()->findChildren<AddMenuAssetCard*>();
    ASSERT_EQ(cards.size(), 4);
    cards[2]->click(); // "Key Light (Warm)"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(stage().studioObjects->size(), 1u);
    const auto light = stage().studioObjects->front();
    EXPECT_EQ(light->type.get(), studio::StudioTool::light);
    const osg::Vec3d at = light->position;
    EXPECT_TRUE(at.x() >= -5 && at.x() <= 5 && at.y() >= 0 && at.y() <= 3 && at.z() >= -5 && at.z() <= 5);
    EXPECT_EQ(screen->state().selectedTool.get(), studio::StudioTool::select);
    EXPECT_FALSE(screen->state().showingAddMenu);
    EXPECT_EQ(toolbar.addMenu(), nullptr);

    ASSERT_TRUE(screen->assetDrawer().isVisible());
    button("Asset Drawer")->click();
    EXPECT_FALSE(screen->assetDrawer().isVisible());
    button("Asset Drawer")->click();
    EXPECT_TRUE(screen->assetDrawer().isVisible());
    EXPECT_EQ(screen->assetDrawer().panel()->mapTo(screen.get(), QPoint(0, 0)).y(),
        900 - DraggableObjectMenu::minMenuHeight);
}

TEST_F(OnScreenStage, TheStudioObjectsWindowClosedByItsButtonComesBackNewAfterTwoBPresses)
{
    DraggableResizableWindow* window = screen->objectBrowser();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Studio Objects");
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(screen->state().showingObjectBrowser) << "the window tells the screen nothing";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    screen->keys().handle(press);
    EXPECT_EQ(screen->objectBrowser(), nullptr);
    screen->keys().handle(press);
    ASSERT_TRUE(screen->objectBrowser());
    EXPECT_TRUE(screen->objectBrowser()->isVisible());
    EXPECT_FALSE(screen->objectBrowser()->isClosed());
    EXPECT_EQ(screen->objectBrowser()->windowPosition(), DraggableResizableWindow::initialPosition);
}

TEST_F(OnScreenStage, AClickSelectsAWallAndTheModalPutsALiveFeedOnIt)
{
    stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2.5, -2});
    const auto wall = stage().studioObjects->front();
    QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, onScreen(*wall));
    EXPECT_EQ(screen->state().selectedObjects.get(), std::set<QUuid> {wall->id});

    devices::CameraDeviceInfo info;
    info.id = info.deviceID = "test-camera";
    info.displayName = "Test Camera";
    auto feed = std::make_shared<devices::CameraFeed>(info);
    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::connected();
    feed->previewImage = solidPicture(Qt::red);
    production->cameraFeedManager().activeFeeds = std::vector {feed};

    platform::NotificationCenter::shared().post(
        platform::NotificationNames::showLEDWallCameraFeedModal, wall.get());
    ASSERT_TRUE(test::spinUntil([&] { return screen->cameraFeedModal() != nullptr; }));
    QPushButton* row = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        for (auto* each :
            screen->cameraFeedModal()->findChildren<QPushButton*>(QStringLiteral("feedModalFeedRow")))
            if (each->isVisible() && each->accessibleName() == "Test Camera")
                row = each;
        return row != nullptr;
    })) << "the modal lists the running feed";
    row->click();
    EXPECT_FALSE(screen->state().showingCameraFeedModal) << "choosing a feed closes the modal";
    EXPECT_TRUE(wall->isDisplayingCameraFeed());
    ASSERT_TRUE(test::spinUntil([&] {
        const QImage image = picture();
        const QRgb centre = image.pixel(onScreen(*wall) * image.devicePixelRatio());
        return qRed(centre) > 200 && qGreen(centre) < 60 && qBlue(centre) < 60;
    })) << "the feed's picture on the wall, in the viewport";
}

TEST_F(OnScreenStage, EachPressOfADiagnosticButtonOpensOneMoreWindow)
{
    QPushButton* monitor = nullptr;
    for (auto* each : screen->findChildren<QPushButton*>())
        if (each->text() == "State Monitor")
            monitor = each;
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isEnabled());
    const auto windowsTitled = [](const QString& title) {
        return std::ranges::count_if(QApplication::topLevelWidgets(),
            [&](QWidget* each) { return each->isVisible() && each->windowTitle() == title; });
    };
    const QString title = cameraDiagnosticsTitle(CameraDiagnosticsKind::stateMonitor);
    monitor->click();
    monitor->click();
    EXPECT_EQ(windowsTitled(title), 2);
    for (QWidget* each : QApplication::topLevelWidgets())
        if (each->windowTitle() == title)
            each->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windowsTitled(title), 0);
}

TEST_F(OnScreenStage, TheReadoutInTheTopTrailingCornerShowsTheFramesTheViewportDrew)
{
    // The readout's own monitor, on a clock the test moves; the frames are the process's real count.
    platform::ManualClock clock;
    std::uint64_t framesAtStart = 0;
    VirtualProductionParts parts;
    parts.makePerformanceMonitor = [&clock, &framesAtStart] {
        framesAtStart = platform::RenderedFrameCounter::total();
        return std::make_unique<PerformanceMonitor>(
            PerformanceMonitor::Dependencies {std::make_shared<SystemProcessSampler>(), &clock, &clock,
                &platform::RenderedFrameCounter::total, {}});
    };
    screen = std::make_unique<VirtualProductionScreen>(*production, parts);
    screen->resize(1600, 900);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_TRUE(drawnOnce());

    QAbstractButton* header = nullptr;
    for (auto* button : screen->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("Performance") && button->isVisibleTo(screen.get()))
            header = button;
    ASSERT_TRUE(header);
    QTest::mouseClick(header, Qt::LeftButton);
    const PerformanceOverlay& overlay = screen->performanceOverlay();
    ASSERT_TRUE(overlay.isExpanded());
    const auto* fps = overlay.findChild<QLabel*>(QStringLiteral("valueFPS"));
    ASSERT_TRUE(fps && fps->isVisibleTo(screen.get()));
    EXPECT_EQ(fps->text(), QStringLiteral("\u2014")) << "no rate before one was measured";
    // Opened, it still sits in the corner, over the right panel.
    QCoreApplication::processEvents();
    const QRect corner = overlay.geometry();
    EXPECT_EQ(corner.right(), screen->width() - 17);
    EXPECT_EQ(corner.top(), 16);

    const int before = viewport().framesDrawn();
    for (int frame = 0; frame < 50; ++frame)
        ASSERT_TRUE(drawnOnce());
    const int drawn = viewport().framesDrawn() - before;
    const std::uint64_t counted = platform::RenderedFrameCounter::total() - framesAtStart;
    EXPECT_GE(counted, std::uint64_t(drawn)) << "every frame the viewport drew is counted";
    clock.advance(PerformanceMonitor::updateInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(fps->text(), QString::number(std::lround(double(counted) / 5.0)));
}

} // namespace
