/*
 * Checks how a camera feed turns incoming frames into a status, a frame count and a scaled
 * preview. Frames reach it through the fake camera backend after startCapture, or straight through
 * handleSample where a test needs exact timing. A preview comes from a conversion that ends later,
 * so tests run the event loop until a counter fed by previewImage changes reaches the expected
 * number. Two times are set separately: the manual clock says when a frame arrives, the sample's
 * presentation time when it was captured.
 */
#include "Devices/CameraFeed.h"
#include "DeviceTestRig.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <random>

using namespace tessaroy;
using namespace tessaroy::devices;
using Status = CameraFeed::ConnectionStatus;

namespace {

platform::CameraSampleBuffer sample(int width, int height, double presentationSeconds)
{
    platform::CameraSampleBuffer s;
    s.pixelBuffer = *platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, width, height);
    s.presentationTime = platform::MediaTime(int64_t(std::llround(presentationSeconds * 1e9)), 1'000'000'000);
    return s;
}

class CameraFeedTest : public ::testing::Test {
protected:
    CameraFeedTest()
    {
        rig.addCamera("cam-a", false);
        manager = rig.makeManager();
        info = *QCoro::waitFor(manager->getCameraDevice("cam-a"));
    }

    std::unique_ptr<CameraFeed> makeFeed(CameraDeviceInfo deviceInfo)
    {
        auto feed = std::make_unique<CameraFeed>(std::move(deviceInfo), rig.clock);
        // Counts changes of the image, not pictures, so the null image set by stopCapture counts
        // as well.
        subscriptions.push_back(feed->previewImage.didChange.connect([this](const QImage&) { ++previews; }));
        return feed;
    }

