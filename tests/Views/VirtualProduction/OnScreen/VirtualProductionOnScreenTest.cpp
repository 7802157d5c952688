// The virtual production screen on a display: its viewport draws the stage with Mesa, turns with
// an orbit drag, takes a dropped catalog id, and an LED wall shows a live feed chosen in the
// camera-feed modal; the diagnostic buttons open windows. The feed is a real CameraFeed whose picture and
// status the test sets, as its capture would; there is no camera here.
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/LeftPanel.h"
#include "Views/VirtualProduction/ObjectListPanel.h"
#include "Views/VirtualProduction/ObjectListRow.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/StudioTools/AddMenuAssetCard.h"
#include "Views/VirtualProduction/StudioTools/DraggableObjectMenu.h"
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"
#include "Views/VirtualProduction/StudioTools/StudioToolbar.h"
#include "Views/VirtualProduction/StudioTools/ToolbarButton.h"
#include "Views/VirtualProduction/Viewport/Viewport3DCompass.h"
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"
#include "Views/VirtualProduction/VirtualProductionKeys.h"
#include "Views/VirtualProduction/VirtualProductionScreen.h"

#include "Views/Diagnostics/CameraDiagnosticsKind.h"
#include "Views/Shell/PerformanceOverlay.h"
#include "Views/Shell/SystemProcessSampler.h"
#include "Views/StudioEditing/FunctionalContextMenu.h"
#include "Views/StudioEditing/ObjectPropertiesView.h"
#include "Views/StudioEditing/OutlinerObjectRow.h"
#include "Views/StudioEditing/SceneOutliner.h"
#include "Views/StudioEditing/TransformPropertiesView.h"
#include "Views/StudioEditing/VirtualProductionCommands.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Observe/RenderedFrameCounter.h"
#include "Platform/Time/ManualClock.h"
#include "Production/ProductionTestRig.h"
#include "Studio/Transform/TransformController.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QPushButton>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Runs the whole screen against one production that the suite builds once, with a new screen for
// each test. SetUp empties the stage, shows the screen at 1600 by 900 and waits for a drawn frame,
// so a test starts from a live viewport. Tests then act through mouse events, keys, notifications
// or the published state, and read the result from the stage, the child widgets or the viewport's
// picture. Effects that come later are awaited with spinUntil, and widgets released with a
// deferred delete are flushed before a test looks for their absence.
struct OnScreenStage : ::testing::Test {
    // One production for all: the stage outlives each screen, as in the application, and no
    // production goes while its device discovery still runs.
    static inline test::ProductionTestRig* rig = nullptr;
    // Released from its unique_ptr when built, so the suite owns it and deletes it by hand.
    static inline production::UnifiedProductionManager* production = nullptr;
    std::unique_ptr<VirtualProductionScreen> screen;

    static void SetUpTestSuite()
    {
        rig = new test::ProductionTestRig;
        production = rig->build().release();
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation: the production goes while the rig that built it still stands.
        delete production;
        delete rig;
    }

    void SetUp() override
    {
        // A failed assertion leaves SetUp here, before stage() would follow a null pointer, and
        // the test body is then not run.
        ASSERT_TRUE(production);
        // The loop walks a copy of the list, since deleteObject changes the published one and
        // would upset a walk over it. Only studio objects are cleared; a camera that a test adds
        // stays on the stage unless that test removes it.
        for (const auto objects = stage().studioObjects.get(); const auto& object : objects)
            stage().deleteObject(object);
        screen = std::make_unique<VirtualProductionScreen>(*production);
        screen->resize(1600, 900);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        ASSERT_TRUE(drawnOnce());
    }
    // The screen holds a reference to the production, so it goes after each test, well before the
    // suite deletes the production.
    void TearDown() override { screen.reset(); }
    // The screen lets go of an inspector later (it may be what asked for the change).
    template<typename View>
    bool holdsNo()
    {
        // Deferred deletes wait for an event loop that a test body does not return to. Sending
        // them here lets findChild tell a widget that was let go from one that is still in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !screen->findChild<View*>();
    }

    studio::VirtualStudioManager& stage() { return production->studioManager(); }
    Viewport3DView& viewport() { return screen->viewport(); }
    bool drawnOnce()
    {
        // The count is read before the request, so a frame drawn while the loop spins is seen as
        // new. The result is false when no frame comes before spinUntil gives up.
        const int before = viewport().framesDrawn();
        viewport().requestFrame();
        return test::spinUntil([&] { return viewport().framesDrawn() > before; });
    }
    QImage picture()
    {
        // Draws first, so that the grab shows the stage changes made just before the call.
        drawnOnce();
        return viewport().grabFramebuffer();
    }
    QPoint onScreen(const studio::StudioObject& object)
    {
        // OSG multiplies a point from the left of the matrix, so this takes the centre of the
        // node's bounds to world space. The projection below then gives the place in the viewport,
        // cut to whole pixels for the mouse events.
        const osg::Vec3d centre = object.node.bounds().center() * object.node.worldTransform();
        const osg::Vec3d at = viewport().viewpoint().project(centre);
        return {int(at.x()), int(at.y())};
    }
};

