// The camera tiles of the sources panel on a production with one synthetic camera: a click reuses the
// running feed and loads it to preview, or under the gaming template to program as the program camera.
#include "Views/Monitor/CameraDeviceButton.h"
#include "Views/Monitor/LiveCameraFeedButton.h"

#include "Production/ProductionTestRig.h"

#include "Devices/CameraFeed.h"

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

TEST(CameraSourceTilesTest, ClicksReuseTheRunningFeedAndFollowTheTemplate)
{
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 1));
    ASSERT_TRUE(test::spinUntil([&] { return rig.devices.cameras.isStreaming("A"); }));
    const auto feed = manager->cameraFeedManager().activeFeeds->front();
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.setStudioModeEnabled(true);

    views::CameraDeviceButton device(feed->device(), *manager);
    QCoro::waitFor(device.activate());
    EXPECT_EQ(manager->cameraFeedManager().activeFeeds->size(), 1u);
    ASSERT_TRUE(switcher.previewSource->asCamera());
    EXPECT_EQ(switcher.previewSource->asCamera()->feed, feed);
    EXPECT_TRUE(switcher.programSource->isNone());
    EXPECT_FALSE(manager->selectedProgramCameraID.get());

    manager->currentTemplate = production::StudioTemplate::gaming;
    views::LiveCameraFeedButton live(feed, *manager);
    QCoro::waitFor(live.activate());
    ASSERT_TRUE(switcher.programSource->asCamera());
    EXPECT_EQ(manager->selectedProgramCameraID.get(), std::optional<std::string>("A"));

    EXPECT_EQ(views::LiveCameraFeedButton::frameCountText(0), QStringLiteral("0 frames"));
    EXPECT_EQ(views::LiveCameraFeedButton::frameCountText(12345), QStringLiteral("12345 frames"));
    QCoro::waitFor(manager->cleanup());
}

} // namespace
