// The world of a production test: synthetic cameras and microphone, a manual clock as host clock and
// scheduler, a recording service that notes what it is told, and a production manager built on them.
#pragma once

#include "Audio/input/fake/FakeAudioInput.h"
#include "Audio/output/fake/FakeAudioOutput.h"
#include "Devices/DeviceTestRig.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Runtime/RuntimeCensus.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Production/RecordingServiceInterface.h"
#include "Production/UnifiedProductionManager.h"
#include "Support/EventLoop.h"
#include "Video/DisplayLinkHub.h"
#include "Video/MediaFrameRegistry.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tessaroy::test {

// The camera pattern's moving bar, by its colour.
inline bool isBar(std::uint32_t colour)
{
    const int b = int(colour & 0xff), g = int((colour >> 8) & 0xff), r = int((colour >> 16) & 0xff);
    return b < 110 && g > 150 && r > 190;
}

class NotedRecordingService final : public production::RecordingServiceInterface {
public:
    void startOrStop(production::RecordingContainer container) override
    {
        containers.push_back(container);
        isRecording = !isRecording.get();
    }
    void updateAvailability(bool isProgramActive) override
    {
        availabilityUpdates.push_back(isProgramActive);
        isRecordActionAvailable = isProgramActive;
    }

    std::vector<production::RecordingContainer> containers;
    std::vector<bool> availabilityUpdates;
};

// The engine's microphone: each opening is a handle on the one fake device the test drives. The
// handle shares the device, since the engine's thread may stop it after the test's rig is gone.
class MicrophoneHandle final : public audio::AudioInput {
public:
    explicit MicrophoneHandle(std::shared_ptr<audio::FakeAudioInput> device)
        : device_(std::move(device))
    {
    }
    ~MicrophoneHandle() override { device_->stop(); }
    std::expected<void, audio::AudioProcessingError> start(BlockHandler handler) override
    {
        return device_->start(std::move(handler));
    }
    void stop() override { device_->stop(); }

private:
    std::shared_ptr<audio::FakeAudioInput> device_;
};

// Media that plays in real time on display ticks the test gives. Outlives the production that plays on it.
struct ManualMediaPlayback {
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub displayLink {std::unique_ptr<video::DisplayTickSource>(ticks)};

    // A frame still being drawn keeps its playback until the draw completes: the playback then
    // publishes to the process-wide frame registry, and leaves this hub as it ends.
    ~ManualMediaPlayback()
    {
        spinUntil([this] { return displayLink.clientCount() == 0; });
    }

    // One display tick at the present system host time.
    void tick() { ticks->tick(std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds())); }
};

// A bus's movie player may go only once the display clock's next tick lets its playback go, and then
// on that thread: every player is gone, its threads ended, when none is counted.
inline bool playersGone()
{
    return spinUntil(
        [] { return platform::RuntimeCensus::count(platform::RuntimeCensus::Kind::mediaPlayer) == 0; });
}

struct ProductionTestRig {
    DeviceTestRig devices;
    NotedRecordingService recordingService;
    std::shared_ptr<audio::FakeAudioInput> microphoneDevice = std::make_shared<audio::FakeAudioInput>();
    audio::FakeAudioInput& microphone = *microphoneDevice;
    int microphoneOpenings = 0;
    // What the program sounds like on this machine's speakers.
    std::shared_ptr<audio::FakeAudioOutput> speakers = std::make_shared<audio::FakeAudioOutput>();

    // The players read the devices' clock until they have gone.
    ~ProductionTestRig() { EXPECT_TRUE(playersGone()) << "a media player outlived its production"; }

    production::ProductionDependencies dependencies()
    {
        production::ProductionDependencies made {devices.dependencies(), devices.clock,
            [this]() -> std::unique_ptr<audio::AudioInput> {
                ++microphoneOpenings;
                return std::make_unique<MicrophoneHandle>(microphoneDevice);
            },
            &recordingService};
        made.makeLocalSound = [this] { return speakers; };
        return made;
    }

    // With `media`, the switcher's and the layers' media play on its ticks.
    std::unique_ptr<production::UnifiedProductionManager> build(ManualMediaPlayback* media = nullptr)
    {
        production::ProductionDependencies made = dependencies();
        // Media that plays on the test's own steps is recorded and drawn on those steps too: a bus
        // clock on a thread of its own would lag a manual clock that runs faster than real time.
        if (media) {
            made.programClockStepper = &devices.clock;
            made.switcher.playback = {
                &media->displayLink, &video::MediaFrameRegistry::shared(), &platform::QtScheduler::shared()};
        }
        auto built = QCoro::waitFor(production::UnifiedProductionManager::create(made));
        return built ? std::move(built->manager) : nullptr;
    }

    // Waits until the camera feed manager holds its live feed on each camera, so a test can count
    // the production's own captures on top of them, and no feed is still opening its camera when
    // the test ends.
    static bool feedsRunning(production::UnifiedProductionManager& manager, std::size_t cameras)
    {
        return spinUntil([&] {
            const auto& feeds = manager.cameraFeedManager().activeFeeds.get();
            return feeds.size() == cameras && std::all_of(feeds.begin(), feeds.end(), [](const auto& feed) {
                return feed->isActive.get();
            });
        });
    }

    // The frame number drawn into the picture, once its pixels can be read.
    static std::optional<uint32_t> frameNumber(const platform::SharedTexture& texture)
    {
        if (!texture)
            return std::nullopt;
        return platform::FakeCameraPattern::frameNumber(
            texture->bytes(), int32_t(texture->bytesPerRow()), texture->width(), texture->height());
    }
};

// A production over two cameras, "A" and "B", with their feeds running.
class TwoCameraProductionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.devices.addCamera("A");
        rig.devices.addCamera("B");
        manager = rig.build();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(ProductionTestRig::feedsRunning(*manager, 2));
    }

    ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
};

// A production over camera "A" whose media players play in real time on display ticks the test gives,
// with `playUntil` to tick them on the manual clock; the clip is one ffmpeg made, with a tone.
class MediaProductionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(clip.isEmpty());
        rig.devices.addCamera("A");
        manager = rig.build(&media);
        ASSERT_TRUE(manager);
    }
    production::PreviewProgramManager& switcher() { return manager->previewProgramManager(); }
    bool playUntil(const std::function<bool()>& done)
    {
        return spinUntil(
            [&] {
                rig.devices.clock.advance(std::chrono::milliseconds(20));
                media.tick();
                spinFor(std::chrono::milliseconds(2));
                return done();
            },
            std::chrono::seconds(30));
    }

    const QString clip = MediaFixture::h264Aac();
    ProductionTestRig rig;
    ManualMediaPlayback media;
    std::unique_ptr<production::UnifiedProductionManager> manager;
};

} // namespace tessaroy::test