int distinctColours(const QImage& image)
{
    // Samples every 16th pixel both ways, which is enough to tell a scene from a blank picture: a
    // 1600 by 900 image needs 100 * 57 = 5700 reads and not 1.44 million.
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
    // SetUp emptied the list, so the last object is the one just added.
    const auto piece = stage().studioObjects->back();
    const QImage plain = picture();
    stage().selectObject(piece);
    const QImage selected = picture();
    EXPECT_NE(selected, plain) << "the selection outline";
    stage().addCamera(studio::CameraAsset(QStringLiteral("Side Cam"), 35, 54), {1, 1.5, 4});
    EXPECT_NE(picture(), selected) << "another camera's body";
    // The stage outlives this screen: the camera leaves it again.
    auto cameras = stage().virtualCameras.get();
    // Two separate steps are needed: the body is taken out of the scene here, and the camera
    // leaves the published list below. SetUp clears no cameras, so one left behind would show in
    // the pictures of later tests.
    platform::SceneNode(cameras.back()->node).removeFromParent();
    cameras.pop_back();
    // The list edited above is a copy; the stage learns of the removal only by this assignment.
    stage().virtualCameras = cameras;
    stage().deleteObject(piece);
}

TEST_F(OnScreenStage, TheViewportDrawsTheStageAndAnOrbitDragTurnsIt)
{
    const QImage first = picture();
    EXPECT_GT(distinctColours(first), 3) << "the floor and its grid, not a blank picture";
    const QPoint from(800, 600);
    QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // Ten moves of 20 px end 200 px to the right, where the button is also released, so the
    // release adds no turn of its own. The expected azimuth is the full 200 px times the rate,
    // which counts on a new screen starting at 0.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&viewport(), from + QPoint(step * 20, 0));
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 0));
    EXPECT_NEAR(screen->state().cameraAzimuth.get(), 200 * ViewportCameraRig::orbitRate, 0.05);
    EXPECT_NE(picture(), first);
}

TEST_F(OnScreenStage, ADroppedCatalogIdAddsThatAssetUnselectedAndAnythingElseIsRefused)
{
    const auto& entry = studio::LEDWallAsset::predefinedWalls().front();
    // QUuid writes lower-case digits; the upper-case text shows that the drop reads the id
    // whatever its letter case.
    const QString id = entry.id.toString(QUuid::WithoutBraces).toUpper();
    struct Case {
        QString text;
        QPointF at;
        bool added;
    };
    // Near the top edge the view looks over the floor's horizon.
    const Case cases[] {
        {QStringLiteral("not an id"), {800, 600}, false}, {id, {800, 2}, false}, {id, {800, 600}, true}};
    // The cases share one stage, so the one that adds comes last: the count is 0 after each
    // refused drop and 1 after the taken one.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        QMimeData data;
        data.setText(each.text);
        QDragEnterEvent enter(each.at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Events are sent straight to the viewport, so no drag by the desktop is needed and the
        // accepted flag can be read back at once.
        QCoreApplication::sendEvent(&viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "any text may be dragged over";
        QDropEvent drop(each.at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), each.added) << "taken exactly when it adds";
        EXPECT_EQ(stage().studioObjects->size(), each.added ? 1u : 0u);
    }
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
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires; a bare nullptr would not compile.
        return static_cast<ToolbarButton*>(nullptr);
    };
    EXPECT_EQ(toolbar.panel()->mapTo(screen.get(), QPoint(0, 0)), QPoint(LeftPanel::panelWidth + 16, 16))
        << "beside the left panel, not under it";
    // Starts from another tool, so that finding the select tool further down shows a change made
    // by adding the object.
    screen->state().selectedTool = studio::StudioTool::camera;
    button("Add")->click();
    ASSERT_TRUE(toolbar.addMenu());
    const auto cards = toolbar.addMenu()->findChildren<AddMenuAssetCard*>();
    ASSERT_EQ(cards.size(), 4);
    cards[2]->click(); // "Key Light (Warm)"
    // Runs the deferred delete of the menu that the click closed. The pointers in cards are not
    // used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(stage().studioObjects->size(), 1u);
    const auto light = stage().studioObjects->front();
    EXPECT_EQ(light->type.get(), studio::StudioTool::light);
    // The spot is not a fixed one, so the check is on its range: x and z from -5 to 5, y from 0 to
    // 3.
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
    // At its least height the drawer stands on the bottom edge, so its top is the screen's 900 px
    // less that height.
    EXPECT_EQ(screen->assetDrawer().panel()->mapTo(screen.get(), QPoint(0, 0)).y(),
        900 - DraggableObjectMenu::minMenuHeight);
}

