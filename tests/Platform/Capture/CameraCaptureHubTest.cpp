/*
 * Exercises the hub that lets several consumers share one camera, using a fake backend and a clock
 * moved by hand. Attaching a channel opens the device if needed; delivered frames then go to the
 * attached channels, and the last detach closes the device. The fake draws a frame number into the
 * picture, so the tests can tell from the pixels which frames arrived and in which order. The
 * later tests cover vanishing cameras, failed opens, closing the hub, and threads.
 */
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>

using namespace tessaroy::platform;

namespace {

// The hub holds on to the backend and the clock, so it is declared after them: it is built last
// and destroyed first. The constructor body adds the camera once the hub already exists, so the
// hub must look cameras up when they are attached.
class CameraCaptureHubTest : public ::testing::Test {
protected:
    CameraCaptureHubTest() { backend.addCamera(FakeCameraBackend::camera("cam-a", "Camera A"), false); }

    static std::shared_ptr<CameraCaptureHub::FrameChannel> fifo()
    {
        return std::make_shared<CameraCaptureHub::FrameChannel>(ChannelPolicy::fifo);
    }

    // Empties the channel without waiting and reads the number out of each picture. An unreadable
    // picture yields ~0u instead of being skipped, so damage shows up as a wrong entry and not as
    // a missing frame.
    static std::vector<uint32_t> drain(CameraCaptureHub::FrameChannel& channel)
    {
        std::vector<uint32_t> numbers;
        while (auto sample = channel.tryReceive()) {
            const auto plane = sample->pixelBuffer->plane(0);
            numbers.push_back(FakeCameraPattern::frameNumber(plane.data, int32_t(plane.bytesPerRow),
                sample->pixelBuffer->width(), sample->pixelBuffer->height())
                                  .value_or(~0u));
        }
        return numbers;
    }

