// The side panels' behaviour on a real stage: the scene object list, the LED-wall feeds card and
// the read-only properties of the selection.
#include "Views/Style/TahoeDesign.h"
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/LEDWallStatusPanel.h"
#include "Views/VirtualProduction/ObjectListPanel.h"
#include "Views/VirtualProduction/ObjectListRow.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/SelectionProperties.h"

#include "Devices/DeviceTestRig.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Support/EventLoop.h"
#include "Views/Controls/TransitionEffect.h"
#include "Views/ViewMotionOn.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <numbers>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

struct PanelStage : ::testing::Test {
    studio::VirtualStudioManager stage;
    VirtualProductionState state;

    PanelStage()
    {
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {1, 0.5, -2});
        stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {0, 0, 0});
    }

    template<typename Widget>
    static std::vector<Widget*> named(QWidget& panel, const QString& name)
    {
        std::vector<Widget*> found;
        for (Widget* widget : panel.findChildren<Widget*>(name))
            if (widget->isVisibleTo(&panel))
                found.push_back(widget);
        return found;
    }
};

TEST_F(PanelStage, TheObjectListSelectsOneHidesLocksAndDeletes)
{
    ObjectListPanel list(stage, state.selectedObjects);
    const auto wall = stage.studioObjects->front();
    const auto piece = stage.studioObjects->back();
    state.selectedObjects = std::set<QUuid> {piece->id};
    list.selectObject(*wall);
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});
    EXPECT_TRUE(wall->isSelected);

    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectVisibilityButton")).front()->click();
    EXPECT_FALSE(wall->isVisible);
    EXPECT_TRUE(wall->node.isHidden());
    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectLockButton")).front()->click();
    EXPECT_TRUE(wall->isLocked);

    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectDeleteButton")).front()->click();
    EXPECT_EQ(stage.studioObjects->size(), 2u) << "a locked object stays";
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});
    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectLockButton")).front()->click();
    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectDeleteButton")).front()->click();
    EXPECT_EQ(stage.studioObjects->size(), 1u) << "unlocked, it goes";
    EXPECT_TRUE(state.selectedObjects->empty());
}

TEST_F(PanelStage, ARowShowsItsButtonsWhileHoveredOrSelectedAndIsTintedByHover)
{
    ObjectListPanel list(stage, state.selectedObjects);
    state.selectedObjects = std::set<QUuid> {stage.studioObjects->front()->id};
    list.rebuild();
    const auto rows = named<ObjectListRow>(list, QStringLiteral("objectListRow"));
    ASSERT_EQ(rows.size(), 2u);
    ObjectListRow& selected = *rows[0];
    ObjectListRow& other = *rows[1];
    const auto buttonsShown = [&](ObjectListRow& row) {
        return row.findChild<QWidget*>(QStringLiteral("objectRowButtons"))->isVisibleTo(&list);
    };
    EXPECT_TRUE(buttonsShown(selected));
    EXPECT_FALSE(buttonsShown(other));
    EXPECT_EQ(other.backgroundColorForRow(), QColor(Qt::transparent));

    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(&other, &enter);
    EXPECT_TRUE(buttonsShown(other));
    EXPECT_EQ(other.backgroundColorForRow(), TahoeDesign::withOpacity(Qt::white, 0.1));
    EXPECT_EQ(selected.backgroundColorForRow(),
        TahoeDesign::withOpacity(colorForObjectType(studio::StudioTool::ledWall), 0.3))
        << "selection outweighs hover";

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&other, &leave);
    EXPECT_FALSE(buttonsShown(other));
    EXPECT_EQ(other.backgroundColorForRow(), QColor(Qt::transparent));
}

