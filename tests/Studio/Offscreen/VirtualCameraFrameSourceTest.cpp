// The virtual camera as a frame source, drawn by Mesa on its render thread on the display
// scripts/with-xvfb gives this program.
#include "Studio/VirtualCameraFrameSource.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::studio;

namespace {

// Until the render thread has drawn (or dropped) what it was given.
bool settled(const VirtualCameraFrameSource& frames, std::uint64_t pictures)
{
    // Drawn and dropped pictures are added up, so a drop also ends the wait. Both are running
    // totals: after a first picture, a caller that wants one more passes 2, not 1.
    return test::spinUntil(
        [&] { return frames.renderedFrameCount() + frames.droppedFrameCount() >= pictures; },
        std::chrono::seconds(60));
}

} // namespace

TEST(VirtualCameraFrameSourceTest, DrawsOffTheMainThreadOnlyWhatChanged)
{
    VirtualStudioManager studio;
    auto source = VirtualCameraFrameSource::make(studio, 320, 180);
    ASSERT_TRUE(source.has_value()) << source.error().toStdString() << " (run under scripts/with-xvfb)";
    auto& frames = **source;
    EXPECT_EQ(frames.availableVirtualCameras().size(), 1u);
    EXPECT_TRUE(frames.deviceInfo().contains(QStringLiteral("Render Size: (320.0, 180.0)")));

    frames.tick();
    EXPECT_EQ(frames.latestFrame(), nullptr) << "no camera, no frame";
    const auto camera = studio.virtualCameras->front();
    frames.selectVirtualCamera(camera);
    EXPECT_TRUE(camera->isActive);

    // The test makes no tick between this start and the wait below, so starting the stream has to
    // bring the first picture by itself.
    frames.startVirtualStream(30);
    EXPECT_TRUE(frames.isStreamingVirtualFeed);
    ASSERT_TRUE(settled(frames, 1));
    const auto first = frames.latestFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 320);
    EXPECT_EQ(first->format(), platform::PixelBufferFormat::bgra8);

    // Ticks of an unchanged stage draw nothing; a moved camera, an added object and a bigger
    // picture each draw once more.
    for (int i = 0; i < 5; ++i)
        frames.tick();
    camera->position = osg::Vec3d(0, 2, 6);
    camera->updateTransform();
    frames.tick();
    ASSERT_TRUE(settled(frames, 2));
    // One picture from the start and one from the moved camera make 2. A redraw by any of the five
    // idle ticks would push the total higher.
    EXPECT_EQ(frames.renderedFrameCount(), 2u) << "the unchanged ticks drew nothing";
    studio.addObject(StudioTool::setPiece, {0, 0, 0});
    frames.tick();
    ASSERT_TRUE(settled(frames, 3));
    // The new size and the camera move fall before a single tick, so together they cost one
    // picture and the total goes from 3 to 4.
    frames.resize(640, 360);
    camera->position = osg::Vec3d(0, 2, 7);
    camera->updateTransform();
    frames.tick();
    ASSERT_TRUE(settled(frames, 4));
    EXPECT_EQ(frames.latestFrame()->width(), 640);
    EXPECT_EQ(frames.droppedFrameCount(), 0u);

    frames.stopVirtualStream();
    EXPECT_FALSE(frames.isStreamingVirtualFeed);
    EXPECT_EQ(frames.latestFrame(), nullptr) << "a stopped stream keeps no picture of an earlier moment";
    frames.startVirtualStream(30);
    // The totals run on across a stop: four pictures before it and one after make 5.
    ASSERT_TRUE(settled(frames, 5)) << "the first picture after a start, stage unchanged";
}

TEST(VirtualCameraFrameSourceTest, FramesHeldDownstreamAreDroppedNotWaitedFor)
{
    VirtualStudioManager studio;
    auto source = VirtualCameraFrameSource::make(studio, 160, 90);
    ASSERT_TRUE(source.has_value()) << source.error().toStdString();
    auto& frames = **source;
    const auto camera = studio.virtualCameras->front();
    frames.selectVirtualCamera(camera);
    // A slow consumer keeps every frame it was given, and the stage changes every time.
    std::vector<platform::SharedPixelBuffer> held;
    // The stream is not started here, so the pictures come from the ticks below, one for each
    // step, and the step number is also the total to wait for. The limit of 64 ends the loop if
    // nothing is ever dropped, and the check after it then fails.
    for (std::uint64_t step = 1; frames.droppedFrameCount() == 0 && held.size() < 64; ++step) {
        camera->position = osg::Vec3d(0, 2, 5 + 0.1 * double(step));
        camera->updateTransform();
        frames.tick();
        ASSERT_TRUE(settled(frames, step));
        held.push_back(frames.latestFrame());
    }
    EXPECT_EQ(frames.droppedFrameCount(), 1u);
    // This pointer keeps its own hold on the frame, so the buffer stays in use even after the held
    // list is cleared.
    const auto newest = frames.latestFrame();
    EXPECT_EQ(newest, held.back()) << "the last good frame stays";
    held.clear();
    const std::uint64_t before = frames.renderedFrameCount() + frames.droppedFrameCount();
    // The camera has not moved since the drop, so this tick draws only if the dropped picture
    // still counts as owed.
    frames.tick();
    ASSERT_TRUE(settled(frames, before + 1)) << "the dropped picture is drawn again";
    // The old frame is still held, so its buffer cannot have been reused, and a different pointer
    // means a new picture.
    EXPECT_NE(frames.latestFrame(), newest) << "buffers come back once released";
    EXPECT_EQ(frames.droppedFrameCount(), 1u);
}