    FakeCameraBackend backend;
    ManualClock clock {5'000};
    CameraCaptureHub hub {backend, clock};
};

TEST_F(CameraCaptureHubTest, SessionsOnOneCameraShareOneDeviceAndTheSameFrames)
{
    std::vector<std::shared_ptr<CameraCaptureHub::FrameChannel>> channels;
    std::vector<CameraCaptureHub::Attachment> attachments;
    for (int consumers = 1; consumers <= 3; ++consumers) {
        channels.push_back(fifo());
        auto attachment = hub.attach("cam-a", channels.back());
        ASSERT_TRUE(attachment);
        attachments.push_back(std::move(*attachment));
    }
    // Three attachments, yet one open: the second and third join the stream that is already
    // running.
    EXPECT_EQ(backend.openCount("cam-a"), 1);
    EXPECT_EQ(hub.attachmentCount("cam-a"), 3);

    ASSERT_EQ(backend.deliverFrames("cam-a", 4), 4);
    for (auto& channel : channels)
        EXPECT_EQ(drain(*channel), (std::vector<uint32_t> {0, 1, 2, 3}));

    // Stopping one leaves the others running; the device closes after the last.
    attachments[1].detach();
    backend.deliverFrames("cam-a", 1);
    EXPECT_EQ(drain(*channels[0]), std::vector<uint32_t> {4});
    EXPECT_TRUE(drain(*channels[1]).empty());
    EXPECT_EQ(drain(*channels[2]), std::vector<uint32_t> {4});
    // Detaching ends delivery but does not finish the channel, which still belongs to its
    // consumer.
    EXPECT_FALSE(channels[1]->isFinished());

    attachments[0].detach();
    EXPECT_TRUE(hub.isOpen("cam-a"));
    attachments[2].detach();
    EXPECT_FALSE(hub.isOpen("cam-a"));
    EXPECT_FALSE(backend.isStreaming("cam-a"));

    // A later session opens the camera again.
    auto again = hub.attach("cam-a", fifo());
    ASSERT_TRUE(again);
    // The count adds up over the life of the backend, so 2 means one reopening after the close.
    EXPECT_EQ(backend.openCount("cam-a"), 2);
}

TEST_F(CameraCaptureHubTest, FramesAreBgraStampedWithTheHostClock)
{
    auto channel = fifo();
    auto attachment = hub.attach("cam-a", channel);
    ASSERT_TRUE(attachment);
    clock.advance(std::chrono::milliseconds(7));
    backend.deliverFrames("cam-a", 2);
    const auto first = channel->tryReceive();
    const auto second = channel->tryReceive();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pixelBuffer->format(), PixelBufferFormat::bgra8);
    EXPECT_EQ(first->pixelBuffer->width(), 1280);
    // The clock starts at 5,000 ns and moves on by 7 ms, so 7,000,000 + 5,000 is expected. Both
    // frames are delivered at this same host time, while their presentation times still lie a
    // thirtieth of a second apart.
    EXPECT_EQ(first->hostTimeNanoseconds, 7'005'000);
    EXPECT_EQ(first->pixelBuffer->hostTimeNanoseconds(), 7'005'000);
    EXPECT_NEAR((second->presentationTime - first->presentationTime).seconds(), 1.0 / 30, 1e-6);
}

TEST_F(CameraCaptureHubTest, NewestOnlyChannelKeepsTheNewestFrameInOrder)
{
    auto newest = std::make_shared<CameraCaptureHub::FrameChannel>(ChannelPolicy::newestOnly);
    auto attachment = hub.attach("cam-a", newest);
    ASSERT_TRUE(attachment);
    backend.deliverFrames("cam-a", 3);
    EXPECT_EQ(drain(*newest), std::vector<uint32_t> {2});
    // Frames 0 and 1 were each replaced before being read, which makes two drops.
    EXPECT_EQ(newest->droppedCount(), 2u);
}

TEST_F(CameraCaptureHubTest, AFrameStillHeldIsNeverDecodedOverWhileReleasedOnesAreReused)
{
    auto channel = fifo();
    auto attachment = hub.attach("cam-a", channel);
    ASSERT_TRUE(attachment);
    backend.deliverFrames("cam-a", 1);
    // Keeping this sample alive keeps its pixel buffer in use for the rest of the test. The
    // samples in the loop are released at the end of each pass, so their memory may come round
    // again.
    const auto held = channel->tryReceive();
    ASSERT_TRUE(held);
    const auto heldPlane = held->pixelBuffer->plane(0);
    std::set<const uint8_t*> released;
    for (int frame = 1; frame <= 12; ++frame) {
        backend.deliverFrames("cam-a", 1);
        const auto sample = channel->tryReceive();
        ASSERT_TRUE(sample);
        const auto plane = sample->pixelBuffer->plane(0);
        EXPECT_NE(plane.data, heldPlane.data);
        released.insert(plane.data);
    }
    // Besides the differing addresses, the held picture must still read as frame 0 after twelve
    // more deliveries.
    EXPECT_EQ(FakeCameraPattern::frameNumber(heldPlane.data, int32_t(heldPlane.bytesPerRow),
                  held->pixelBuffer->width(), held->pixelBuffer->height()),
        0u);
    // The hub keeps the newest for a joining consumer, so two frames' memory takes turns.
    EXPECT_LE(released.size(), 3u);
}

TEST_F(CameraCaptureHubTest, AConsumerJoiningARunningCameraStartsFromItsNewestFrame)
{
    auto first = fifo();
    auto running = hub.attach("cam-a", first);
    ASSERT_TRUE(running);
    backend.deliverFrames("cam-a", 3);

    auto joining = fifo();
    auto joined = hub.attach("cam-a", joining);
    ASSERT_TRUE(joined);
    EXPECT_EQ(drain(*joining), std::vector<uint32_t> {2}) << "at once, without waiting for the camera";
    backend.deliverFrames("cam-a", 1);
    // Frame 2 was handed over at joining and must not come a second time, so the next delivery
    // brings just 3.
    EXPECT_EQ(drain(*joining), std::vector<uint32_t> {3});
    EXPECT_EQ(drain(*first), (std::vector<uint32_t> {0, 1, 2, 3}));

    // A new format drops the picture of the old one: the next consumer waits for a frame in the new one.
    ASSERT_TRUE(hub.configure("cam-a", {std::pair(640, 480), std::nullopt}));
    // The camera has been running since the start of the test, so an empty channel here shows that
    // the 1280-wide picture was discarded and not merely absent.
    auto afterFormat = fifo();
    auto third = hub.attach("cam-a", afterFormat);
    ASSERT_TRUE(third);
    EXPECT_TRUE(drain(*afterFormat).empty());
    backend.deliverFrames("cam-a", 1);
    const auto sample = afterFormat->tryReceive();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->pixelBuffer->width(), 640);
}

TEST_F(CameraCaptureHubTest, VanishingCameraFinishesEveryStream)
{
    auto a = fifo(), b = fifo();
    auto first = hub.attach("cam-a", a);
    auto second = hub.attach("cam-a", b);
    ASSERT_TRUE(first && second);
    backend.deliverFrames("cam-a", 1);
    backend.removeCamera("cam-a");
    for (auto* channel : {a.get(), b.get()}) {
        // A finished channel can still hold frames: frame 0 was queued before the camera vanished
        // and is drained afterwards. Consumers should therefore not take finished to mean empty.
        EXPECT_TRUE(channel->isFinished());
        EXPECT_EQ(drain(*channel), std::vector<uint32_t> {0});
    }
    EXPECT_FALSE(hub.isOpen("cam-a"));
    // The attachments outlive their device, so detaching them now must be harmless and leave the
    // count at zero.
    first->detach();
    second->detach();
    EXPECT_EQ(hub.attachmentCount("cam-a"), 0);
}

