// A camera feed on an LED wall. The feed is a real CameraFeed whose published picture and status
// the test sets, as its frame loop would; there is no camera here.
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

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

// `bgra`: the four bytes of every pixel.
platform::SharedPixelBuffer solidFrame(const char* bgra, int width, int height)
{
    auto frame = *platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, width, height);
    const auto plane = frame->mutablePlane(0);
    // Rows are stepped by bytesPerRow and not by width * 4, as a buffer may pad its rows.
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            std::memcpy(plane.data + plane.bytesPerRow * row + x * 4, bgra, 4);
    return platform::SharedPixelBuffer(frame);
}

// Red, green and blue of the screen picture's first texel.
std::array<int, 3> screenTexel(StudioObject& wall)
{
    const auto material = wall.screenNode()->geometry()->materials().front();
    // No image on the screen gives -1 in each channel, which no real texel can have, so tests use
    // it to tell a missing picture from a black one.
    if (!material.diffuseImage)
        return {-1, -1, -1};
    const unsigned char* texel = material.diffuseImage->data(0, 0);
    // The bytes may be stored blue first; they are swapped here so that callers can compare red,
    // green and blue either way.
    if (material.diffuseImage->getPixelFormat() == GL_BGRA)
        return {texel[2], texel[1], texel[0]};
    return {texel[0], texel[1], texel[2]};
}

// The plain colour of the screen's material, which tests read when no picture is expected on the
// wall.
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

// A fed wall whose loop runs on a real timer. Tests either spin the event loop until the timer has
// run or call the loop's tick themselves. The watch is declared after the manager because it is
// made from it, and it is therefore released first.
struct FeedStage {
    VirtualStudioManager manager;
    // A viewport looks at the stage; walls of a stage nobody watches rest.
    VirtualStudioManager::StageWatch watch = manager.watchStage();
    std::shared_ptr<StudioObject> wall;
    std::shared_ptr<devices::CameraFeed> feed = std::make_shared<devices::CameraFeed>(fakeCamera());
    int disconnectedPosts = 0;
    platform::Subscription observer = platform::NotificationCenter::shared().addObserver(
        platform::NotificationNames::ledWallCameraFeedDisconnected, [this](const auto&) { ++disconnectedPosts; });

    FeedStage()
    {
        manager.addLEDWall(LEDWallAsset::predefinedWalls()[0], {0, 4.5, -5});
        // The wall just added is the last object in the list.
        wall = manager.studioObjects->back();
        feed->connectionStatus = Status::connected();
        manager.startLEDWallFeed(wall, feed);
    }
};

// A fed wall on a stage a viewport watches, everything paced by one manual clock, and the count of
// pictures put on the wall.
struct PacedFeedStage {
    // Declared first, because the manager and the feed are made with it and must not outlive it.
    // It starts at 1,000 s, and the times that tests give are counted from there.
    platform::ManualClock clock {1'000'000'000'000};
    VirtualStudioManager manager {clock, clock};
    VirtualStudioManager::StageWatch watch = manager.watchStage();
    std::shared_ptr<StudioObject> wall;
    std::shared_ptr<devices::CameraFeed> feed = std::make_shared<devices::CameraFeed>(fakeCamera(), clock);
    int shown = 0;
    platform::Subscription counter;

    PacedFeedStage()
    {
        manager.addLEDWall(LEDWallAsset::predefinedWalls()[0], {0, 4.5, -5});
        wall = manager.studioObjects->back();
        feed->connectionStatus = Status::connected();
        manager.startLEDWallFeed(wall, feed);
        // The loop exists only once the feed has been started, so the counter can be connected no
        // earlier. The feed has no picture yet at that point, so none is missed.
        counter = manager.feedLoopOf(wall)->pictureShown.connect([this] { ++shown; });
    }

    // Moves the clock to `nanoseconds` after the stage was made.
    void at(std::int64_t nanoseconds)
    {
        // Turns a place on the time line into a step: with the clock at 30 ms, at(83 ms) advances
        // by 53 ms. Times therefore have to be given in rising order.
        clock.advance(std::chrono::nanoseconds(1'000'000'000'000 + nanoseconds - clock.nowNanoseconds()));
    }
};

