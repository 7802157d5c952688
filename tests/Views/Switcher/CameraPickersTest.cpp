// The camera pickers on synthetic cameras: the list page's feed cards and count, the selection dialog's
// rows, highlight, "Select" and refresh state.
#include "Views/Switcher/CameraSelectionModal.h"
#include "Views/Switcher/CameraSelectionView.h"

#include "Devices/CameraFeed.h"
#include "Devices/DeviceManager.h"
#include "Production/ProductionTestRig.h"
#include "Views/Style/TahoeDesign.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

TEST(CameraSelectionView, ListsTheRunningFeedsAsCardsThatFollowTheirFeed)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    views::CameraSelectionView page(*manager);
    EXPECT_TRUE(page.showsNoFeedsNote());
    EXPECT_EQ(page.feedCountText(), QStringLiteral("0"));

    devices::CameraDeviceInfo info;
    info.id = info.deviceID = "cam";
    info.displayName = "Desk";
    auto feed = std::make_shared<devices::CameraFeed>(info);
    using Feeds = std::vector<std::shared_ptr<devices::CameraFeed>>;
    manager->cameraFeedManager().activeFeeds = Feeds {feed};
    EXPECT_FALSE(page.showsNoFeedsNote());
    EXPECT_EQ(page.feedCountText(), QStringLiteral("1"));
    ASSERT_EQ(page.cards().size(), 1);
    views::CameraFeedItem& card = *page.cards().front();
    EXPECT_FALSE(card.showsPicture());
    EXPECT_EQ(card.frameCountText(), QStringLiteral("0 frames"));
    // A feed that is not connected shows its dot in the secondary colour.
    EXPECT_EQ(card.statusColor(), views::TahoeDesign::Colors::secondaryText);

    feed->frameCount = 1200;
    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::error("gone");
    QImage picture(32, 18, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    feed->previewImage = picture;
    EXPECT_TRUE(card.showsPicture());
    EXPECT_EQ(card.frameCountText(), QStringLiteral("1200 frames"));
    EXPECT_EQ(card.statusColor(), QColor(255, 59, 48));
    // As many columns of 150 to 200 as the width holds: one card stays in the first of four.
    page.resize(700, 600);
    page.show();
    EXPECT_TRUE(test::spinUntil([&] {
        const int width = page.cards().front()->width();
        return width >= 150 && width <= 200;
    })) << page.cards().front()->width();
    manager->cameraFeedManager().activeFeeds = Feeds {};
    QCoro::waitFor(manager->cleanup());
}

TEST(CameraSelectionModal, ReportsTheChosenConnectedCameraAndKeepsTheManagersOrder)
{
    test::DeviceTestRig devices;
    devices.addCamera("B");
    devices.addCamera("A");
    auto deviceManager = devices.makeManager();
    std::vector<devices::LegacyCameraDevice> reported;
    views::CameraSelectionModal sheet(
        deviceManager, [&](const devices::LegacyCameraDevice& camera) { reported.push_back(camera); });
    EXPECT_TRUE(sheet.showsEmptyState());

    // Showing the sheet loads the list.
    sheet.show();
    ASSERT_TRUE(test::spinUntil([&] { return sheet.availableCameras().size() == 2; }));
    EXPECT_FALSE(sheet.showsEmptyState());
    ASSERT_EQ(sheet.rows().size(), 2);
    EXPECT_EQ(
        sheet.rows()[0]->property("deviceID").toString().toStdString(), sheet.availableCameras()[0].deviceID);

    // The highlight moves with each click and chooses nothing.
    sheet.highlight(sheet.availableCameras()[0].deviceID);
    sheet.highlight(sheet.availableCameras()[1].deviceID);
    EXPECT_TRUE(sheet.rows()[1]->property("highlighted").toBool());
    EXPECT_FALSE(sheet.rows()[0]->property("highlighted").toBool());
    EXPECT_TRUE(reported.empty());

    auto refresh = sheet.refreshDevices();
    EXPECT_TRUE(sheet.isRefreshing());
    EXPECT_FALSE(sheet.toolbarRefreshButton().isEnabled());
    QCoro::waitFor(std::move(refresh));
    EXPECT_TRUE(sheet.toolbarRefreshButton().isEnabled());

    auto* choose = sheet.rows()[0]->findChild<QPushButton*>(QStringLiteral("selectCamera"));
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(choose->isEnabled());
    choose->click();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.front(), devices::LegacyCameraDevice::from(sheet.availableCameras()[0]));
    EXPECT_FALSE(sheet.isVisible());
}

// Without cameras the empty state stands at the top of the sheet, its parts 16 apart, not spread over it.
TEST(CameraSelectionModal, TheEmptyStateKeepsToTheTop)
{
    test::DeviceTestRig devices;
    views::CameraSelectionModal sheet(devices.makeManager(), [](const devices::LegacyCameraDevice&) {});
    sheet.show();
    ASSERT_TRUE(sheet.showsEmptyState());
    const auto* refresh = sheet.findChild<QPushButton*>(QStringLiteral("emptyStateRefresh"));
    ASSERT_TRUE(refresh);
    EXPECT_TRUE(test::spinUntil([&] { return refresh->mapTo(&sheet, QPoint()).y() < sheet.height() / 2; }))
        << refresh->mapTo(&sheet, QPoint()).y() << " of " << sheet.height();
}

} // namespace
