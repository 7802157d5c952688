// The production manager's recording hookup: from the connection on, the program compositor's pictures
// and the program sound reach the sink on one host clock, and nothing after the disconnection.
#include "Audio/AudioTestSignals.h"
#include "ProductionTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

struct NotedSink final : production::RecordingSink {
    void setSourceMode(production::RecordingSourceMode mode) override { modes.push_back(mode); }
    void appendVideo(const platform::SharedTexture& picture, std::int64_t hostTimeNanoseconds) override
    {
        std::lock_guard lock(mutex);
        if (picture)
            pictureTimes.push_back(hostTimeNanoseconds);
    }
    void appendAudio(const audio::AudioSampleBuffer&) override { ++soundBlocks; }
    std::size_t pictureCount()
    {
        std::lock_guard lock(mutex);
        return pictureTimes.size();
    }

    std::vector<production::RecordingSourceMode> modes;
    std::mutex mutex;
    std::vector<std::int64_t> pictureTimes;
    std::atomic<int> soundBlocks = 0;
};

using RecordingHookupTest = test::TwoCameraProductionTest;

} // namespace

TEST_F(RecordingHookupTest, FeedsTheProgramPictureAndSoundUntilDisconnected)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto sink = std::make_shared<NotedSink>();
    QCoro::waitFor(manager->connectRecordingSink(sink));
    EXPECT_EQ(sink->modes, std::vector {production::RecordingSourceMode::live});

    ASSERT_TRUE(test::spinUntil([&] {
        rig.devices.clock.advance(34ms);
        return sink->pictureCount() >= 3;
    }, 30s));
    ASSERT_TRUE(rig.microphone.deliver(audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.25f; })));
    ASSERT_TRUE(test::spinUntil([&] { return sink->soundBlocks > 0; }));
    {
        std::lock_guard lock(sink->mutex);
        for (std::size_t index = 1; index < sink->pictureTimes.size(); ++index)
            EXPECT_GT(sink->pictureTimes[index], sink->pictureTimes[index - 1]);
    }

    QCoro::waitFor(manager->disconnectRecordingSink());
    const std::size_t pictures = sink->pictureCount();
    const int blocks = sink->soundBlocks;
    for (int tick = 0; tick < 5; ++tick)
        rig.devices.clock.advance(34ms);
    ASSERT_TRUE(rig.microphone.deliver(audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.25f; })));
    test::spinFor(100ms);
    EXPECT_EQ(sink->pictureCount(), pictures);
    EXPECT_EQ(sink->soundBlocks, blocks);
}