// Where frame `frame` of a 30 fps camera comes: up to 2 ms either side of its place, after a first
// second of nothing.
class ThirtyFpsArrivals {
public:
    // Frame 0 comes at about 1 s and frame 1 at about 1.033 s. Neighbours stay at least 29.3 ms
    // apart despite the jitter, so the times rise as PacedFeedStage::at needs. Each call draws a
    // new jitter, so asking twice for one frame gives two times.
    std::int64_t operator()(int frame)
    {
        return 1'000'000'000 + std::llround(frame * 1e9 / 30) + m_jitter(m_random);
    }

private:
    // A fixed seed, so the jitter is the same on every run of the same build.
    std::mt19937 m_random {30};
    std::uniform_int_distribution<std::int64_t> m_jitter {-2'000'000, 2'000'000};
};

platform::CameraSampleBuffer cameraSample(int width, int height, std::int64_t captured)
{
    platform::CameraSampleBuffer sample;
    sample.pixelBuffer = *platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, width, height);
    // The capture time is in nanoseconds, hence the scale of 1,000,000,000; the same value serves
    // as the host time.
    sample.presentationTime = platform::MediaTime(captured, 1'000'000'000);
    sample.hostTimeNanoseconds = captured;
    return sample;
}

} // namespace

TEST(LEDWallFeedTest, AThirtyFpsCameraPutsFifteenPicturesASecondOnTheWall)
{
    // The whole way: the feed's frame rules, its preview conversions and the wall's gate, each frame
    // up to 2 ms either side of its place, so every other one comes as often a little under as a
    // little over 1/15 s after the last one shown.
    PacedFeedStage stage;
    ThirtyFpsArrivals arrival;
    int previews = 0;
    const auto previewed = stage.feed->previewImage.didChange.connect([&](const QImage&) { ++previews; });
    // The count is shared by all walls, so tests compare it with its value beforehand and never
    // with a fixed number.
    const auto before = StudioObject::ledWallUpdateCount();
    for (int frame = 0; frame < 60; ++frame) {
        const std::int64_t at = arrival(frame);
        stage.at(at);
        // A sample carries the clock's own time, so the clock's starting value is added to the
        // place on the time line.
        stage.feed->handleSample(cameraSample(320, 180, 1'000'000'000'000 + at));
        // Every other frame is previewed, its conversion done before the next frame comes; the
        // first frame goes up as it is, before its preview is ready, and so its preview does not.
        if (frame % 2 == 0) {
            // The conversion finishes in real time while the manual clock stands still, so the
            // event loop is spun here. Going on without it would let the next frame arrive before
            // this preview.
            ASSERT_TRUE(test::spinUntil([&] { return previews == frame / 2 + 1; })) << "frame " << frame;
            EXPECT_EQ(stage.shown, frame / 2 + 1) << "frame " << frame;
        }
    }
    // Gives a stray conversion real time to finish, and the jump to 5 s then releases any picture
    // still held back. The counts stay at 30, so there was neither.
    test::spinFor(std::chrono::milliseconds(20));
    stage.at(5'000'000'000);
    EXPECT_EQ(previews, 30);
    EXPECT_EQ(stage.shown, 30) << "15 a second for two seconds";
    EXPECT_EQ(StudioObject::ledWallUpdateCount(), before + 30) << "each uploaded once";
}

TEST(LEDWallFeedTest, WithoutPreviewsTheWallTakesEveryOtherFrameOfAThirtyFpsCamera)
{
    PacedFeedStage stage;
    ThirtyFpsArrivals arrival;
    for (int frame = 0; frame < 60; ++frame) {
        stage.at(arrival(frame));
        // The count is raised before the frame is set, so whoever is told of the new frame already
        // finds the new count.
        stage.feed->frameCount = frame + 1;
        // The bytes are in the order blue, green, red, alpha: odd frames are red, even ones blue.
        stage.feed->currentFrame = solidFrame(frame % 2 ? "\x00\x00\xff\xff" : "\xff\x00\x00\xff", 64, 36);
        // Checked without a turn of the event loop: a picture that the gate lets through is on the
        // wall as soon as it is published. Frames 0 and 1 both expect 1, frames 2 and 3 both
        // expect 2.
        ASSERT_EQ(stage.shown, frame / 2 + 1) << "frame " << frame;
    }
    EXPECT_EQ(stage.shown, 30) << "15 a second for two seconds";
    // Frame 59 is odd and was passed over. With nothing newer after it, it goes up once the clock
    // moves on.
    stage.at(5'000'000'000);
    EXPECT_EQ(stage.shown, 31) << "the last frame, passed over, goes up late";
}

TEST(LEDWallFeedTest, PicturesPublishedThirtyTimesASecondReachTheWallFifteenTimes)
{
    PacedFeedStage stage;
    ThirtyFpsArrivals arrival;
    for (int frame = 0; frame < 60; ++frame) {
        stage.at(arrival(frame));
        stage.feed->previewImage = solidPicture(frame % 2 ? Qt::red : Qt::blue);
    }
    EXPECT_EQ(stage.shown, 30);
    // The last picture came too early for the gate: it goes up at the end of the gate's slack.
    stage.at(arrival(59) + 60'000'000);
    EXPECT_EQ(stage.shown, 31) << "the last picture is not lost";
    // Frame 59 is odd and therefore red; blue here would mean that frame 58 was still showing.
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {255, 0, 0}));
    stage.at(10'000'000'000);
    EXPECT_EQ(stage.shown, 31) << "and shown once";
}

TEST(LEDWallFeedTest, APicturePassedOverGoesUpInItsTurnWhenNoNewerComes)
{
    PacedFeedStage stage;
    constexpr std::int64_t millisecond = 1'000'000;
    stage.at(0);
    stage.feed->previewImage = solidPicture(Qt::red);
    ASSERT_EQ(stage.shown, 1);
    // The gate opens half a camera frame before the next picture is due: 66.7 - 16.7 = 50 ms. At
    // 30 ms green is held back.
    stage.at(30 * millisecond);
    stage.feed->previewImage = solidPicture(Qt::green);
    EXPECT_EQ(stage.shown, 1) << "too early: 1/15 s after the last but more than half a camera frame";
    // Due 1/15 s after the first; taken up to half a camera frame (1/60 s, unknown cameras being
    // 30 fps) after that when nothing newer comes.
    stage.at(83 * millisecond);
    EXPECT_EQ(stage.shown, 1);
    stage.at(84 * millisecond);
    EXPECT_EQ(stage.shown, 2);
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {0, 255, 0}));
    // Counted as taken where the gate opened for it (50 ms), not when it went up: the next is due
    // 1/15 s after that, and taken from half a camera frame before.
    stage.at(99 * millisecond);
    // Counted from 50 ms, the next picture is due at 116.7 ms and the gate opens at 100 ms. Blue,
    // at 99 ms, misses it by 1 ms and is held; white, at 100 ms, is taken and replaces it.
    stage.feed->previewImage = solidPicture(Qt::blue);
    EXPECT_EQ(stage.shown, 2);
    stage.at(100 * millisecond);
    stage.feed->previewImage = solidPicture(Qt::white);
    EXPECT_EQ(stage.shown, 3);
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {255, 255, 255}));
    stage.at(10'000 * millisecond);
    EXPECT_EQ(stage.shown, 3) << "the blue one, passed over, had a newer one after it";
}

