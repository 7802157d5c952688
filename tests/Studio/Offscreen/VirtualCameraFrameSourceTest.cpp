// The virtual camera as a frame source, drawn by Mesa on the display scripts/with-xvfb gives this program.
#include "Studio/VirtualCameraFrameSource.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::studio;

TEST(VirtualCameraFrameSourceTest, RendersTheCurrentCameraAtItsRateNewestFirst)
{
    VirtualStudioManager studio;
    auto source = VirtualCameraFrameSource::make(studio, 320, 180);
    ASSERT_TRUE(source.has_value()) << source.error().toStdString() << " (run under scripts/with-xvfb)";
    auto& frames = **source;
    EXPECT_EQ(frames.availableVirtualCameras().size(), 1u);

    frames.tick();
    EXPECT_EQ(frames.latestFrame(), nullptr) << "no camera, no frame";
    frames.selectVirtualCamera(studio.virtualCameras->front());
    EXPECT_TRUE(studio.virtualCameras->front()->isActive);

    frames.startVirtualStream(30);
    EXPECT_TRUE(frames.isStreamingVirtualFeed);
    ASSERT_TRUE(test::spinUntil([&] { return frames.renderedFrameCount() >= 3; }, std::chrono::seconds(60)));
    frames.stopVirtualStream();
    EXPECT_FALSE(frames.isStreamingVirtualFeed);
    const auto frame = frames.latestFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->format(), platform::PixelBufferFormat::bgra8);
}

TEST(VirtualCameraFrameSourceTest, FramesHeldDownstreamAreDroppedNotWaitedFor)
{
    VirtualStudioManager studio;
    auto source = VirtualCameraFrameSource::make(studio, 160, 90);
    ASSERT_TRUE(source.has_value()) << source.error().toStdString();
    auto& frames = **source;
    frames.selectVirtualCamera(studio.virtualCameras->front());
    // A slow consumer keeps every frame it was given.
    std::vector<platform::SharedPixelBuffer> held;
    while (frames.droppedFrameCount() == 0 && held.size() < 64) {
        frames.tick();
        held.push_back(frames.latestFrame());
    }
    EXPECT_EQ(frames.droppedFrameCount(), 1u);
    const auto newest = frames.latestFrame();
    EXPECT_EQ(newest, held.back()) << "the last good frame stays";
    held.clear();
    frames.tick();
    EXPECT_NE(frames.latestFrame(), newest) << "buffers come back once released";
    EXPECT_EQ(frames.droppedFrameCount(), 1u);
}