TEST_F(
    OnScreenStage, TheStudioObjectsWindowOpensOnRequestBetweenThePanelsAndClosedComesBackNewAfterTwoBPresses)
{
    EXPECT_EQ(screen->objectBrowser(), nullptr) << "not shown at every visit";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // The event goes straight to the key handler, so the test does not depend on which widget has
    // the focus. The same event serves for all three presses.
    screen->keys().handle(press);
    DraggableResizableWindow* window = screen->objectBrowser();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Studio Objects");
    EXPECT_TRUE(window->isWindow()) << "the desktop's own window";
    // The browser is a top-level window with desktop coordinates, so the screen and the right
    // panel are mapped to the desktop before they are compared with it.
    const QRect screenArea(screen->mapToGlobal(QPoint(0, 0)), screen->size());
    const QRect rightPanel(screen->findChild<QWidget*>("rightPanelFrame")->mapToGlobal(QPoint(0, 0)),
        screen->findChild<QWidget*>("rightPanelFrame")->size());
    EXPECT_TRUE(screenArea.contains(window->geometry())) << "within the window's edge";
    EXPECT_FALSE(window->geometry().intersects(rightPanel)) << "clear of the right-hand panel";
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(screen->state().showingObjectBrowser) << "the window tells the screen nothing";
    // Closing the window left the flag set, so this press only clears it and drops the closed
    // window. The next press sets it again and makes a new one.
    screen->keys().handle(press);
    EXPECT_EQ(screen->objectBrowser(), nullptr);
    screen->keys().handle(press);
    ASSERT_TRUE(screen->objectBrowser());
    EXPECT_TRUE(screen->objectBrowser()->isVisible());
    EXPECT_FALSE(screen->objectBrowser()->isClosed());

    // Leaving the screen takes it away; the next visit starts without it.
    screen->hide();
    EXPECT_EQ(screen->objectBrowser(), nullptr);
    screen->show();
    EXPECT_EQ(screen->objectBrowser(), nullptr);
}

TEST_F(OnScreenStage, AClickSelectsAWallAndTheModalPutsALiveFeedOnIt)
{
    stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2.5, -2});
    const auto wall = stage().studioObjects->front();
    // The click lands on the projected centre of the wall, so it tests the viewport's picking
    // together with its projection.
    QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, onScreen(*wall));
    EXPECT_EQ(screen->state().selectedObjects.get(), std::set<QUuid> {wall->id});

    devices::CameraDeviceInfo info;
    info.id = info.deviceID = "test-camera";
    info.displayName = "Test Camera";
    auto feed = std::make_shared<devices::CameraFeed>(info);
    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::connected();
    // Plain red, so that the wall can later be told from the rest of the stage by a single pixel.
    feed->previewImage = solidPicture(Qt::red);
    // Placed straight in the manager's list, so the modal finds a running feed with no discovery
    // or capture behind it.
    production->cameraFeedManager().activeFeeds = std::vector {feed};

    // The wall goes along as the notification's object, which tells the screen which wall the
    // modal is for.
    platform::NotificationCenter::shared().post(
        platform::NotificationNames::showLEDWallCameraFeedModal, wall.get());
    ASSERT_TRUE(test::spinUntil([&] { return screen->cameraFeedModal() != nullptr; }));
    QPushButton* row = nullptr;
    // The rows may appear some time after the modal does, so the search is repeated until a
    // visible one bears the feed's name.
    ASSERT_TRUE(test::spinUntil([&] {
        for (auto* each :
            screen->cameraFeedModal()->findChildren<QPushButton*>(QStringLiteral("feedModalFeedRow")))
            if (each->isVisible() && each->accessibleName() == "Test Camera")
                row = each;
        return row != nullptr;
    })) << "the modal lists the running feed";
    QStringList texts;
    for (const auto* label : screen->cameraFeedModal()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Debug Info") && texts.contains("Active Feeds: 1"))
        << "the debug block counts the feed";
    row->click();
    EXPECT_FALSE(screen->state().showingCameraFeedModal) << "choosing a feed closes the modal";
    EXPECT_TRUE(wall->isDisplayingCameraFeed());
    // Each try draws a new frame, because the feed's picture may reach the wall some frames after
    // the choice.
    ASSERT_TRUE(test::spinUntil([&] {
        const QImage image = picture();
        // The grab is in device pixels while onScreen gives widget pixels: at a ratio of 2, the
        // point (400, 300) is read at (800, 600). The bounds below leave room for a red that is
        // not drawn at full strength.
        const QRgb centre = image.pixel(onScreen(*wall) * image.devicePixelRatio());
        return qRed(centre) > 200 && qGreen(centre) < 60 && qBlue(centre) < 60;
    })) << "the feed's picture on the wall, in the viewport";
}