TEST(LEDWallFeedTest, AnUnwatchedPacedStageTakesNoPicturesAndALookBringsTheNewestAtOnce)
{
    PacedFeedStage stage;
    // Drops the stage's only watch, so the pictures below are published to a wall that rests.
    stage.watch.reset();
    ThirtyFpsArrivals arrival;
    const auto before = StudioObject::ledWallUpdateCount();
    for (int frame = 0; frame < 30; ++frame) {
        stage.at(arrival(frame));
        stage.feed->previewImage = solidPicture(frame % 2 ? Qt::red : Qt::blue);
    }
    // Well past the time a held picture would go up, so nothing was merely waiting for its turn.
    stage.at(2'000'000'000);
    EXPECT_EQ(stage.shown, 0);
    EXPECT_EQ(StudioObject::ledWallUpdateCount(), before);

    // The look itself brings the picture, with no tick and no movement of the clock. Frame 29, the
    // newest, is odd and therefore red.
    auto look = stage.manager.watchStage();
    EXPECT_EQ(stage.shown, 1);
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {255, 0, 0})) << "the newest";
    auto another = stage.manager.watchStage();
    EXPECT_EQ(stage.shown, 1) << "a second look brings nothing new";
    // No timer is left waiting once the newest picture is up.
    EXPECT_EQ(stage.clock.pendingTimerCount(), 0u);
}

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
    // Calling tick by hand shows the new picture without waiting for the timer.
    stage.manager.feedLoopOf(stage.wall)->tick();
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {0, 0, 255}));
}