// A plain click on a row makes it the only one; Shift or Ctrl adds it or takes it out, so several
// can be chosen from the list too.
TEST_F(PanelStage, ClickModifiersOnARowAddRemoveOrReplace)
{
    ObjectListPanel list(stage, state.selectedObjects);
    list.resize(300, 400);
    list.show();
    const auto wall = stage.studioObjects->front();
    const auto piece = stage.studioObjects->back();
    const struct {
        const char* name;
        std::size_t row;
        Qt::KeyboardModifiers modifiers;
        std::set<QUuid> selected;
    } steps[] {
        {"a plain click picks the wall", 0, Qt::NoModifier, {wall->id}},
        {"Shift adds the piece", 1, Qt::ShiftModifier, {wall->id, piece->id}},
        {"Ctrl takes the wall out", 0, Qt::ControlModifier, {piece->id}},
        {"Ctrl puts it back", 0, Qt::ControlModifier, {wall->id, piece->id}},
        {"Shift takes the piece out", 1, Qt::ShiftModifier, {wall->id}},
        {"Shift and Ctrl together toggle too", 1, Qt::ShiftModifier | Qt::ControlModifier,
            {wall->id, piece->id}},
        {"a plain click on a selected row leaves it alone", 1, Qt::NoModifier, {piece->id}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto rows = named<ObjectListRow>(list, QStringLiteral("objectListRow"));
        ASSERT_EQ(rows.size(), 2u);
        QTest::mouseClick(rows[step.row], Qt::LeftButton, step.modifiers, QPoint(40, 10));
        EXPECT_EQ(state.selectedObjects.get(), step.selected);
        EXPECT_EQ(wall->isSelected.get(), step.selected.contains(wall->id));
        EXPECT_EQ(piece->isSelected.get(), step.selected.contains(piece->id));
        EXPECT_EQ(rows[0]->isSelected(), step.selected.contains(wall->id));
        EXPECT_EQ(rows[1]->isSelected(), step.selected.contains(piece->id));
    }
}

// Watched, a row eases its tint and outline into a change of its selection over a fifth of a
// second, and its buttons scale and fade in and out; the row itself stays, not built anew.
TEST_F(PanelStage, ARowEasesIntoItsSelectionAndScalesItsButtonsInAndOut)
{
    const test::MotionOn motion;
    ObjectListPanel list(stage, state.selectedObjects);
    list.resize(300, 400);
    list.show();
    const QPointer<ObjectListRow> row = named<ObjectListRow>(list, QStringLiteral("objectListRow")).back();
    QWidget* buttons = row->findChild<QWidget*>(QStringLiteral("objectRowButtons"));
    const QColor kindTint = TahoeDesign::withOpacity(colorForObjectType(studio::StudioTool::setPiece), 0.3);

    state.selectedObjects = std::set<QUuid> {stage.studioObjects->back()->id};
    EXPECT_TRUE(row->isSelected());
    EXPECT_LT(row->shownBorderWidth(), 2) << "the outline eases in";
    EXPECT_TRUE(buttons->isVisible());
    auto* entering = qobject_cast<TransitionEffect*>(buttons->graphicsEffect());
    ASSERT_TRUE(entering);
    EXPECT_EQ(entering->kind(), TransitionEffect::Kind::shrinking) << "the buttons grow in";
    ASSERT_TRUE(test::spinUntil([&] {
        return row->shownBorderWidth() == 2 && row->shownBackground() == kindTint
            && !buttons->graphicsEffect();
    }));

    state.selectedObjects = std::set<QUuid>();
    EXPECT_TRUE(buttons->isVisible()) << "they leave over a moment";
    ASSERT_TRUE(test::spinUntil([&] { return !buttons->isVisible() && row->shownBorderWidth() == 0; }));
    EXPECT_EQ(row->shownBackground(), QColor(Qt::transparent));
    EXPECT_TRUE(row) << "the same row all along";
}

TEST_F(PanelStage, TheListScrollsUnderItsHeaderAndKeepsItsPlaceThroughChanges)
{
    {
        // A short list shows all its rows, however little room the column around it has.
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        auto* shortList = new ObjectListPanel(stage, state.selectedObjects);
        layout->addWidget(shortList);
        layout->addWidget(new QLabel(QStringLiteral("below")), 1);
        column.resize(300, 150);
        column.show();
        QScrollArea* rows = nullptr;
        ASSERT_TRUE(test::spinUntil([&] {
            const auto shown = named<QScrollArea>(*shortList, QStringLiteral("objectListScroll"));
            rows = shown.size() == 1 ? shown.front() : nullptr;
            return rows && rows->widget()->height() > 0;
        }));
        EXPECT_EQ(rows->verticalScrollBar()->maximum(), 0) << "no row hidden";
        EXPECT_GE(rows->height(), rows->widget()->sizeHint().height());
    }
    for (int i = 0; i < 30; ++i)
        stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {float(i), 0, 0});
    ObjectListPanel list(stage, state.selectedObjects);
    list.resize(300, 800);
    list.show();
    const auto shownScroll = [&]() -> QScrollArea* {
        const auto shown = named<QScrollArea>(list, QStringLiteral("objectListScroll"));
        return shown.size() == 1 && shown.front()->verticalScrollBar()->maximum() > 0 ? shown.front()
                                                                                      : nullptr;
    };
    ASSERT_TRUE(test::spinUntil([&] { return shownScroll() != nullptr; }));
    QScrollArea* scroll = shownScroll();
    EXPECT_EQ(scroll->height(), ObjectListPanel::maximumRowsHeight) << "a long list keeps its room, no more";
    EXPECT_FALSE(scroll->isAncestorOf(list.findChild<QLabel*>(QStringLiteral("sceneObjectCount"))))
        << "the header stays put";

    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    list.selectObject(*stage.studioObjects->back());
    list.rebuild();
    // The new content shows at the next turn of the loop.
    ASSERT_TRUE(test::spinUntil([&] { return shownScroll() != nullptr && shownScroll() != scroll; }));
    QScrollBar* rebuilt = shownScroll()->verticalScrollBar();
    EXPECT_TRUE(test::spinUntil([&] { return rebuilt->value() == scrolled; }))
        << "the list stays where the operator scrolled it: " << rebuilt->value() << ", not " << scrolled;
}

