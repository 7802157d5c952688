// A production with everything that waits running (the camera's loop on program, a clip as a
// layer with its sound in program, the microphone), destroyed without a cleanup first: nothing of
// its audio is left waiting, and so nothing it holds is left behind.
#include "Platform/Runtime/RuntimeCensus.h"
#include "ProductionTestRig.h"
#include "SwitcherRig.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using platform::RuntimeCensus;

namespace {

struct Census {
    int channels = RuntimeCensus::count(RuntimeCensus::Kind::channel);
    int receives = RuntimeCensus::count(RuntimeCensus::Kind::channelReceive);
    int loops = RuntimeCensus::count(RuntimeCensus::Kind::loop);

    // What an earlier test left may still be ending, so no more than before.
    bool noMoreThan(const Census& before) const
    {
        return channels <= before.channels && receives <= before.receives && loops <= before.loops;
    }
};

TEST(ProductionShutdown, DestroyingARunningProductionLeavesNoChannelReceiveOrAudioLoop)
{
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    const Census before;
    std::weak_ptr<audio::AudioEngine> engine;
    {
        test::ProductionTestRig rig;
        rig.devices.addCamera("A");
        auto manager = rig.build();
        ASSERT_TRUE(manager);
        QCoro::waitFor(manager->switchProgram("A"));
        ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
        production::LayerStackManager& layers = manager->layerStackManager();
        layers.addMediaLayer(test::mediaFileAt(clip, media::MediaFileType::video), {0.5, 0.5});
        production::BusCompositor& compositor = manager->programCompositor();
        compositor.tick();
        ASSERT_TRUE(test::spinUntil([&] { return !compositor.isDrawing(); }));
        const std::weak_ptr<platform::MediaPlayer> player
            = manager->programCompositionSources().moviePlayers().player(layers.layers->at(0).id);
        ASSERT_TRUE(test::spinUntil([&] {
            const auto playing = player.lock();
            return playing && playing->status() != platform::MediaPlayerStatus::unknown;
        }));
        engine = manager->audioEngine();
        const Census running;
        EXPECT_GT(running.loops, before.loops);
        EXPECT_GT(running.receives, before.receives);

        manager.reset();
        EXPECT_TRUE(test::spinUntil([&] { return !rig.microphone.isRunning(); }));
        EXPECT_TRUE(test::playersGone());
    }
    EXPECT_TRUE(test::spinUntil([&] { return engine.expired() && Census().noMoreThan(before); }));
}

} // namespace