TEST(LEDWallFeedTest, AStageNobodyWatchesConvertsNoPictureAndTheNextLookBringsTheNewest)
{
    FeedStage stage;
    auto& loop = *stage.manager.feedLoopOf(stage.wall);
    stage.watch.reset();
    EXPECT_FALSE(stage.manager.isWatched());
    stage.feed->previewImage = solidPicture(Qt::red);
    const auto before = StudioObject::ledWallUpdateCount();
    loop.tick();
    EXPECT_EQ(StudioObject::ledWallUpdateCount(), before);
    // There has never been a picture on this screen, so -1 shows that the unwatched tick did not
    // put one there.
    EXPECT_EQ(screenTexel(*stage.wall)[0], -1);

    // Two watches at once, of which one is dropped: the stage counts as watched until the last one
    // goes.
    auto viewport = stage.manager.watchStage();
    auto bus = stage.manager.watchStage();
    viewport.reset();
    ASSERT_TRUE(stage.manager.isWatched()) << "a bus still shows the stage";
    loop.tick();
    EXPECT_EQ(screenTexel(*stage.wall), (std::array {255, 0, 0}));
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
    // The second tick finds the feed still lost and must not post again; the count below stays at
    // 1.
    loop.tick();
    EXPECT_EQ(screenTexel(*stage.wall)[0], -1) << "not the last picture";
    EXPECT_EQ(screenColor(*stage.wall), osg::Vec4(1 / 3.f, 1 / 3.f, 1 / 3.f, 1));
    EXPECT_EQ(stage.disconnectedPosts, 1);
    EXPECT_TRUE(stage.wall->isDisplayingCameraFeed()) << "the wall keeps its feed";

    stage.feed->connectionStatus = Status::connected();
    loop.tick();
    // The feed published nothing new in between, so the loop has to show an unchanged picture
    // again after a loss.
    EXPECT_EQ(screenTexel(*stage.wall)[1], 255) << "the same picture again once the feed is back";
    stage.feed->connectionStatus = Status::disconnected();
    loop.tick();
    EXPECT_EQ(stage.disconnectedPosts, 2) << "a second loss is a new one";
}

TEST(LEDWallFeedTest, DeletingOrDisconnectingAWallEndsItsFeed)
{
    FeedStage stage;
    stage.manager.deleteObject(stage.wall);
    // Deleting the wall removes its loop. Disconnecting the wall itself, in the second half,
    // leaves the loop in the manager, but its ticks no longer change the wall.
    EXPECT_EQ(stage.manager.feedLoopOf(stage.wall), nullptr);
    EXPECT_EQ(screenColor(*stage.wall), osg::Vec4(0, 0, 0, 1));
    // The one owner left is the stage's own pointer. A loop or a handler that still held the feed
    // would raise the count.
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
    // The object is a set piece, so the id is dropped without an error and its content stays none.
    piece.connectCameraFeed(QUuid::createUuid());
    EXPECT_FALSE(piece.connectedCameraFeedID->has_value());
    EXPECT_EQ(piece.ledWallContentType.get(), LEDWallContentType::none);
}

