// The side panels' behaviour on a real stage: the scene object list, the LED-wall feeds card and
// the read-only properties of the selection.
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/LEDWallStatusPanel.h"
#include "Views/VirtualProduction/ObjectListPanel.h"
#include "Views/VirtualProduction/SelectionProperties.h"

#include "Devices/DeviceTestRig.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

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

// A feed started from the modal reports to the host only while the modal is open: one cancelled
// meanwhile leaves its wall unconnected, though the camera runs.
TEST_F(PanelStage, AFeedStillStartingWhenTheModalIsCancelledConnectsNothing)
{
    test::DeviceTestRig devices;
    devices.addCamera("cam-a");
    devices::CameraFeedManager feeds(devices.makeManager());
    ASSERT_TRUE(test::spinUntil([&] { return !feeds.availableDevices().empty(); }));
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