TEST_F(CameraCaptureHubTest, AClosedHubStopsItsCamerasAndLetsNoneOpenAgain)
{
    // The program's end closes the hub while a consumer may still hold its camera.
    backend.setFreeRunning(true);
    auto held = fifo();
    auto attachment = hub.attach("cam-a", held);
    ASSERT_TRUE(attachment);
    hub.close();
    EXPECT_FALSE(hub.isOpen("cam-a"));
    EXPECT_TRUE(held->isFinished());
    // The camera is still present in the backend, so the refusal comes from the closed hub: the
    // error is deviceGone and not deviceNotFound.
    EXPECT_EQ(hub.access().attach("cam-a", fifo()).error(), CaptureError::deviceGone);
    // Closing twice must do no harm, and the attachment is destroyed after both calls.
    hub.close();
}

TEST_F(CameraCaptureHubTest, OpenFailuresAndDamagedFramesReachNoConsumer)
{
    EXPECT_EQ(hub.attach("missing", fifo()).error(), CaptureError::deviceNotFound);
    backend.setOpenFailure("cam-a", CaptureError::accessDenied);
    EXPECT_EQ(hub.attach("cam-a", fifo()).error(), CaptureError::accessDenied);
    // Clearing the failure lets the next attach succeed, which shows that the hub keeps no memory
    // of the failed open.
    backend.setOpenFailure("cam-a", std::nullopt);

    auto channel = fifo();
    auto attachment = hub.attach("cam-a", channel);
    ASSERT_TRUE(attachment);
    backend.deliverCorruptFrame("cam-a");
    // The damaged frame is counted by the hub but not queued, so a consumer sees a gap instead of
    // a broken picture.
    EXPECT_EQ(channel->size(), 0u);
    EXPECT_EQ(hub.corruptFrameCount("cam-a"), 1u);
}

// Passes everything to a fake backend, but an open of `wedged` hangs until released, as a
// camera stuck in its driver does.
class WedgingBackend final : public CameraBackend {
public:
    explicit WedgingBackend(FakeCameraBackend& cameras)
        : m_cameras(cameras)
    {
    }
    // Set this before another thread calls open, since it is read there without a lock. The two
    // promises work once, so the wedged camera can be opened a single time per backend object; a
    // second open would throw.
    std::string wedged;
    std::promise<void> release;
    std::promise<void> entered;

    std::vector<CameraDeviceDescription> cameras() override { return m_cameras.cameras(); }
    std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string& uniqueId) override
    {
        if (uniqueId == wedged) {
            // Announced before the wait, so the test knows that the open is under way and not just
            // about to start.
            entered.set_value();
            release.get_future().wait();
        }
        return m_cameras.open(uniqueId);
    }
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request) override
    {
        return m_cameras.configure(uniqueId, request);
    }

private:
    FakeCameraBackend& m_cameras;
};

TEST_F(CameraCaptureHubTest, ACameraStuckInItsDriverStallsOnlyItself)
{
    backend.addCamera(FakeCameraBackend::camera("cam-b", "Camera B"), false);
    WedgingBackend wedging(backend);
    wedging.wedged = "cam-a";
    CameraCaptureHub shared(wedging, clock);
    auto stuck = std::async(std::launch::async, [&] { return shared.attach("cam-a", fifo()); });
    wedging.entered.get_future().wait();

    // Asking whether cam-a is open is part of the check: the answer must be no, and it must come
    // while that open still hangs.
    auto other = std::async(std::launch::async, [&] {
        auto attached = shared.attach("cam-b", fifo());
        return attached && shared.isOpen("cam-b") && !shared.isOpen("cam-a");
    });
    // A bounded wait turns a hub that blocks both cameras into a failed expectation instead of a
    // hang.
    const bool proceeded = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The release comes before the expectations and the get calls. The futures come from
    // std::async and wait for their threads when destroyed, so leaving early without it would hang
    // the test.
    wedging.release.set_value();
    EXPECT_TRUE(proceeded) << "another camera waited for the stuck one";
    EXPECT_TRUE(other.get());
    EXPECT_TRUE(stuck.get());
}

TEST_F(CameraCaptureHubTest, AFreeRunningCameraDeliversEveryFrameWithItsOwnNumber)
{
    // Its frames are made ahead on a thread of their own; each must still be the one it is sent as.
    backend.setFreeRunning(true);
    auto channel = fifo();
    auto attachment = hub.attach("cam-a", channel);
    ASSERT_TRUE(attachment);
    std::vector<uint32_t> numbers;
    // Real time is used because the manual clock does not move by itself. The limit of 30 seconds
    // is there for a stalled camera; normally the loop ends at the eighth frame.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (numbers.size() < 8 && std::chrono::steady_clock::now() < giveUp) {
        const auto more = drain(*channel);
        numbers.insert(numbers.end(), more.begin(), more.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Detached before the assertions, so the camera is let go whether or not enough frames came.
    attachment->detach();
    ASSERT_GE(numbers.size(), 8u);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i);
}

} // namespace
