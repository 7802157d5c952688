// The switcher's link to the automatic director: it registers the active cameras with the director
// when switching is turned on, feeds it the media frames and the active cameras' frames (as the
// camera feeds already hold them, without opening a camera again) while the feed is on, tells it
// every change of the program source, and carries out the director's switch requests (only while
// switching is on) by handing the matching camera to the switcher. The published director and its flag belong to the switcher; the link reads and writes them.
//
// Owned by the switcher. Main thread only, except `feedEnabled`, which playback threads read.
#pragma once

#include "Production/ContentSource.h"

#include "Director/AIEngineerViewModel.h"
#include "Director/Model/DirectorDecision.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tessaroy::devices {
class CameraFeed;
class CameraFeedManager;
} // namespace tessaroy::devices
namespace tessaroy::platform {
class NotificationCenter;
}

namespace tessaroy::production {

class SwitcherDirectorLink {
public:
    using SwitchToCamera = std::function<void(const std::shared_ptr<devices::CameraFeed>&)>;

    SwitcherDirectorLink(devices::CameraFeedManager& cameraFeedManager,
        platform::NotificationCenter& notificationCenter,
        platform::Published<std::shared_ptr<director::AIEngineerViewModel>>& engineer,
        platform::Published<bool>& enabled, platform::Published<ContentSource>& programSource,
        SwitchToCamera switchToCamera);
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
    // Follows the active cameras' frames while switching is on, none otherwise.
    void followCameraFrames();
    std::optional<QString> programSourceID() const;

    devices::CameraFeedManager& cameraFeedManager_;
    platform::Published<std::shared_ptr<director::AIEngineerViewModel>>& engineer_;
    platform::Published<bool>& enabled_;
    platform::Published<ContentSource>& programSource_;
    SwitchToCamera switchToCamera_;
    platform::Subscription switchObserver_;
    platform::Subscription programObserver_;
    platform::Subscription feedsObserver_;
    std::vector<platform::Subscription> cameraFrameObservers_;
    std::set<QString> registeredSources_;
    std::shared_ptr<std::atomic<bool>> feedEnabled_ = std::make_shared<std::atomic<bool>>(false);
    // Coroutines hold this weakly and stop once the link is gone.
    std::shared_ptr<QObject> lifetime_ = std::make_shared<QObject>();
};

} // namespace tessaroy::production