TEST_F(PanelStage, TheLEDWallCardAsksForTheModalOfTheWallItsButtonIsOn)
{
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    LEDWallStatusPanel panel(stage, feeds);
    const void* asked = nullptr;
    const auto observer = platform::NotificationCenter::shared().addObserver(
        platform::NotificationNames::showLEDWallCameraFeedModal, [&](const platform::Notification& notification) { asked = notification.object; });
    const auto connects = named<QPushButton>(panel, QStringLiteral("ledWallConnectButton"));
    ASSERT_EQ(connects.size(), 1u) << "one button per LED wall";
    connects.front()->click();
    EXPECT_EQ(asked, stage.studioObjects->front().get());
}

// The badge follows the feed the wall shows: a camera that stops or goes away takes "LIVE" with
// it and brings "Connect" back.
TEST_F(PanelStage, TheLEDWallCardShowsLiveOnlyWhileTheWallsFeedRuns)
{
    struct Case {
        const char* name;
        std::function<void(test::DeviceTestRig&)> end;
        QString feedLine;
    };
    const Case cases[] {
        {"stopped",
            [](test::DeviceTestRig& devices) {
                devices.cameras.removeCamera("cam-a", false);
                devices.addCamera("cam-a", false);
            },
            QStringLiteral("Camera cam-a · Disconnected")},
        {"unplugged", [](test::DeviceTestRig& devices) { devices.cameras.removeCamera("cam-a"); },
            QStringLiteral("No feed connected")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        test::DeviceTestRig devices;
        devices.addCamera("cam-a");
        devices::CameraFeedManager feeds(devices.makeManager());
        const auto running = [&] {
            return !feeds.activeFeeds->empty()
                && feeds.activeFeeds->front()->connectionStatus->kind
                == devices::CameraFeed::ConnectionStatus::Kind::connected;
        };
        ASSERT_TRUE(test::spinUntil(running));
        const auto wall = stage.studioObjects->front();
        wall->connectCameraFeed(feeds.activeFeeds->front()->id);
        LEDWallStatusPanel panel(stage, feeds);
        const auto feedLine
            = [&] { return named<QLabel>(panel, QStringLiteral("ledWallFeedLine")).front()->text(); };
        EXPECT_EQ(named<QLabel>(panel, QStringLiteral("ledWallLiveBadge")).size(), 1u);
        EXPECT_EQ(feedLine(), "Camera cam-a");
        EXPECT_TRUE(named<QPushButton>(panel, QStringLiteral("ledWallConnectButton")).empty());

        devices.cameras.deliverFrames("cam-a", 1);
        ASSERT_TRUE(test::spinUntil([&] { return feeds.activeFeeds->front()->frameCount > 0; }));
        each.end(devices);
        ASSERT_TRUE(test::spinUntil([&] { return !running() && feedLine() == each.feedLine; }))
            << feedLine().toStdString();
        EXPECT_TRUE(wall->isDisplayingCameraFeed()) << "the wall keeps its connection";
        EXPECT_TRUE(named<QLabel>(panel, QStringLiteral("ledWallLiveBadge")).empty());
        EXPECT_EQ(named<QPushButton>(panel, QStringLiteral("ledWallConnectButton")).size(), 1u);
        wall->disconnectCameraFeed();
    }
}

TEST_F(PanelStage, ManyLEDWallsScrollUnderTheCardsHeader)
{
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    // Hosted as the side panel hosts it: a column with room to spare below.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* panel = new LEDWallStatusPanel(stage, feeds);
    column->addWidget(panel);
    column->addStretch();
    host.resize(320, 900);
    host.show();
    const auto list = [&] { return named<QScrollArea>(*panel, QStringLiteral("ledWallListScroll")).front(); };
    const auto rows = [&] { return named<QFrame>(*panel, QStringLiteral("ledWallRow")); };
    const auto settle = [&] {
        QCoreApplication::sendPostedEvents();
        column->activate();
    };
    settle();
    EXPECT_LT(list()->height(), LEDWallStatusPanel::listMaximumHeight);
    EXPECT_GE(list()->viewport()->height(), rows().front()->height()) << "one wall needs its row and no more";
    EXPECT_EQ(list()->verticalScrollBar()->maximum(), 0);
    for (int more = 0; more < 11; ++more)
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 1, 0});
    panel->rebuild();
    settle();
    QScrollArea* scroll = list();
    EXPECT_EQ(scroll->height(), LEDWallStatusPanel::listMaximumHeight);
    EXPECT_EQ(rows().size(), 12u);
    const QPoint listAt = scroll->mapTo(panel, QPoint(0, 0));
    EXPECT_GT(listAt.y(), 0) << "the header sits above the list";
    EXPECT_EQ(panel->height(), listAt.y() + LEDWallStatusPanel::listMaximumHeight)
        << "the card ends with the list";
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_EQ(scroll->mapTo(panel, QPoint(0, 0)), listAt) << "only the rows move";
}

