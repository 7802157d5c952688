// A switcher with every collaborator real except the hardware and the production manager: the effect
// manager and frame processor on the CPU device, a camera feed manager over synthetic devices, a manual
// display tick, fakes for the production, the telemetry and the director. With `Time::manual` its clock
// and timers are a manual clock that the test steps; with `Time::real` they are the system's, for media
// that must play.
#pragma once

#include "FakeAIEngineer.h"
#include "FakeFunnelEvents.h"
#include "FakeProduction.h"

#include "Devices/DeviceTestRig.h"

#include "Audio/AudioEngine.h"
#include "Audio/FrameProcessor.h"
#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Effects/EffectManager.h"
#include "Media/MediaFile.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Production/PreviewProgramManager.h"
#include "Video/DisplayLinkHub.h"
#include "Video/MediaFrameRegistry.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <memory>

namespace tessaroy::test {

// The library record of a file on disk, as an import would make it.
inline media::MediaFile mediaFileAt(const QString& path, media::MediaFileType type)
{
    media::MediaFile file;
    file.name = QFileInfo(path).fileName();
    file.url = QUrl::fromLocalFile(path);
    file.fileType = type;
    return file;
}

// A text file under an image's name, as a damaged or mislabelled still would be.
inline media::MediaFile notAnImageAt(const QString& path)
{
    QFile text(path);
    EXPECT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    return mediaFileAt(path, media::MediaFileType::image);
}

struct SwitcherRig {
    enum class Time { manual, real };

    explicit SwitcherRig(Time time = Time::manual)
    {
        deviceManager = devices.makeManager();
        feeds = std::make_unique<devices::CameraFeedManager>(deviceManager, devices.clock, devices.clock);
        // Lets the feed manager's first discovery (of no camera) finish before the test adds feeds.
        for (int turn = 0; turn < 20; ++turn) {
            spinFor(std::chrono::milliseconds(1));
            devices.clock.advance(std::chrono::milliseconds(50));
        }
        effects = std::move(*effects::EffectManager::make(device));
        frames = std::move(*audio::FrameProcessor::make(device, clock));
        production::PreviewProgramEnvironment environment;
        if (time == Time::manual) {
            environment.scheduler = &clock;
            environment.hostClock = &clock;
        } else {
            environment.scheduler = &platform::QtScheduler::shared();
            environment.hostClock = &platform::SystemHostClock::shared();
        }
        environment.notificationCenter = &notifications;
        environment.telemetry = &telemetry;
        environment.aiEngineer = director;
        environment.playback = {&hub, &video::MediaFrameRegistry::shared(), environment.scheduler};
        switcher = std::make_unique<production::PreviewProgramManager>(
            *feeds, production, *effects, *frames, audioEngine, environment);
    }

    ~SwitcherRig()
    {
        switcher.reset();
        // A frame still being drawn keeps its playback until the draw completes: the playback then
        // publishes to the process-wide frame registry, and leaves this hub as it ends.
        spinUntil([this] { return hub.clientCount() == 0; });
        // Other work still on its way (stream stops, players winding down) finishes before the engines go.
        spinFor(std::chrono::milliseconds(20));
        feeds.reset();
        for (int turn = 0; turn < 10; ++turn) {
            spinFor(std::chrono::milliseconds(1));
            devices.clock.advance(std::chrono::milliseconds(50));
        }
    }

    std::shared_ptr<devices::CameraFeed> addCamera(const std::string& name)
    {
        devices::CameraDeviceInfo info;
        info.id = "info-" + name;
        info.deviceID = "device-" + name;
        info.displayName = name;
        auto feed = std::make_shared<devices::CameraFeed>(info, clock);
        auto list = feeds->activeFeeds.get();
        list.push_back(feed);
        feeds->activeFeeds = list;
        return feed;
    }

    // Runs the main-thread work queued so far (and what it queues in turn).
    static void turn() { spinFor(std::chrono::milliseconds(5)); }

    // Steps the manual clock by whole 1/60 s ticks, running queued work after each.
    void advanceTicks(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick) {
            clock.advance(std::chrono::nanoseconds(16'666'667));
            spinFor(std::chrono::milliseconds(1));
        }
    }

    DeviceTestRig devices;
    std::shared_ptr<devices::DeviceManager> deviceManager;
    std::unique_ptr<devices::CameraFeedManager> feeds;
    platform::ManualClock clock {1'000'000'000};
    std::shared_ptr<platform::Device> device = platform::Device::systemDefault();
    std::unique_ptr<effects::EffectManager> effects;
    std::unique_ptr<audio::FrameProcessor> frames;
    audio::AudioEngine audioEngine;
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub hub {std::unique_ptr<video::DisplayTickSource>(ticks)};
    platform::NotificationCenter notifications;
    FakeProduction production;
    FakeFunnelEvents telemetry;
    std::shared_ptr<FakeAIEngineer> director = std::make_shared<FakeAIEngineer>();
    std::unique_ptr<production::PreviewProgramManager> switcher;
};

} // namespace tessaroy::test