    // Declared first so that it is destroyed last: its destructor waits for the users of its
    // devices to let go, and the manager below is one of them.
    test::DeviceTestRig rig;
    std::shared_ptr<DeviceManager> manager;
    CameraDeviceInfo info;
    int previews = 0;
    std::vector<platform::Subscription> subscriptions;
};

TEST(CameraFeedStatus, TextsAndColours)
{
    const std::tuple<Status, std::string, Status::Color> cases[] = {
        {Status::disconnected(), "Disconnected", Status::Color::secondary},
        {Status::connecting(), "Connecting...", Status::Color::orange},
        {Status::connected(), "Live", Status::Color::green},
        {Status::error("Camera not found"), "Error: Camera not found", Status::Color::red},
    };
    for (const auto& [status, text, color] : cases) {
        EXPECT_EQ(status.displayText(), text);
        EXPECT_EQ(status.color(), color);
    }
    EXPECT_EQ(Status::error("a"), Status::error("a"));
    EXPECT_NE(Status::error("a"), Status::error("b"));
}

// The long side becomes 1280 and the short side follows in proportion: 3000x2000 gives 2000 * 1280
// / 3000 = 853.3, so 853. For 4000x2 the height works out at 0.64 and must still give 1, as a
// height of 0 would leave an empty image.
TEST(CameraImageConverter, PreviewsAreAtMost1280OnTheLongSide)
{
    const std::pair<QSize, QSize> cases[] = {
        {{1920, 1080}, {1280, 720}},
        {{3840, 2160}, {1280, 720}},
        {{3000, 2000}, {1280, 853}},
        {{1281, 720}, {1280, 719}},
        {{1080, 1920}, {720, 1280}},
        {{640, 480}, {640, 480}},
        {{1280, 720}, {1280, 720}},
        {{4000, 2}, {1280, 1}},
    };
    for (const auto& [frame, preview] : cases) {
        EXPECT_EQ(CameraImageConverter::previewSize(frame.width(), frame.height()), preview) << frame.width();
    }
    const auto large = sample(1920, 1080, 0).pixelBuffer;
    EXPECT_EQ(CameraImageConverter::convert(large).size(), QSize(1280, 720));
    const auto small = sample(640, 480, 0).pixelBuffer;
    const QImage shared = CameraImageConverter::convert(small);
    EXPECT_EQ(shared.constBits(), small->plane(0).data) << "a frame that needs no scaling is not copied";
}

TEST_F(CameraFeedTest, StartingAnUnknownCameraShowsTheError)
{
    auto unknown = info;
    // Only deviceID changes while id stays cam-a, so the error text below also shows that the
    // lookup goes by deviceID.
    unknown.deviceID = "cam-z";
    auto feed = makeFeed(unknown);
    QCoro::waitFor(feed->startCapture(manager));
    EXPECT_EQ(feed->connectionStatus->displayText(), "Error: Device not found: cam-z");
    EXPECT_FALSE(feed->isActive);
    EXPECT_EQ(feed->frameCount, 0);

    // The feed still shows the error of the first start, so ending in disconnected proves that a
    // cancelled start replaces the old status and reports no error.
    platform::CancellationSource source;
    source.cancel();
    QCoro::waitFor(feed->startCapture(manager, source.token()));
    EXPECT_EQ(feed->connectionStatus.get(), Status::disconnected());
}

TEST_F(CameraFeedTest, CapturesFramesUntilStoppedAndCountsAgainAfterARestart)
{
    auto feed = makeFeed(info);
    int changes = 0;
    subscriptions.push_back(feed->objectWillChange.connect([&] { ++changes; }));
    QCoro::waitFor(feed->startCapture(manager));
    EXPECT_EQ(feed->connectionStatus.get(), Status::connected());
    EXPECT_TRUE(feed->isActive);

    rig.cameras.deliverFrames("cam-a", 1);
    ASSERT_TRUE(test::spinUntil([&] { return feed->frameCount == 1; }));
    ASSERT_TRUE(test::spinUntil([&] { return previews == 1; }));
    EXPECT_EQ(feed->previewImage->size(), QSize(1280, 720));
    EXPECT_FALSE(feed->previewPixmap->isNull());
    EXPECT_EQ(feed->currentFrame.get(), feed->currentSampleBuffer.get()->pixelBuffer);

    QCoro::waitFor(feed->stopCapture());
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
    EXPECT_EQ(feed->connectionStatus.get(), Status::disconnected());
    EXPECT_FALSE(feed->isActive);
    EXPECT_EQ(feed->frameCount, 0);
    EXPECT_TRUE(feed->previewImage->isNull());
    EXPECT_FALSE(feed->currentFrame.get());
    EXPECT_GT(changes, 0);

    QCoro::waitFor(feed->startCapture(manager));
    rig.cameras.deliverFrames("cam-a", 1);
    ASSERT_TRUE(test::spinUntil([&] { return feed->frameCount == 1; }));

    // A feed dropped while capturing releases the camera.
    feed.reset();
    // No spin comes before this check, so the camera must be closed by the time the feed's
    // destructor returns.
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
}

TEST_F(CameraFeedTest, OneOfTheFirstThreeFramesMarksTheFeedLive)
{
    auto feed = makeFeed(info);
    feed->handleSample(sample(64, 48, 0.0));
    EXPECT_EQ(feed->connectionStatus.get(), Status::connected());
    EXPECT_TRUE(feed->isActive);

    // Set back by hand after frame one. The status is read again after frame three, the last one
    // that may still change it.
    feed->connectionStatus = Status::connecting();
    feed->handleSample(sample(64, 48, 0.1));
    feed->handleSample(sample(64, 48, 0.2));
    EXPECT_EQ(feed->connectionStatus.get(), Status::connected()) << "third frame";

    feed->connectionStatus = Status::error("stalled");
    feed->handleSample(sample(64, 48, 0.3));
    EXPECT_EQ(feed->frameCount, 4);
    EXPECT_EQ(feed->connectionStatus.get(), Status::error("stalled")) << "fourth frame changes nothing";

    // A sample without a picture replaces only the sample.
    feed->handleSample(platform::CameraSampleBuffer {});
    EXPECT_EQ(feed->frameCount, 4);
    EXPECT_TRUE(feed->currentFrame.get());
}

TEST_F(CameraFeedTest, PreviewsAtMostFifteenTimesASecond)
{
    auto feed = makeFeed(info);
    for (int frame = 1; frame <= 30; ++frame) {
        feed->handleSample(sample(320, 240, frame / 30.0));
        // The conversion started for every odd frame finishes before the next frame comes.
        if (frame % 2 == 1) {
            ASSERT_TRUE(test::spinUntil([&] { return previews == (frame + 1) / 2; })) << frame;
        }
        // A whole nanosecond more than a thirtieth, as clock readings are whole nanoseconds.
        rig.clock.advance(std::chrono::nanoseconds(33'333'334));
    }
    EXPECT_EQ(previews, 15);
}

TEST_F(CameraFeedTest, A30FpsCameraWithArrivalJitterPreviewsFifteenTimesASecond)
{
    // Each frame comes up to 2 ms either side of its place, so every other one comes as often a
    // little under as a little over 1/15 s after the last one previewed. Its capture time is either
    // the camera's own, exact, or (as a camera without its own clock stamps frames) its arrival.
    for (const bool stampedOnArrival : {false, true}) {
        auto feed = makeFeed(info);
        previews = 0;
        std::mt19937 random(30);
        std::uniform_int_distribution<std::int64_t> jitter(-2'000'000, 2'000'000);
        // One second ahead, so that frame 0 coming up to 2 ms early still lies after the current
        // reading and the clock is not moved back.
        const std::int64_t start = rig.clock.nowNanoseconds() + 1'000'000'000;
        for (int frame = 0; frame < 60; ++frame) {
            const std::int64_t arrival = start + std::llround(frame * 1e9 / 30) + jitter(random);
            // Frames stand 33.3 ms apart and shift by at most 2 ms each, so this step is at least
            // 29.3 ms and never negative.
            rig.clock.advance(std::chrono::nanoseconds(arrival - rig.clock.nowNanoseconds()));
            const double captured = stampedOnArrival ? double(arrival) / 1e9 : frame / 30.0;
            feed->handleSample(sample(320, 240, captured));
            // Every other frame is previewed; its conversion finishes before the next frame comes.
            if (frame % 2 == 0) {
                ASSERT_TRUE(test::spinUntil([&] { return previews == frame / 2 + 1; }))
                    << "frame " << frame << (stampedOnArrival ? ", stamped on arrival" : "");
            }
        }
        // Frame 59 is an odd one and must be skipped; the wait gives a preview wrongly started for
        // it time to show in the count.
        test::spinFor(std::chrono::milliseconds(20));
        EXPECT_EQ(previews, 30) << "two seconds" << (stampedOnArrival ? ", stamped on arrival" : "");
        subscriptions.clear();
    }
}

TEST_F(CameraFeedTest, GateSkipsFramesWithin33MillisecondsUnlessTheSizeChanges)
{
    auto feed = makeFeed(info);
    // Moving the clock this far before each step rules out the limit on previews per second,
    // leaving the capture times to decide.
    const std::chrono::seconds wellPastTheThrottle(1);
    struct Step {
        int width;
        double presentationSeconds;
        int previewsAfter;
    };
    // The first frame passes but leaves no capture time behind, which is why 10.020 passes only 20
    // ms later. After that the gap counts from the last frame let through: 10.054 is measured
    // against 10.020, not against 10.050, which was held back.
    const Step steps[] = {
        {320, 10.000, 1}, // first frame
        {320, 10.020, 2}, // 10.02 s from the last timed frame (none yet)
        {320, 10.050, 2}, // 0.030 s after 10.020: held back
        {320, 10.054, 3}, // 0.034 s after 10.020
        {640, 10.055, 4}, // a new size always passes
    };
    for (const auto& step : steps) {
        rig.clock.advance(wellPastTheThrottle);
        feed->handleSample(sample(step.width, 240, step.presentationSeconds));
        test::spinUntil([&] { return previews == step.previewsAfter; }, std::chrono::milliseconds(500));
        EXPECT_EQ(previews, step.previewsAfter) << step.presentationSeconds;
    }
}

TEST_F(CameraFeedTest, ConversionFinishingAfterStopPublishesNothing)
{
    auto feed = makeFeed(info);
    // This size needs scaling, so there is a conversion to overtake; stopCapture follows without
    // waiting for its preview.
    feed->handleSample(sample(1920, 1080, 0));
    QCoro::waitFor(feed->stopCapture());
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(previews, 1) << "only the reset";
    EXPECT_TRUE(feed->previewImage->isNull());
}

} // namespace