TEST(LEDWallFeedTest, PicturesReachTheScreenAtMost1280PixelsOnTheirLongSide)
{
    // Both sides shrink by the same factor: 4096 x 2160 becomes 1280 wide and 2160 * 1280 / 4096 =
    // 675 high. Smaller pictures are not enlarged, and 1281 x 1 keeps a height of 1 where plain
    // truncation would give 0.
    const std::pair<QSize, QSize> sizes[] {{{1920, 1080}, {1280, 720}}, {{3840, 2160}, {1280, 720}}, {{4096, 2160}, {1280, 675}},
        {{1080, 1920}, {720, 1280}}, {{1280, 720}, {1280, 720}}, {{640, 480}, {640, 480}}, {{1281, 1}, {1280, 1}}};
    FeedStage stage;
    for (const auto& [given, shown] : sizes) {
        QImage picture(given, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // Given to the wall directly, past the feed's loop, so the sizes can follow each other
        // without waiting for a gate.
        stage.wall->updateCameraFeedContent(picture);
        const auto image = stage.wall->screenNode()->geometry()->materials().front().diffuseImage;
        ASSERT_TRUE(image);
        EXPECT_EQ(QSize(image->s(), image->t()), shown) << given.width() << "x" << given.height();
    }
}

TEST(LEDWallFeedTest, WithoutAPreviewPictureTheFeedsNewFramesAreShownAndCounted)
{
    FeedStage stage;
    auto& loop = *stage.manager.feedLoopOf(stage.wall);
    const auto before = StudioObject::ledWallUpdateCount();
    stage.feed->frameCount = 1;
    stage.feed->currentFrame = solidFrame("\x00\x00\xff\xff", 1920, 1080);
    loop.tick();
    // Nothing changed since the first tick, so the update count must not rise again.
    loop.tick();
    EXPECT_EQ(StudioObject::ledWallUpdateCount(), before + 1) << "an unchanged frame is not shown again";
    // Red, as the frame scaled down to a preview's size rounds it.
    const auto red = [&] {
        // Red may fall a little short of 255 after scaling, so 250 and up will do; green and blue
        // have to be exactly 0.
        const auto texel = screenTexel(*stage.wall);
        return texel[0] >= 250 && texel[1] == 0 && texel[2] == 0;
    };
    EXPECT_TRUE(red());
    const auto image = stage.wall->screenNode()->geometry()->materials().front().diffuseImage;
    EXPECT_EQ(QSize(image->s(), image->t()), QSize(1280, 720));

    // A frame that cannot be converted still counts; the last picture stays.
    stage.feed->frameCount = 2;
    stage.feed->currentFrame = platform::SharedPixelBuffer(*platform::PixelBuffer::make(platform::PixelBufferFormat::nv12FullRange, 64, 36));
    loop.tick();
    // The update is counted although no picture came of it, so the count tells of frames handled,
    // not of pictures changed.
    EXPECT_EQ(StudioObject::ledWallUpdateCount(), before + 2);
    EXPECT_TRUE(red());

    stage.wall->ledWallContentType = LEDWallContentType::cameraFeed;
    // The content type still says camera feed; the missing id alone is enough for the picture to
    // be ignored.
    stage.wall->connectedCameraFeedID = std::nullopt;
    stage.wall->updateCameraFeedContent(solidPicture(Qt::blue));
    EXPECT_EQ(StudioObject::ledWallUpdateCount(), before + 2) << "a wall without a feed id ignores pictures";
}

TEST(LEDWallFeedTest, TheMaterialReportAndOtherContent)
{
    StudioObject piece("Desk", StudioTool::setPiece, {});
    EXPECT_EQ(piece.debugLEDWallMaterial(), "Not an LED wall");
    piece.setLEDWallContent(LEDWallContentType::staticImage, osg::Vec4(1, 0, 0, 1));
    EXPECT_EQ(piece.ledWallContentType.get(), LEDWallContentType::none);

    FeedStage stage;
    const QStringList report = stage.wall->debugLEDWallMaterial().split(u'\n');
    // Splitting at the line ends leaves an empty ninth entry after the last one.
    ASSERT_EQ(report.size(), 9) << "eight lines, each ended";
    EXPECT_EQ(report[0], "🔍 LED Wall Material Debug for 'Broadcast Main (16:9)':");
    EXPECT_EQ(report[1], "  - Screen node found: ✅ 'screen'");
    EXPECT_EQ(report[6], "  - Lighting model: constant");
    EXPECT_EQ(report[7], "  - Double sided: true");

    stage.wall->setLEDWallContent(LEDWallContentType::testPattern, osg::Vec4(0, 1, 0, 1));
    EXPECT_EQ(stage.wall->ledWallContentType.get(), LEDWallContentType::testPattern);
    EXPECT_FALSE(stage.wall->connectedCameraFeedID->has_value()) << "another kind of content drops the feed";
    EXPECT_EQ(screenColor(*stage.wall), osg::Vec4(0, 0, 0, 1)) << "the screen lives in the group, not on the wall's node";
}

TEST(LEDWallFeedTest, ATestColourGoesOnTheScreenAndAsksTheViewsToDrawIt)
{
    VirtualStudioManager manager;
    manager.addLEDWall(LEDWallAsset::predefinedWalls()[0], {0, 4.5, -5});
    StudioObject& wall = *manager.studioObjects->back();
    int notices = 0;
    // The subscription is kept in a variable so that it lasts until the colour has been set.
    const platform::Subscription counting = wall.objectWillChange.connect([&] { ++notices; });
    wall.testLEDWallWithColor(osg::Vec4(1, 0, 0, 1));
    EXPECT_EQ(screenColor(wall), osg::Vec4(1, 0, 0, 1));
    EXPECT_GT(notices, 0) << "a viewport redraws on the object's notice";
}