TEST_F(OnScreenStage, EachPressOfADiagnosticButtonOpensOneMoreWindow)
{
    // Counts only visible windows with exactly this title, so each kind of report is counted apart
    // from the others.
    const auto windowsTitled = [](const QString& title) {
        return std::ranges::count_if(QApplication::topLevelWidgets(),
            [&](QWidget* each) { return each->isVisible() && each->windowTitle() == title; });
    };
    // The debug reports show in windows too, not on the terminal alone.
    const std::pair<QString, CameraDiagnosticsKind> buttons[] {
        {QStringLiteral("State Monitor"), CameraDiagnosticsKind::stateMonitor},
        {QStringLiteral("Run Full Diagnostic"), CameraDiagnosticsKind::fullDiagnostic},
        {QStringLiteral("Test Camera Access"), CameraDiagnosticsKind::cameraAccessTest},
        {QStringLiteral("Debug Cameras"), CameraDiagnosticsKind::cameraDetection},
    };
    for (const auto& [text, kind] : buttons) {
        SCOPED_TRACE(text.toStdString());
        QPushButton* button = nullptr;
        for (auto* each : screen->findChildren<QPushButton*>())
            if (each->text() == text)
                button = each;
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        const QString title = cameraDiagnosticsTitle(kind);
        // Two clicks must give two windows; a button that raised its existing window would leave
        // the count at 1.
        button->click();
        button->click();
        EXPECT_EQ(windowsTitled(title), 2);
        // topLevelWidgets returns a list by value, so closing windows does not disturb the loop.
        // It also keeps them from staying open into later tests.
        for (QWidget* each : QApplication::topLevelWidgets())
            if (each->windowTitle() == title)
                each->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windowsTitled(title), 0);
    }
}

TEST_F(OnScreenStage, TheReadoutInTheTopTrailingCornerShowsTheFramesTheViewportDrew)
{
    // The readout's own monitor, on a clock the test moves; the frames are the process's real count.
    platform::ManualClock clock;
    // Filled in by the maker below when the screen builds its monitor, so the difference taken at
    // the end covers the frames shown since that moment.
    std::uint64_t framesAtStart = 0;
    VirtualProductionParts parts;
    parts.makePerformanceMonitor = [&clock, &framesAtStart] {
        framesAtStart = platform::RenderedFrameCounter::total();
        return std::make_unique<PerformanceMonitor>(
            PerformanceMonitor::Dependencies {std::make_shared<SystemProcessSampler>(), &clock, &clock,
                &platform::RenderedFrameCounter::total, {}});
    };
    // The new screen is built before the assignment destroys the one from SetUp, so for a moment
    // both exist. It has to be sized, shown and awaited again, as SetUp did for the first.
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
    // Opened, it still sits in the view's top trailing corner, beside the right panel.
    QCoreApplication::processEvents();
    const QRect corner = overlay.geometry();
    // QRect::right() is the last column inside the rectangle, so a 16 px gap reads as 17: with the
    // panel at x 1280 the overlay ends at column 1263, and 1264 to 1279 stay free.
    EXPECT_EQ(corner.right(), screen->findChild<QWidget*>("rightPanelFrame")->x() - 17);
    EXPECT_EQ(corner.top(), 16);

    // A frame counts when its picture reaches the view, a moment after the draw. Each is awaited
    // before the next is drawn: on a loaded machine a later picture can supersede one not yet
    // shown, which never reaches the screen and rightly does not count. The frames drawn so far
    // are shown first, so that each count below is the picture of the frame just drawn.
    viewport().grabFramebuffer();
    for (int frame = 0; frame < 50; ++frame) {
        // Read before the draw is asked for, so that a picture arriving early is still seen as a
        // rise in the total.
        const std::uint64_t shown = platform::RenderedFrameCounter::total();
        ASSERT_TRUE(drawnOnce());
        ASSERT_TRUE(test::spinUntil([&] { return platform::RenderedFrameCounter::total() > shown; }))
            << "the picture of frame " << frame << " is counted once it is shown";
    }
    const std::uint64_t counted = platform::RenderedFrameCounter::total() - framesAtStart;
    // At least 50 and not exactly 50, since the pictures shown before the loop count as well.
    EXPECT_GE(counted, 50U);
    clock.advance(PerformanceMonitor::updateInterval);
    QCoreApplication::processEvents();
    // The expected text is built from the real count, divided by 5 and rounded to a whole number:
    // 52 frames read as 10 and 53 as 11.
    EXPECT_EQ(fps->text(), QString::number(std::lround(double(counted) / 5.0)));
}

// Supplies the two makers that the tests of inspector and outliner need and leaves the other parts
// at their defaults. Each maker returns a new widget without a parent, so the screen that calls it
// has to take it over.
VirtualProductionParts inspectorAndOutliner()
{
    VirtualProductionParts parts;
    parts.makeInspector
        = [](std::shared_ptr<studio::StudioObject> object, studio::TransformController* controller) {
              return new ObjectPropertiesView(std::move(object), controller);
          };
    parts.makeOutliner
        = [](studio::VirtualStudioManager& stage, platform::Published<std::set<QUuid>>& selection) {
              return new SceneOutliner(stage, selection);
          };
    return parts;
}

} // namespace

