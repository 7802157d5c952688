// The live camera feeds of one production: at most one feed per camera, started the first time
// the camera is asked for and handed to every later caller; follows cameras as they come and go;
// keeps the discovered cameras; remembers the feed chosen for live production; and tells its
// observers that it changed at most every 1/15 s, with a trailing notice so the last change of a
// burst is never lost.
//
// Main thread only. Owned by the production manager; shares the device manager it is given. The
// capture of every feed it lists ends with it.
#pragma once

#include "Devices/CameraDevice.h"
#include "Devices/CameraFeed.h"
#include "Devices/DeviceChangeNotification.h"
#include "Devices/DeviceManager.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::devices {

class CameraFeedManager final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    static constexpr double managerUIUpdateInterval = 1.0 / 15.0;

    // Starts following device changes and an initial discovery on a later turn of the loop.
    explicit CameraFeedManager(std::shared_ptr<DeviceManager> deviceManager,
        const platform::HostClock& hostClock = defaultHostClock(),
        platform::Scheduler& scheduler = defaultScheduler());
    ~CameraFeedManager() override;

    platform::Published<std::vector<std::shared_ptr<CameraFeed>>> activeFeeds {this, {}};
    platform::Published<std::shared_ptr<CameraFeed>> selectedFeedForLiveProduction {this, nullptr};
    platform::Published<bool> isDiscovering {this, false};
    platform::Published<std::optional<std::string>> lastDiscoveryError {this, std::nullopt};
    platform::Published<std::vector<CameraDevice>> discoveredCameraDevices {this, {}};

    const std::vector<CameraDevice>& availableDevices() const { return discoveredCameraDevices.get(); }
    platform::SharedPixelBuffer liveProductionFrame() const;
    QImage liveProductionPreviewImage() const;
    QPixmap liveProductionPixmap() const;

    // The camera's feed, listed at once and started if new; never none.
    QCoro::Task<std::shared_ptr<CameraFeed>> startFeed(CameraDeviceInfo deviceInfo);
    QCoro::Task<void> stopFeed(std::shared_ptr<CameraFeed> feed);
    QCoro::Task<void> stopAllFeeds();
    void selectFeedForLiveProduction(std::shared_ptr<CameraFeed> feed);
    // A discovery whose cameras are returned, not published.
    QCoro::Task<std::vector<CameraDevice>> getAvailableDevices();
    // A forced refresh, then a feed for every camera that has none.
    QCoro::Task<void> forceRefreshDevices();
    // Kept without ownership; nothing here reads it.
    void setStreamingViewModel(QObject* viewModel) { m_streamingViewModel = viewModel; }
    // Prints the last discovery's figures and gives back the lines printed.
    QCoro::Task<std::vector<std::string>> debugCameraDetection();

private:
    static const platform::HostClock& defaultHostClock();
    static platform::Scheduler& defaultScheduler();

    QCoro::Task<void> startDeviceChangeMonitoring();
    QCoro::Task<void> performInitialDeviceDiscovery();
    QCoro::Task<void> handleDeviceChange(DeviceChangeNotification notification);
    QCoro::Task<void> refreshDevices(bool forceRefresh = false);
    QCoro::Task<void> ensureAllFeedsRunning();
    QCoro::Task<void> cleanupRemovedDevice(std::shared_ptr<CameraFeed> feed);
    void markLiveIfItHasFrames(CameraFeed& feed);
    void triggerManagerUIUpdate();

    std::shared_ptr<DeviceManager> m_deviceManager;
    const platform::HostClock& m_hostClock;
    platform::Scheduler& m_scheduler;
    QPointer<QObject> m_streamingViewModel;
    double m_lastManagerUIUpdate;
    platform::TimerHandle m_trailingUpdate;
    std::shared_ptr<DeviceManager::ChangeStream> m_changeStream;
    // Cancelled on destruction, so no start opens a camera or waits on the scheduler after it.
    platform::CancellationSource m_lifetime;
};

} // namespace tessaroy::devices