// A feed started from the modal reports to the host only while the modal is open: one cancelled
// meanwhile leaves its wall unconnected, though the camera runs.
TEST_F(PanelStage, AFeedStillStartingWhenTheModalIsCancelledConnectsNothing)
{
    test::DeviceTestRig devices;
    devices.addCamera("cam-a");
    devices::CameraFeedManager feeds(devices.makeManager());
    ASSERT_TRUE(test::spinUntil([&] { return !feeds.availableDevices().empty(); }));
    // The manager starts every camera it finds, and a running feed connects at once: stopped, the
    // dialogs' start is one still under way.
    ASSERT_TRUE(test::spinUntil(
        [&] { return !feeds.activeFeeds->empty() && feeds.activeFeeds->front()->isCapturing(); }));
    QCoro::waitFor(feeds.stopAllFeeds());
    const auto wall = stage.studioObjects->front();
    int cancelledReports = 0;
    int openReports = 0;
    LEDWallCameraFeedModal cancelled(
        wall, feeds, [&](auto) { ++cancelledReports; }, [] {});
    LEDWallCameraFeedModal open(
        wall, feeds, [&](auto) { ++openReports; }, [] {});
    cancelled.startDeviceFeed(feeds.availableDevices().front());
    open.startDeviceFeed(feeds.availableDevices().front());
    cancelled.findChild<QPushButton*>(QStringLiteral("feedModalCancelButton"))->click();
    ASSERT_TRUE(test::spinUntil([&] { return openReports == 1; })) << "the open one reports its feed";
    EXPECT_EQ(cancelledReports, 0);
    EXPECT_FALSE(feeds.activeFeeds->empty()) << "the camera runs all the same";
}

