/*
 * Keeps a list of feeds in step with the cameras the device manager reports. Added cameras and
 * full discoveries both lead to startFeed, which looks a feed up by deviceID before making one;
 * stopFeed and stopAllFeeds take feeds off the list. These coroutines interleave on the main
 * thread, so code that touches members after a co_await first checks that the manager still
 * exists. List changes are announced through the rate-limited triggerManagerUIUpdate, while device
 * changes and refreshes emit objectWillChange directly.
 */
#include "Devices/CameraFeedManager.h"

#include "Devices/DiscoveryRefresh.h"
#include "Devices/DiscoveryReport.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/Sleep.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"

#include <cmath>

namespace tessaroy::devices {

namespace {

std::vector<CameraDevice> cameraDevices(const std::vector<CameraDeviceInfo>& cameras)
{
    std::vector<CameraDevice> devices;
    for (const auto& camera : cameras)
        devices.push_back(CameraDevice::from(camera));
    return devices;
}

} // namespace

const platform::HostClock& CameraFeedManager::defaultHostClock()
{
    return platform::SystemHostClock::shared();
}

platform::Scheduler& CameraFeedManager::defaultScheduler()
{
    return platform::QtScheduler::shared();
}

CameraFeedManager::CameraFeedManager(std::shared_ptr<DeviceManager> deviceManager,
    const platform::HostClock& hostClock, platform::Scheduler& scheduler)
    : m_deviceManager(std::move(deviceManager))
    , m_hostClock(hostClock)
    , m_scheduler(scheduler)
    , m_lastManagerUIUpdate(hostClock.nowSeconds())
{
    // QCoro tasks run from the call and go on after the returned Task is dropped, so neither is
    // awaited. A camera reported by both the change stream and the discovery still gets one feed,
    // because startFeed finds it by deviceID.
    platform::MainThread::post(this, [this] {
        startDeviceChangeMonitoring();
        performInitialDeviceDiscovery();
    });
}

CameraFeedManager::~CameraFeedManager()
{
    m_lifetime.cancel();
    // Ends the monitoring loop; it finds the manager gone and does nothing more.
    if (m_changeStream)
        m_changeStream->finish();
    // A feed may be held on by whoever showed it, but its capture reads this manager's clock and
    // cameras: it ends here.
    for (const auto& feed : activeFeeds.get())
        feed->endCapture();
    platform::console(std::string_view("🧹 CameraFeedManager deinit"));
}

// Null without a selection, and also while the selected feed has no frame yet or after its stop,
// which clears currentFrame.
platform::SharedPixelBuffer CameraFeedManager::liveProductionFrame() const
{
    const auto& feed = selectedFeedForLiveProduction.get();
    return feed ? feed->currentFrame.get() : nullptr;
}

// Can lag behind liveProductionFrame: every frame replaces currentFrame, but only throttled ones
// are converted to a preview.
QImage CameraFeedManager::liveProductionPreviewImage() const
{
    const auto& feed = selectedFeedForLiveProduction.get();
    return feed ? feed->previewImage.get() : QImage();
}

QPixmap CameraFeedManager::liveProductionPixmap() const
{
    const auto& feed = selectedFeedForLiveProduction.get();
    return feed ? feed->previewPixmap.get() : QPixmap();
}

QCoro::Task<void> CameraFeedManager::startDeviceChangeMonitoring()
{
    QPointer<CameraFeedManager> self(this);
    auto stream = co_await m_deviceManager->deviceChangeNotifications();
    if (!self)
        co_return;
    // The member lets the destructor finish the stream; the local pointer keeps the channel alive
    // for the waiting loop once the manager is gone.
    m_changeStream = stream;
    for (;;) {
        auto notification = co_await stream->receive();
        if (!notification || !self)
            co_return;
        // Each change is handled on its own, so two cameras plugged in together start together.
        handleDeviceChange(std::move(*notification));
    }
}

// Takes the notification by value: the pointers into its variant must stay valid across the
// co_await below.
QCoro::Task<void> CameraFeedManager::handleDeviceChange(DeviceChangeNotification notification)
{
    QPointer<CameraFeedManager> self(this);
    if (const auto* added = std::get_if<DeviceChangeNotification::Added>(&notification.changeType)) {
        platform::console("CameraFeedManager: Device added: " + added->device.displayName);
        co_await startFeed(added->device);
        if (!self)
            co_return;
    } else if (const auto* removed
        = std::get_if<DeviceChangeNotification::Removed>(&notification.changeType)) {
        platform::console("CameraFeedManager: Device removed: " + removed->deviceID);
        const auto& feeds = activeFeeds.get();
        const auto it = std::find_if(feeds.begin(), feeds.end(),
            [&](const auto& feed) { return feed->deviceInfo.deviceID == removed->deviceID; });
        // The call copies the shared pointer before the list can change. It is not awaited, so the
        // feed may still be listed at the notice below; stopFeed asks for another once it is
        // removed.
        if (it != feeds.end())
            cleanupRemovedDevice(*it);
    } else {
        const auto& changed
            = std::get<DeviceChangeNotification::ConfigurationChanged>(notification.changeType);
        platform::console("CameraFeedManager: Device configuration changed: " + changed.device.displayName);
    }
    objectWillChange.emit();
}

QCoro::Task<void> CameraFeedManager::performInitialDeviceDiscovery()
{
    QPointer<CameraFeedManager> self(this);
    co_await refreshDevices(false);
    // Runs whether or not the refresh succeeded, since it asks the device manager for cameras
    // instead of reading discoveredCameraDevices.
    if (self)
        co_await ensureAllFeedsRunning();
}

QCoro::Task<void> CameraFeedManager::refreshDevices(bool forceRefresh)
{
    // Awaited into a variable: GCC 12 miscompiles a co_await inside an if condition.
    const bool alive = co_await DiscoveryRefresh::run(
        this, m_deviceManager, forceRefresh, &CameraFeedManager::discoveredCameraDevices);
    if (alive)
        objectWillChange.emit();
}

QCoro::Task<void> CameraFeedManager::ensureAllFeedsRunning()
{
    QPointer<CameraFeedManager> self(this);
    // A local share keeps the device manager alive during the wait, even if this manager is
    // destroyed.
    auto deviceManager = m_deviceManager;
    const auto cameras = co_await deviceManager->getCameraDevices();
    if (!self)
        co_return;
    // Every start is launched before the first is awaited, so the waits overlap: three new cameras
    // spend about 100 ms on the settling pause in startFeed, not 300 ms.
    std::vector<QCoro::Task<std::shared_ptr<CameraFeed>>> starts;
    for (const auto& camera : cameras)
        starts.push_back(startFeed(camera));
    for (auto& start : starts)
        co_await start;
    if (self)
        triggerManagerUIUpdate();
}

// A completed stop resets frameCount to zero, so a stopped feed is not turned live here.
void CameraFeedManager::markLiveIfItHasFrames(CameraFeed& feed)
{
    if (feed.frameCount > 0 && feed.connectionStatus->kind != CameraFeed::ConnectionStatus::Kind::connected) {
        feed.connectionStatus = CameraFeed::ConnectionStatus::connected();
        feed.isActive = true;
        feed.objectWillChange.emit();
    }
}

QCoro::Task<std::shared_ptr<CameraFeed>> CameraFeedManager::startFeed(CameraDeviceInfo deviceInfo)
{
    // Nothing suspends between this lookup and the insertion below, so two calls for one deviceID
    // cannot both add a feed.
    const auto& feeds = activeFeeds.get();
    const auto existing = std::find_if(feeds.begin(), feeds.end(),
        [&](const auto& feed) { return feed->deviceInfo.deviceID == deviceInfo.deviceID; });
    std::shared_ptr<CameraFeed> feed;
    if (existing != feeds.end()) {
        feed = *existing;
        markLiveIfItHasFrames(*feed);
        // A feed whose camera ended its stream, or whose start failed, is opened again.
        if (feed->isCapturing())
            co_return feed;
    } else {
        // Listed before its capture starts, so a second call during the start gets this same feed.
        feed = std::make_shared<CameraFeed>(std::move(deviceInfo), m_hostClock);
        auto listed = activeFeeds.get();
        listed.push_back(feed);
        // Replaces the list that feeds and existing refer to; neither may be used from here on.
        activeFeeds = std::move(listed);
        triggerManagerUIUpdate();
    }

    QPointer<CameraFeedManager> self(this);
    co_await feed->startCapture(m_deviceManager, m_lifetime.token());
    // The scheduler and cameras are only known to live as long as this manager: its end cancels a
    // start still opening the camera, a start that ends after it must not wait on the scheduler,
    // and a wait already begun is cut short.
    if (!self)
        co_return feed;
    // Gives the first frames a moment, so a caller sees a feed that is live already.
    co_await platform::sleepFor(m_scheduler, std::chrono::milliseconds(100), m_lifetime.token());
    if (!self)
        co_return feed;
    // Repeats the test inside markLiveIfItHasFrames, which returns nothing, so that a notice is
    // requested only when the status really changes.
    if (feed->frameCount > 0
        && feed->connectionStatus->kind != CameraFeed::ConnectionStatus::Kind::connected) {
        markLiveIfItHasFrames(*feed);
        triggerManagerUIUpdate();
    }
    // A failed start also ends here: the feed stays listed with the error in connectionStatus, and
    // a later startFeed for that camera tries again in the same object.
    co_return feed;
}

QCoro::Task<void> CameraFeedManager::stopFeed(std::shared_ptr<CameraFeed> feed)
{
    QPointer<CameraFeedManager> self(this);
    co_await feed->stopCapture();
    if (!self)
        co_return;
    // Read after the wait, because other starts and stops may have changed the list meanwhile.
    auto listed = activeFeeds.get();
    // Matches the id made for each feed object, not the deviceID, so another feed for the same
    // camera would stay.
    std::erase_if(listed, [&](const auto& listedFeed) { return listedFeed->id == feed->id; });
    activeFeeds = std::move(listed);
    if (selectedFeedForLiveProduction.get() && selectedFeedForLiveProduction.get()->id == feed->id)
        selectedFeedForLiveProduction = nullptr;
    triggerManagerUIUpdate();
}

QCoro::Task<void> CameraFeedManager::cleanupRemovedDevice(std::shared_ptr<CameraFeed> feed)
{
    co_await stopFeed(std::move(feed));
}

QCoro::Task<void> CameraFeedManager::stopAllFeeds()
{
    QPointer<CameraFeedManager> self(this);
    // A copy, so the feeds stay alive and the loop is unaffected if activeFeeds changes during the
    // stops.
    const auto feeds = activeFeeds.get();
    std::vector<QCoro::Task<void>> stops;
    // Each call cancels its feed's run before first waiting, so after this loop no frame loop
    // hands on another sample, though cameras may still be closing.
    for (const auto& feed : feeds)
        stops.push_back(feed->stopCapture());
    for (auto& stop : stops)
        co_await stop;
    if (!self)
        co_return;
    activeFeeds = std::vector<std::shared_ptr<CameraFeed>> {};
    selectedFeedForLiveProduction = nullptr;
    triggerManagerUIUpdate();
    platform::console(std::string_view("🧹 CameraFeedManager: All feeds stopped and cleaned up"));
}

// Null clears the choice. The feed is neither started nor looked up in activeFeeds.
void CameraFeedManager::selectFeedForLiveProduction(std::shared_ptr<CameraFeed> feed)
{
    selectedFeedForLiveProduction = feed;
    if (feed)
        feed->objectWillChange.emit();
    triggerManagerUIUpdate();
}

QCoro::Task<std::vector<CameraDevice>> CameraFeedManager::getAvailableDevices()
{
    QPointer<CameraFeedManager> self(this);
    auto deviceManager = m_deviceManager;
    const auto result = co_await deviceManager->discoverDevices(false);
    if (result)
        co_return cameraDevices(result->cameras);
    // A failure returns an empty list, just as finding no cameras does; only this text tells of
    // it.
    if (self)
        lastDiscoveryError = result.error().localizedDescription();
    co_return std::vector<CameraDevice> {};
}

QCoro::Task<void> CameraFeedManager::forceRefreshDevices()
{
    QPointer<CameraFeedManager> self(this);
    co_await refreshDevices(true);
    if (self)
        co_await ensureAllFeedsRunning();
}

QCoro::Task<std::vector<std::string>> CameraFeedManager::debugCameraDetection()
{
    auto deviceManager = m_deviceManager;
    const DeviceDiscoveryStats stats = co_await deviceManager->getDiscoveryStats();
    DiscoveryReport::print(stats);
    co_return DiscoveryReport::lines(stats);
}

// With the last notice at 10.000 s, a request at 10.020 schedules one about 46.7 ms later, a
// request at 10.040 finds it pending and returns, and both are covered at about 10.067.
void CameraFeedManager::triggerManagerUIUpdate()
{
    const double now = m_hostClock.nowSeconds();
    if (now - m_lastManagerUIUpdate >= managerUIUpdateInterval) {
        m_lastManagerUIUpdate = now;
        m_trailingUpdate.cancel();
        objectWillChange.emit();
        return;
    }
    // Too soon: one trailing notice at the end of the interval covers every request before it.
    if (m_trailingUpdate.isActive())
        return;
    // Rounded up to a whole nanosecond, so the delay is not cut short of the interval.
    const auto delay = std::chrono::nanoseconds(
        int64_t(std::ceil((m_lastManagerUIUpdate + managerUIUpdateInterval - now) * 1e9)));
    m_trailingUpdate = m_scheduler.scheduleOnce(delay, [this] {
        // Takes the time the timer actually fired, so after a late one the next interval counts
        // from the real notice.
        m_lastManagerUIUpdate = m_hostClock.nowSeconds();
        objectWillChange.emit();
    });
}

} // namespace tessaroy::devices
