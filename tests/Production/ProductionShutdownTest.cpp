// A production with everything that waits running (the camera's loop on program, a clip as a
// layer with its sound in program, the microphone), destroyed without a cleanup first, or torn down
// over turns after one: nothing of its audio is left waiting, and so nothing it holds is left behind.
#include "Platform/Runtime/RuntimeCensus.h"
#include "ProductionTestRig.h"
#include "SwitcherRig.h"

#include <gtest/gtest.h>

#include <functional>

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

using Ending
    = std::function<void(test::ProductionTestRig&, std::unique_ptr<production::UnifiedProductionManager>&)>;

// A production with its program on camera "A", which `ending` ends: then nothing of it is left.
void endsLeavingNothing(const Ending& ending)
{
    const Census before;
    std::weak_ptr<audio::AudioEngine> engine;
    {
        test::ProductionTestRig rig;
        rig.devices.addCamera("A");
        auto manager = rig.build();
        ASSERT_TRUE(manager);
        QCoro::waitFor(manager->switchProgram("A"));
        engine = manager->audioEngine();
        ending(rig, manager);
        EXPECT_FALSE(manager);
        EXPECT_TRUE(test::spinUntil([&] { return !rig.microphone.isRunning(); }));
    }
    EXPECT_TRUE(test::spinUntil([&] { return engine.expired() && Census().noMoreThan(before); }));
}

TEST(ProductionShutdown, DestroyingARunningProductionLeavesNoChannelReceiveOrAudioLoop)
{
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    const Census before;
    endsLeavingNothing([&](test::ProductionTestRig& rig, auto& manager) {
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
        const Census running;
        EXPECT_GT(running.loops, before.loops);
        EXPECT_GT(running.receives, before.receives);

        manager.reset();
        EXPECT_TRUE(test::playersGone());
    });
}

TEST(ProductionShutdown, TornDownAPartATurnAfterCleanupLetsItsCameraGoBeforeItIsDestroyed)
{
    endsLeavingNothing([](test::ProductionTestRig& rig, auto& manager) {
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 1));
        manager->previewProgramManager().cleanup();
        QCoro::waitFor(manager->cleanup());
        // The feed still holds its camera while the parts go, each with the loop turning after it.
        int parts = 0;
        while (manager->releaseNextOwnPart()) {
            ++parts;
            QCoreApplication::processEvents();
        }
        EXPECT_GT(parts, 0);
        EXPECT_FALSE(manager->releaseNextOwnPart());
        EXPECT_TRUE(rig.devices.cameras.isStreaming("A"));

        QCoro::waitFor(manager->endCameraCaptures());
        EXPECT_TRUE(test::spinUntil([&] { return !rig.devices.cameras.isStreaming("A"); }));
        EXPECT_FALSE(manager->cameraFeedManager().activeFeeds->front()->isCapturing());
        manager.reset();
    });
}

} // namespace
