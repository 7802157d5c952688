// The switcher's link to the automatic director: it registers the active cameras with the director
// when switching is turned on, feeds it the media frames and the active cameras' frames (as the
// camera feeds already hold them, without opening a camera again) and sound while the feed is on:
// the microphone's (one more consumer of the audio engine's microphone, source "microphone") and
// the program media's (its player's tap, read every tenth of a second while it plays, under the
// program source's id). It tells the director every change of the program source, and carries out
// the director's switch requests (only while switching is on) by handing the matching camera to
// the switcher. A still on program gets the director's still follow while switching is on. A camera
// that leaves the active feeds is unregistered. A camera the project has PTZ
// settings for is registered as a PTZ camera once its address is confirmed on this machine, and
// registered anew when its settings change. The
// published director and its flag belong to the switcher; the link reads and writes them.
//
// Owned by the switcher. Main thread only, except `feedEnabled`, which playback threads read.
#pragma once

#include "Production/ContentSource.h"

#include "Director/AIEngineerViewModel.h"
#include "Director/Model/DirectorDecision.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"
#include "Platform/Time/TimerHandle.h"
#include "Project/CameraPTZSettings.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::audio {
class AudioEngine;
}
namespace tessaroy::devices {
class CameraFeed;
class CameraFeedManager;
} // namespace tessaroy::devices
namespace tessaroy::platform {
class NotificationCenter;
class Scheduler;
} // namespace tessaroy::platform
namespace tessaroy::video {
class PlayerAudioTap;
}

namespace tessaroy::production {

class SwitcherDirectorLink {
public:
    using SwitchToCamera = std::function<void(const std::shared_ptr<devices::CameraFeed>&)>;

    struct ProgramSound {
        const platform::Published<std::shared_ptr<video::PlayerAudioTap>>& tap;
        const platform::Published<bool>& isPlaying;
    };

    static constexpr std::chrono::milliseconds programSoundInterval {100};

    SwitcherDirectorLink(devices::CameraFeedManager& cameraFeedManager, audio::AudioEngine& audioEngine,
        platform::Scheduler& timers, ProgramSound programSound,
        platform::NotificationCenter& notificationCenter,
        platform::Published<std::shared_ptr<director::AIEngineerViewModel>>& engineer,
        platform::Published<bool>& enabled, platform::Published<ContentSource>& programSource,
        platform::Published<QList<project::CameraPTZSettings>>& ptzCameras, SwitchToCamera switchToCamera);
    ~SwitcherDirectorLink();
    SwitcherDirectorLink(const SwitcherDirectorLink&) = delete;
    SwitcherDirectorLink& operator=(const SwitcherDirectorLink&) = delete;

    QCoro::Task<void> setEnabled(bool enabled);
    QCoro::Task<void> feedFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime);
    const std::shared_ptr<std::atomic<bool>>& feedEnabled() const { return feedEnabled_; }

private:
    void handleSwitch(const director::DirectorDecision& decision);
    QCoro::Task<void> registerSources();
    director::CameraConfig configOf(const devices::CameraFeed& feed) const;
    // Follows the active cameras' frames while switching is on, none otherwise.
    void followCameraFrames();
    std::optional<QString> programSourceID() const;
    // The microphone and the program's sound are followed while switching is on.
    void followSound(bool enabled);
    // Until `token` is cancelled or the link goes.
    QCoro::Task<void> feedMicrophone(platform::CancellationToken token);
    void feedProgramSound();
    // Still follow for the still on program while switching is on, and for nothing else.
    void followStill();

    devices::CameraFeedManager& cameraFeedManager_;
    audio::AudioEngine& audioEngine_;
    platform::Scheduler& timers_;
    ProgramSound programSound_;
    platform::Published<std::shared_ptr<director::AIEngineerViewModel>>& engineer_;
    platform::Published<bool>& enabled_;
    platform::Published<ContentSource>& programSource_;
    platform::Published<QList<project::CameraPTZSettings>>& ptzCameras_;
    SwitchToCamera switchToCamera_;
    platform::Subscription switchObserver_;
    platform::Subscription programObserver_;
    platform::Subscription feedsObserver_;
    platform::Subscription ptzObserver_;
    std::vector<platform::Subscription> cameraFrameObservers_;
    std::unique_ptr<platform::CancellationSource> microphoneFeed_;
    platform::TimerHandle programSoundTimer_;
    // The last block handed on, so a tap that has nothing new is not heard twice.
    std::vector<float> lastProgramBlock_;
    // The source still follow was last enabled for.
    std::optional<QString> followedStill_;
    // What each camera was registered with.
    std::map<QString, director::CameraConfig> registeredSources_;
    std::shared_ptr<std::atomic<bool>> feedEnabled_ = std::make_shared<std::atomic<bool>>(false);
    // Coroutines hold this weakly and stop once the link is gone.
    std::shared_ptr<QObject> lifetime_ = std::make_shared<QObject>();
};

} // namespace tessaroy::production