// Every key the left panel's legend or the command palette shows is the screen's key for what its
// line names, read back from the shown text as the desktop names keys.
TEST_F(OnScreenStage, EveryKeyTheLegendAndThePaletteShowDoesWhatItsLineNames)
{
    // Turns a shown key text back into a key event and reports whether the screen's handler took
    // it.
    const auto press = [this](const QString& shown) {
        const QKeySequence keys = QKeySequence::fromString(shown, QKeySequence::NativeText);
        // A hint must name a single key press. An empty text or a sequence of several keys counts
        // as not handled, and the check also guards the access to the first key below.
        if (keys.count() != 1)
            return false;
        const QKeyCombination combination = keys[0];
        // A plain key carries the text that typing it gives, so a shown "B" is sent with "b"; with
        // a modifier the event carries no text.
        const QString text = combination.keyboardModifiers() == Qt::NoModifier ? shown.toLower() : QString();
        QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), text);
        return screen->keys().handle(event);
    };
    std::vector<std::pair<QString, QString>> legend;
    // A key label and its description share a parent, so each other label under that parent is
    // paired with the key. The pairs hold copied texts, so they stay valid whatever a key press
    // does to the widgets.
    for (QLabel* key : screen->findChildren<QLabel*>(QStringLiteral("shortcutKey")))
        for (QLabel* label : key->parentWidget()->findChildren<QLabel*>())
            if (label != key)
                legend.emplace_back(key->text(), label->text());
    ASSERT_FALSE(legend.empty());
    for (const auto& [key, description] : legend) {
        EXPECT_TRUE(press(key)) << key.toStdString();
        // The feedback message has to contain the legend's own words, which ties what the legend
        // promises to what the key reports.
        EXPECT_TRUE(screen->keyboardFeedback().currentMessage.get().contains(description))
            << key.toStdString() << " says " << screen->keyboardFeedback().currentMessage.get().toStdString();
    }

    VirtualProductionState& state = screen->state();
    // The two pieces of state by which a click on a palette row and a press of its key are
    // compared.
    const auto outcome
        = [&] { return std::pair(state.selectedTool.get(), state.showingObjectBrowser.get()); };
    // Both routes must start from the same state. Without this a command that toggles the object
    // browser would open it by the click and close it again by the key, and the outcomes would
    // differ.
    const auto reset = [&] {
        state.selectedTool = studio::StudioTool::light;
        state.showingObjectBrowser = false;
    };
    int hinted = 0;
    for (auto* row : screen->findChildren<QAbstractButton*>(QStringLiteral("commandPaletteItem"))) {
        // Rows without a shortcut have nothing to compare and are passed over; the count kept
        // below makes sure that not all of them were.
        const auto* hint = row->findChild<QLabel*>(QStringLiteral("commandPaletteShortcut"));
        if (!hint)
            continue;
        ++hinted;
        reset();
        row->click();
        const auto clicked = outcome();
        reset();
        EXPECT_TRUE(press(hint->text())) << hint->text().toStdString();
        EXPECT_EQ(outcome(), clicked) << row->text().toStdString() << " hints " << hint->text().toStdString();
    }
    EXPECT_GT(hinted, 0);
    reset();
}

// With the application's inspector and outliner: one selected object gets its inspector, several
// their summary, and the outliner's row menu acts on the screen's own stage.
TEST_F(OnScreenStage, TheInspectorSummarisesSeveralObjectsAndTheOutlinersRequestsAreCarriedOut)
{
    // Replaces the screen from SetUp and is not shown: this test sets the state directly and looks
    // for child widgets.
    screen = std::make_unique<VirtualProductionScreen>(*production, inspectorAndOutliner());
    stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {-4, 2, -2});
    stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().at(1), {4, 2, -2});
    const auto first = stage().studioObjects->at(0);
    const auto second = stage().studioObjects->at(1);
    VirtualProductionState& state = screen->state();

    // The screen answers the assignment at once, so the inspector can be looked up on the next
    // line with no events run in between.
    state.selectedObjects = std::set<QUuid> {first->id};
    ASSERT_TRUE(screen->findChild<ObjectPropertiesView*>());
    EXPECT_EQ(screen->findChild<ObjectPropertiesView*>()->object(), first);
    state.selectedObjects = std::set<QUuid> {first->id, second->id};
    // Two selected objects take the single inspector away. It is released with a deferred delete,
    // which holdsNo runs before it looks.
    EXPECT_TRUE(holdsNo<ObjectPropertiesView>());
    ASSERT_TRUE(screen->findChild<TransformPropertiesView*>());
    QStringList texts;
    for (const auto* label : screen->findChild<TransformPropertiesView*>()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("2 objects selected"));
    // Going back from two objects to one has to drop the summary and build an inspector for the
    // remaining object, not bring back the one for the first.
    state.selectedObjects = std::set<QUuid> {second->id};
    EXPECT_TRUE(holdsNo<TransformPropertiesView>());
    ASSERT_TRUE(screen->findChild<ObjectPropertiesView*>());
    EXPECT_EQ(screen->findChild<ObjectPropertiesView*>()->object(), second);

    // A camera alone: its own inspector, whose focal length is the camera's lens.
    const auto camera = stage().virtualCameras->front();
    // Cameras are kept in a list of their own, yet they are selected by id through the same set as
    // the objects.
    state.selectedObjects = std::set<QUuid> {camera->id};
    EXPECT_TRUE(holdsNo<ObjectPropertiesView>());
    auto* lens = screen->findChild<QDoubleSpinBox*>("virtualCameraFocalLength");
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->value(), camera->focalLength.get());
    // The value is followed from the field to the camera and on to the camera in the scene; the
    // assignment of 50 below then checks the way back into the field.
    lens->setValue(85);
    EXPECT_EQ(camera->focalLength.get(), 85);
    EXPECT_NEAR(camera->node.camera()->focalLength(), 85, 1e-6);
    camera->focalLength = 50;
    EXPECT_EQ(lens->value(), 50);
    state.selectedObjects = std::set<QUuid> {second->id};

    OutlinerObjectRow* row = nullptr;
    // The outliner may build its rows later, so the search is repeated until the row of the first
    // object exists.
    ASSERT_TRUE(test::spinUntil([&] {
        for (auto* each : screen->findChildren<OutlinerObjectRow*>())
            if (each->id() == first->id)
                row = each;
        return row != nullptr;
    }));
    FunctionalContextMenu::post(FunctionalContextMenu::hideOthers, *first, row);
    EXPECT_TRUE(first->isVisible);
    EXPECT_FALSE(second->isVisible);
    // The wall was added at (-4, 2, -2), and the rig has to look at exactly that point afterwards.
    FunctionalContextMenu::post(FunctionalContextMenu::focusOnObject, *first, row);
    EXPECT_EQ(viewport().rig().focusPoint(), osg::Vec3d(-4, 2, -2));
    // The row is not used again after this call, because deleting its object may take the row away
    // too.
    row->deleteObject();
    EXPECT_EQ(stage().studioObjects->size(), 1u);
    EXPECT_EQ(stage().studioObjects->front(), second);
}

