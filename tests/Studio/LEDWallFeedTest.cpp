// A camera feed on an LED wall. The feed is a real CameraFeed whose published picture and status
// the test sets, as its frame loop would; there is no camera here.
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::studio;
using Status = devices::CameraFeed::ConnectionStatus;

namespace {

QImage solidPicture(QColor color)
{
    QImage picture(64, 36, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

std::array<int, 3> screenTexel(StudioObject& wall)
{
    const auto material = wall.screenNode()->geometry()->materials().front();
    if (!material.diffuseImage)
        return {-1, -1, -1};
    const unsigned char* texel = material.diffuseImage->data(0, 0);
    return {texel[0], texel[1], texel[2]};
}

osg::Vec4 screenColor(StudioObject& wall)
{
    return wall.screenNode()->geometry()->materials().front().diffuseColor;
}

devices::CameraDeviceInfo fakeCamera()
{
    devices::CameraDeviceInfo info;
    info.id = info.deviceID = "fake";
    info.displayName = "Fake";
    return info;
}

struct FeedStage {
    VirtualStudioManager manager;
    std::shared_ptr<StudioObject> wall;
    std::shared_ptr<devices::CameraFeed> feed = std::make_shared<devices::CameraFeed>(fakeCamera());
    int disconnectedPosts = 0;
    platform::Subscription observer = platform::NotificationCenter::shared().addObserver(
        platform::NotificationNames::ledWallCameraFeedDisconnected, [this](const auto&) { ++disconnectedPosts; });

    FeedStage()
    {
        manager.addLEDWall(LEDWallAsset::predefinedWalls()[0], {0, 4.5, -5});
        wall = manager.studioObjects->back();
        feed->connectionStatus = Status::connected();
        manager.startLEDWallFeed(wall, feed);
    }
};

} // namespace

TEST(LEDWallFeedTest, EachNewPictureOfTheFeedReachesTheScreen)
{
    FeedStage stage;
    EXPECT_TRUE(stage.wall->isDisplayingCameraFeed());
    EXPECT_EQ(stage.wall->connectedCameraFeedID.get(), stage.feed->id);
    EXPECT_EQ(stage.wall->screenNode()->geometry()->materials()[0].lightingModel,
        platform::SceneMaterial::LightingModel::constant);

    stage.feed->previewImage = solidPicture(Qt::red);
    ASSERT_TRUE(test::spinUntil([&] { return screenTexel(*stage.wall)[0] == 255; })) << "the timer runs the loop";
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {255, 0, 0}));
    stage.feed->previewImage = solidPicture(Qt::blue);
    stage.manager.feedLoopOf(stage.wall)->tick();
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {0, 0, 255}));
}

TEST(LEDWallFeedTest, ALostFeedShowsNoSignalOnceAndRecovers)
{
    FeedStage stage;
    auto& loop = *stage.manager.feedLoopOf(stage.wall);
    stage.feed->previewImage = solidPicture(Qt::green);
    loop.tick();
    ASSERT_EQ(screenTexel(*stage.wall)[1], 255);

    stage.feed->connectionStatus = Status::error("unplugged");
    loop.tick();
    loop.tick();
    EXPECT_EQ(screenTexel(*stage.wall)[0], -1) << "not the last picture";
    EXPECT_EQ(screenColor(*stage.wall), osg::Vec4(1 / 3.f, 1 / 3.f, 1 / 3.f, 1));
    EXPECT_EQ(stage.disconnectedPosts, 1);
    EXPECT_TRUE(stage.wall->isDisplayingCameraFeed()) << "the wall keeps its feed";

    stage.feed->connectionStatus = Status::connected();
    loop.tick();
    EXPECT_EQ(screenTexel(*stage.wall)[1], 255) << "the same picture again once the feed is back";
    stage.feed->connectionStatus = Status::disconnected();
    loop.tick();
    EXPECT_EQ(stage.disconnectedPosts, 2) << "a second loss is a new one";
}

TEST(LEDWallFeedTest, DeletingOrDisconnectingAWallEndsItsFeed)
{
    FeedStage stage;
    stage.manager.deleteObject(stage.wall);
    EXPECT_EQ(stage.manager.feedLoopOf(stage.wall), nullptr);
    EXPECT_EQ(screenColor(*stage.wall), osg::Vec4(0, 0, 0, 1));
    EXPECT_EQ(stage.feed.use_count(), 1) << "nothing holds the feed any more";

    FeedStage other;
    other.wall->disconnectCameraFeed();
    EXPECT_FALSE(other.wall->isDisplayingCameraFeed());
    EXPECT_EQ(other.wall->ledWallContentType.get(), LEDWallContentType::none);
    EXPECT_EQ(screenColor(*other.wall), osg::Vec4(1 / 3.f, 1 / 3.f, 1 / 3.f, 1));
    other.feed->previewImage = solidPicture(Qt::red);
    other.manager.feedLoopOf(other.wall)->tick();
    EXPECT_EQ(screenTexel(*other.wall)[0], -1) << "a disconnected wall takes no pictures";
}

TEST(LEDWallFeedTest, OnlyLEDWallsTakeFeeds)
{
    StudioObject piece("Desk", StudioTool::setPiece, {});
    piece.connectCameraFeed(QUuid::createUuid());
    EXPECT_FALSE(piece.connectedCameraFeedID->has_value());
    EXPECT_EQ(piece.ledWallContentType.get(), LEDWallContentType::none);
}