TEST_F(PanelStage, DebugCamerasShowsWhatDiscoveryFoundInTheModal)
{
    test::DeviceTestRig devices;
    devices.addCamera("cam-a");
    devices::CameraFeedManager feeds(devices.makeManager());
    ASSERT_TRUE(test::spinUntil([&] { return !feeds.availableDevices().empty(); }));
    const auto wall = stage.studioObjects->front();
    const auto debugButton = [](QWidget& modal) {
        return named<QPushButton>(modal, QStringLiteral("feedModalDebugButton")).front();
    };

    auto gone = std::make_unique<LEDWallCameraFeedModal>(
        wall, feeds, [](auto) {}, [] {});
    debugButton(*gone)->click();
    gone.reset();
    test::spinFor(std::chrono::milliseconds(50)); // a report for a closed modal goes nowhere

    LEDWallCameraFeedModal modal(
        wall, feeds, [](auto) {}, [] {});
    const auto report = [&] {
        const auto shown = named<QLabel>(modal, QStringLiteral("feedModalCameraReport"));
        return shown.empty() ? QString() : shown.front()->text();
    };
    EXPECT_TRUE(report().isEmpty()) << "nothing before it is asked for";
    debugButton(modal)->click();
    ASSERT_TRUE(test::spinUntil([&] { return !report().isEmpty(); }));
    EXPECT_TRUE(report().startsWith("Camera Detection Debug:\n- Total cameras: 1\n- Connected cameras: 1\n"))
        << report().toStdString();
    modal.rebuild();
    EXPECT_FALSE(report().isEmpty()) << "it stays with the modal";
}

TEST_F(PanelStage, ThePropertiesDescribeTheFirstSelectedObjectOnStage)
{
    SelectionProperties properties(stage, state);
    EXPECT_TRUE(properties.isHidden()) << "nothing selected, no card";
    const auto wall = stage.studioObjects->front();
    const auto piece = stage.studioObjects->back();
    state.selectedObjects = std::set<QUuid> {piece->id, wall->id, QUuid::createUuid()};
    properties.rebuild();
    EXPECT_FALSE(properties.isHidden());
    QStringList values;
    for (QLabel* label : properties.findChildren<QLabel*>(QStringLiteral("propertyValue")))
        values << label->accessibleName();
    EXPECT_TRUE(values.contains("Position: (1.00, 0.50, -2.00)")) << values.join(u'|').toStdString();
    EXPECT_TRUE(values.contains("Name: " + wall->name.get()));
    bool countsMissing = false;
    for (QLabel* label : properties.findChildren<QLabel*>())
        countsMissing |= label->text() == "+ 2 more objects";
    EXPECT_TRUE(countsMissing) << "ids without an object still count";

    EXPECT_EQ(formattedRotation({-std::numbers::pi, std::numbers::pi / 2, 0}), "(-180.0°, 90.0°, 0.0°)");
}

} // namespace