TEST_F(OnScreenStage, TheStudioMenusToolsAreEnabledWhileTheScreenIsShownAndChooseItsTools)
{
    // Hidden before the menu is built, so that the tools have to start disabled and not merely
    // become so.
    screen->hide();
    QMenuBar bar;
    QMenu* menu = VirtualProductionCommands::addTo(bar);
    // Taken by its place, second from the end; the check of its text below fails if the order of
    // the menu changes.
    QAction* ledWallTool = menu->actions().at(menu->actions().size() - 2);
    ASSERT_EQ(ledWallTool->text(), "LED Wall Tool");
    EXPECT_FALSE(ledWallTool->isEnabled());
    screen->show();
    EXPECT_TRUE(ledWallTool->isEnabled());
    ledWallTool->trigger();
    EXPECT_EQ(screen->state().selectedTool.get(), studio::StudioTool::ledWall);
    // Destroyed while still shown, so the menu has to notice the end of a screen as well as its
    // hiding. The reset in TearDown then finds an empty pointer and does nothing.
    screen.reset();
    EXPECT_FALSE(ledWallTool->isEnabled());
}

// How far a shown panel was moved either way from where it rests, by its move events.
struct PanelTravel : QObject {
    // To be set before the filter is installed, since each offset is measured from it. Both
    // extremes start at 0, so a side to which the panel never moves stays at 0.
    QPoint rest;
    int leftmost = 0;
    int rightmost = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Moves of a hidden panel are left out, so being put back in place after the slide does
        // not count as travel.
        if (event->type() == QEvent::Move && static_cast<QWidget*>(watched)->isVisible()) {
            const int offset = static_cast<QMoveEvent*>(event)->pos().x() - rest.x();
            leftmost = std::min(leftmost, offset);
            rightmost = std::max(rightmost, offset);
        }
        // False lets the event go on to the panel; the filter only watches.
        return false;
    }
};

// The right column names the list once and gives its rows the room: the list's card is as tall as
// its header and rows ask, with no empty block stretched over them, and the readout in the corner
// above it.
TEST_F(OnScreenStage, TheRightColumnNamesTheSceneObjectsInItsHeadingAndInTheListsOwnHeader)
{
    for (int i = 0; i < 6; ++i)
        stage().addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {float(i), 0, 0});
    QWidget* right = screen->findChild<QWidget*>("rightPanelFrame");
    ASSERT_TRUE(right);
    // Counts the rows that can be seen whole. A row cut off by a scroll area or covered in part
    // has a smaller visible region than its own rectangle and is left out.
    const auto rowsInView = [&] {
        int whole = 0;
        for (ObjectListRow* row : right->findChildren<ObjectListRow*>())
            whole += row->isVisibleTo(right) && row->visibleRegion().boundingRect() == row->rect() ? 1 : 0;
        return whole;
    };
    ASSERT_TRUE(test::spinUntil([&] { return rowsInView() == 6; })) << rowsInView() << " rows in view";
    int named = 0;
    for (QLabel* label : right->findChildren<QLabel*>())
        named += label->isVisibleTo(right) && label->text() == "Scene Objects" ? 1 : 0;
    // One is the column's heading and one the list's own header; a third would mean that the name
    // is repeated.
    EXPECT_EQ(named, 2);
    auto* list = screen->findChild<ObjectListPanel*>();
    ASSERT_TRUE(list);
    for (RoundedCard* card : list->findChildren<RoundedCard*>()) {
        // Hidden cards are passed over, as their height need not follow their size hint.
        if (card->isVisibleTo(list)) {
            EXPECT_EQ(card->height(), card->sizeHint().height()) << "no room beyond what it asks";
        }
    }
    EXPECT_FALSE(screen->findChild<PerformanceOverlay*>()->geometry().intersects(right->geometry()))
        << "the performance readout covers nothing of the panel";
}

TEST_F(OnScreenStage, ASidePanelSlidesToItsOwnEdgeAndFadesAndComesBackTheSameWay)
{
    QWidget* left = screen->findChild<QWidget*>("leftPanelFrame");
    ASSERT_TRUE(left && left->isVisible());
    EXPECT_EQ(left->pos(), QPoint(0, 0));
    platform::NotificationCenter::shared().post(platform::NotificationNames::toggleLeftPanel);
    EXPECT_TRUE(left->isVisible()) << "it leaves over a moment";
    // The fade starts within the notification itself, so the effect is already in place before any
    // event has run.
    EXPECT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(left->graphicsEffect()));
    PanelTravel travel;
    // No events have run since the toggle, so the panel still stands at its resting place.
    travel.rest = left->pos();
    left->installEventFilter(&travel);
    ASSERT_TRUE(test::spinUntil([&] { return !left->isVisible(); }));
    // The least offset seen while visible is the panel's full width, so it was hidden only once it
    // had left completely.
    EXPECT_EQ(travel.leftmost, -left->width()) << "out past the leading edge, shown all the way";
    EXPECT_EQ(travel.rightmost, 0);

    platform::NotificationCenter::shared().post(platform::NotificationNames::toggleLeftPanel);
    EXPECT_TRUE(left->isVisible());
    EXPECT_LT(left->pos().x(), 0) << "in from the leading edge";
    // A widget holds one graphics effect at a time, so the fade and the shadow take turns. The
    // panel has settled once it is back in place and the shadow has replaced the fade.
    ASSERT_TRUE(test::spinUntil([&] {
        return left->pos() == QPoint(0, 0)
            && qobject_cast<QGraphicsDropShadowEffect*>(left->graphicsEffect());
    })) << "settled, it casts its shadow again";

    QWidget* right = screen->findChild<QWidget*>("rightPanelFrame");
    // Kept from before the toggle, as the measure for the panel's way out to the right.
    const QPoint rightPlace = right->pos();
    platform::NotificationCenter::shared().post(platform::NotificationNames::toggleRightPanel);
    PanelTravel rightTravel;
    rightTravel.rest = rightPlace;
    right->installEventFilter(&rightTravel);
    ASSERT_TRUE(test::spinUntil([&] { return !right->isVisible(); }));
    EXPECT_EQ(rightTravel.rightmost, right->width()) << "out past the trailing edge";
    EXPECT_EQ(rightTravel.leftmost, 0);
    // The uncovered compass keeps its corner; the performance readout stands left of it.
    auto* compass = static_cast<Viewport3DCompass*>(screen->findChild<QWidget*>("viewportCompass"));
    ASSERT_TRUE(compass);
    // The disc is given in the compass's own coordinates and is shifted by the widget's position
    // to compare it with the screen's edges.
    const QRect disc = compass->disc().translated(compass->pos());
    // The last column of a 1600 px wide screen is 1599, and 16 px further in is 1583.
    EXPECT_EQ(disc.topRight(), QPoint(screen->width() - 1 - 16, 16));
    const QRect readout = screen->findChild<PerformanceOverlay*>()->geometry();
    EXPECT_FALSE(readout.intersects(disc));
    // right() + 1 is the first column past the readout: with the disc starting at 1500 that is
    // 1484, which leaves 16 px between them.
    EXPECT_EQ(readout.right() + 1, disc.left() - 16);
    EXPECT_EQ(readout.top(), 16);
}

// The menu's palette and panel keys act where the operator is: a hidden screen stays as it was.
TEST_F(OnScreenStage, AHiddenScreenIgnoresTheMenusToggles)
{
    auto& state = screen->state();
    // Copies the values now, so that the checks below compare with the state from before the
    // notifications.
    const bool before[] {state.showingCommandPalette, state.showingLeftPanel, state.showingRightPanel};
    screen->hide();
    namespace Names = platform::NotificationNames;
    for (const QString& name : {Names::toggleCommandPalette, Names::toggleLeftPanel, Names::toggleRightPanel})
        platform::NotificationCenter::shared().post(name);
    EXPECT_EQ(state.showingCommandPalette.get(), before[0]);
    EXPECT_EQ(state.showingLeftPanel.get(), before[1]);
    EXPECT_EQ(state.showingRightPanel.get(), before[2]);
    screen->show();
}

TEST_F(OnScreenStage, ThePaletteFadesInAsItOpens)
{
    auto* palette = screen->findChild<QWidget*>("commandPalette");
    ASSERT_TRUE(palette);
    platform::NotificationCenter::shared().post(platform::NotificationNames::toggleCommandPalette);
    ASSERT_TRUE(palette->isVisible());
    EXPECT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(palette->graphicsEffect()));
    // The effect is removed when the fade ends. The check that follows tells a palette that has
    // opened from one that has closed again.
    ASSERT_TRUE(test::spinUntil([&] { return !palette->graphicsEffect(); })) << "settled, it draws straight";
    EXPECT_TRUE(palette->isVisible());
}

// Each deletion reaches the screen at once, which rebuilds its inspector while the summary's own
// loop still runs (under AddressSanitizer a freed summary would be caught here).
TEST_F(OnScreenStage, DeleteAllOfThreeSelectedObjectsLeavesTheScreenStanding)
{
    screen = std::make_unique<VirtualProductionScreen>(*production, inspectorAndOutliner());
    screen->resize(1600, 900);
    screen->show();
    std::set<QUuid> ids;
    for (const osg::Vec3d& at : {osg::Vec3d(-4, 2, -2), osg::Vec3d(0, 2, -2), osg::Vec3d(4, 2, -2)})
        ids.insert(stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), at)->id);
    // Three selected ids make the screen show the summary, which holds the button for deleting
    // them all.
    screen->state().selectedObjects = ids;
    auto* summary = screen->findChild<TransformPropertiesView*>();
    ASSERT_TRUE(summary);
    auto* deleteAll = summary->findChild<QPushButton*>("deleteAll");
    ASSERT_TRUE(deleteAll);
    // The click is delivered synchronously, so all three deletions and the screen's answers to
    // them are over when this returns.
    QTest::mouseClick(deleteAll, Qt::LeftButton);
    EXPECT_TRUE(stage().studioObjects->empty());
    EXPECT_TRUE(holdsNo<TransformPropertiesView>());
    EXPECT_TRUE(drawnOnce()) << "the screen goes on drawing";
}

// The viewport's "Delete", the object list's trash, the outliner's "Delete" and "Delete All" keep
// a locked object as the Delete key does, and say so in the same words.
TEST_F(OnScreenStage, EveryDeletePathOfTheScreenKeepsALockedObject)
{
    screen = std::make_unique<VirtualProductionScreen>(*production, inspectorAndOutliner());
    screen->resize(1600, 900);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // Added first, so it stays at the front of the list; the check after each path relies on that.
    const auto locked = stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2, -2});
    const auto other = stage().addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {4, 2, -2});
    locked->isLocked = true;
    KeyboardFeedbackController& feedback = screen->keyboardFeedback();
    // The paths run in this order on one stage. "Delete All" comes last because it removes the
    // unlocked wall, which the others leave alone. An assertion that fails inside a path leaves
    // only that path's function, and the checks in the loop still run.
    const std::vector<std::pair<const char*, std::function<void()>>> paths {
        {"the viewport's Delete",
            [&] {
                // Draws a frame before projecting, so that the point asked for lies on the wall as
                // the viewport now shows it.
                drawnOnce();
                // The menu is built for that point but not opened, so its action can be triggered
                // without a popup waiting for input.
                const auto menu = viewport().contextMenu(onScreen(*locked));
                const auto actions = menu->actions();
                const auto found
                    = std::ranges::find_if(actions, [](QAction* each) { return each->text() == "Delete"; });
                ASSERT_NE(found, actions.end());
                (*found)->trigger();
            }},
        {"the object list's trash",
            [&] {
                QAbstractButton* trash = nullptr;
                // Rows are matched by the object's name, and the first match is kept.
                for (auto* row : screen->findChildren<QWidget*>("objectListRow"))
                    if (row->accessibleName() == locked->name.get() && !trash)
                        trash = row->findChild<QAbstractButton*>("objectDeleteButton");
                ASSERT_TRUE(trash);
                trash->click();
            }},
        {"the outliner's Delete",
            [&] {
                OutlinerObjectRow* row = nullptr;
                ASSERT_TRUE(test::spinUntil([&] {
                    for (auto* each : screen->findChildren<OutlinerObjectRow*>())
                        if (each->id() == locked->id)
                            row = each;
                    return row != nullptr;
                }));
                row->deleteObject();
            }},
        {"Delete All",
            [&] {
                // Both walls are selected, so the summary has one object it may delete and one it
                // must keep.
                screen->state().selectedObjects = std::set<QUuid> {locked->id, other->id};
                auto* summary = screen->findChild<TransformPropertiesView*>();
                ASSERT_TRUE(summary);
                summary->deleteAll();
            }},
    };
    for (const auto& [path, act] : paths) {
        SCOPED_TRACE(path);
        // Cleared before each path, so that the message of the path before cannot pass for this
        // one's.
        feedback.currentMessage = QString();
        act();
        ASSERT_EQ(stage().studioObjects->front(), locked);
        // The count is 1 on each path, for "Delete All" too, since only one of its two objects is
        // locked.
        EXPECT_EQ(feedback.currentMessage.get(), " Cannot delete 1 locked object(s)");
    }
    EXPECT_EQ(stage().studioObjects.get(), std::vector {locked}) << "Delete All took the unlocked one";
}
