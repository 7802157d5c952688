#include "Devices/DeviceManager.h"

#include "Devices/CameraCaptureSession.h"
#include "Devices/FrameDuration.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/BlockingWork.h"

namespace tessaroy::devices {

namespace {

template<class Table>
auto valuesOf(const Table& table)
{
    std::vector<typename Table::mapped_type> values;
    values.reserve(table.size());
    for (const auto& [id, value] : table)
        values.push_back(value);
    return values;
}

} // namespace

DeviceManager::DeviceManager(Dependencies dependencies)
    : m_deps(dependencies)
    , m_observerContext(std::make_unique<QObject>())
    , m_discoveryLifetime(std::make_shared<platform::LifetimeGate>())
    , m_executor(QStringLiteral("DeviceManager"))
{
}

DeviceManager::~DeviceManager()
{
    m_discoveryLifetime->close();
    m_observerContext.reset();
    m_executor.post([this] {
        for (const auto& weak : m_changeNotifications) {
            if (const auto stream = weak.lock())
                stream->finish();
        }
    });
}

QCoro::Task<std::shared_ptr<DeviceManager>> DeviceManager::create(Dependencies dependencies)
{
    std::shared_ptr<DeviceManager> manager(new DeviceManager(dependencies));
    manager->setupDeviceObservers();
    co_await manager->requestPermissions();
    const auto discovery = co_await manager->discoverDevices(false);
    if (!discovery)
        platform::console(
            "DeviceManager: Initial discovery failed: " + discovery.error().localizedDescription());
    co_return manager;
}

void DeviceManager::setupDeviceObservers()
{
    // Signals arrive on the main thread; the handling hops onto the executor. The posted job may
    // use `this`: the executor runs jobs only while the manager exists.
    auto* context = m_observerContext.get();
    QObject::connect(&m_deps.cameras, &platform::CameraBackend::cameraConnected, context,
        [this](const platform::CameraDeviceDescription& camera) {
            m_executor.post([this, camera] { handleCameraConnected(camera); });
        });
    QObject::connect(&m_deps.cameras, &platform::CameraBackend::cameraDisconnected, context,
        [this](const std::string& deviceID) {
            m_executor.post([this, deviceID] { handleCameraDisconnected(deviceID); });
        });
    QObject::connect(&m_deps.audioInputs, &platform::AudioInputBackend::audioInputsChanged, context, [this] {
        m_executor.post(
            [this, inputs = m_deps.audioInputs.audioInputs()] { handleAudioInputsChanged(inputs); });
    });
}

void DeviceManager::updatePermissionStatus()
{
    // Linux asks no permission for capture devices; a node that refuses access fails its own open.
    m_cameraPermissionStatus = AuthorizationStatus::authorized;
    m_microphonePermissionStatus = AuthorizationStatus::authorized;
}

void DeviceManager::publish(DeviceChangeNotification::ChangeType change)
{
    const DeviceChangeNotification notification {std::move(change), m_deps.wallClock.now()};
    std::erase_if(m_changeNotifications, [&](const std::weak_ptr<ChangeStream>& weak) {
        const auto stream = weak.lock();
        return !stream || !stream->send(notification);
    });
}

DeviceManager::DiscoveryResult DeviceManager::tables() const
{
    return {valuesOf(m_cameraDevices), valuesOf(m_audioDevices)};
}

QCoro::Task<std::expected<DeviceManager::DiscoveryResult, DeviceError>> DeviceManager::discoverDevices(
    bool forceRefresh, platform::CancellationToken token)
{
    if (token.isCancelled())
        co_return std::unexpected(DeviceError::cancelled());
    // Awaited on the thread that destroys the manager, a discovery the manager's end overtakes
    // checks the gate after each wait and goes no further.
    const std::shared_ptr<platform::LifetimeGate> lifetime = m_discoveryLifetime;
    struct Begin {
        std::optional<DiscoveryResult> current;
        QDateTime startTime;
        int64_t startNanoseconds = 0;
        bool camerasAllowed = false;
        bool audioAllowed = false;
    };
    const Begin begin = co_await m_executor.run([this, forceRefresh] {
        Begin begin;
        if (m_runningDiscoveries > 0 && !forceRefresh) {
            begin.current = tables();
            return begin;
        }
        ++m_runningDiscoveries;
        begin.startTime = m_deps.wallClock.now();
        begin.startNanoseconds = m_deps.hostClock.nowNanoseconds();
        updatePermissionStatus();
        begin.camerasAllowed = m_cameraPermissionStatus == AuthorizationStatus::authorized;
        begin.audioAllowed = m_microphonePermissionStatus == AuthorizationStatus::authorized;
        return begin;
    });
    if (lifetime->isClosed())
        co_return std::unexpected(DeviceError::cancelled());
    if (begin.current)
        co_return *begin.current;

    // Opening every device node takes a while: enumerate off the executor, so other calls (an
    // unforced discovery among them) are answered meanwhile. The manager's end waits for an
    // enumeration under way, so the backend is not read after it.
    std::vector<platform::CameraDeviceDescription> cameras;
    if (begin.camerasAllowed) {
        auto& backend = m_deps.cameras;
        cameras = co_await platform::BlockingWork::run([gate = lifetime.get(), &backend] {
            std::vector<platform::CameraDeviceDescription> found;
            if (gate->enter()) {
                found = backend.cameras();
                gate->leave();
            }
            return found;
        });
        if (lifetime->isClosed())
            co_return std::unexpected(DeviceError::cancelled());
    }
    const auto inputs = begin.audioAllowed ? m_deps.audioInputs.audioInputs()
                                           : std::vector<platform::AudioInputDescription> {};
    const bool cancelled = token.isCancelled();

    co_return co_await m_executor.run(
        [this, &begin, &cameras, &inputs, cancelled]() -> std::expected<DiscoveryResult, DeviceError> {
            --m_runningDiscoveries;
            if (cancelled)
                return std::unexpected(DeviceError::cancelled());
            if (begin.camerasAllowed)
                applyCameraDiscovery(cameras);
            if (begin.audioAllowed)
                applyAudioDiscovery(inputs);
            const double durationSeconds
                = double(m_deps.hostClock.nowNanoseconds() - begin.startNanoseconds) / 1e9;
            m_lastDiscoveryTime = begin.startTime;
            m_discoveryStats = {int(m_cameraDevices.size()), int(m_audioDevices.size()),
                int(std::count_if(m_cameraDevices.begin(), m_cameraDevices.end(),
                    [](const auto& entry) { return entry.second.isConnected; })),
                int(std::count_if(m_audioDevices.begin(), m_audioDevices.end(),
                    [](const auto& entry) { return entry.second.isConnected; })),
                begin.startTime, std::max(0.0, durationSeconds)};
            return tables();
        });
}

void DeviceManager::applyCameraDiscovery(const std::vector<platform::CameraDeviceDescription>& found)
{
    std::map<std::string, CameraDeviceInfo> table;
    for (const auto& camera : found) {
        auto info = CameraDeviceInfo::from(camera);
        if (table.contains(info.id))
            continue;
        if (!m_cameraDevices.contains(info.id))
            publish(DeviceChangeNotification::Added {info});
        table.emplace(info.id, std::move(info));
    }
    for (const auto& [id, info] : m_cameraDevices) {
        if (!table.contains(id))
            publish(DeviceChangeNotification::Removed {id});
    }
    m_cameraDevices = std::move(table);
}

void DeviceManager::applyAudioDiscovery(const std::vector<platform::AudioInputDescription>& found)
{
    std::map<std::string, AudioDeviceInfo> table;
    for (const auto& input : found)
        table.emplace(input.uniqueId, AudioDeviceInfo::from(input));
    m_audioDevices = std::move(table);
}

void DeviceManager::handleCameraConnected(const platform::CameraDeviceDescription& camera)
{
    auto info = CameraDeviceInfo::from(camera);
    const bool known = m_cameraDevices.contains(info.id);
    m_cameraDevices[info.id] = info;
    if (known)
        publish(DeviceChangeNotification::ConfigurationChanged {std::move(info)});
    else
        publish(DeviceChangeNotification::Added {std::move(info)});
}

void DeviceManager::handleCameraDisconnected(const std::string& deviceID)
{
    m_cameraDevices.erase(deviceID);
    publish(DeviceChangeNotification::Removed {deviceID});
}

void DeviceManager::handleAudioInputsChanged(const std::vector<platform::AudioInputDescription>& inputs)
{
    // The audio backend reports only that its list changed: connects and disconnects are the
    // difference to the table. Neither publishes an event.
    std::map<std::string, AudioDeviceInfo> present;
    for (const auto& input : inputs)
        present.emplace(input.uniqueId, AudioDeviceInfo::from(input));
    std::erase_if(m_audioDevices, [&](const auto& entry) { return !present.contains(entry.first); });
    for (auto& [id, info] : present) {
        if (!m_audioDevices.contains(id))
            m_audioDevices.emplace(id, std::move(info));
    }
}

QCoro::Task<std::vector<CameraDeviceInfo>> DeviceManager::getCameraDevices()
{
    co_return co_await m_executor.run([this] { return valuesOf(m_cameraDevices); });
}

QCoro::Task<std::vector<AudioDeviceInfo>> DeviceManager::getAudioDevices()
{
    co_return co_await m_executor.run([this] { return valuesOf(m_audioDevices); });
}

QCoro::Task<std::optional<CameraDeviceInfo>> DeviceManager::getCameraDevice(std::string deviceID)
{
    co_return co_await m_executor.run([this, &deviceID]() -> std::optional<CameraDeviceInfo> {
        auto it = m_cameraDevices.find(deviceID);
        return it == m_cameraDevices.end() ? std::nullopt : std::optional(it->second);
    });
}

QCoro::Task<std::optional<AudioDeviceInfo>> DeviceManager::getAudioDevice(std::string deviceID)
{
    co_return co_await m_executor.run([this, &deviceID]() -> std::optional<AudioDeviceInfo> {
        auto it = m_audioDevices.find(deviceID);
        return it == m_audioDevices.end() ? std::nullopt : std::optional(it->second);
    });
}

QCoro::Task<std::shared_ptr<DeviceManager::ChangeStream>> DeviceManager::deviceChangeNotifications()
{
    co_return co_await m_executor.run([this] {
        auto stream = std::make_shared<ChangeStream>(platform::ChannelPolicy::fifo);
        m_changeNotifications.push_back(stream);
        return stream;
    });
}

QCoro::Task<std::expected<ConfiguredCameraDevice, DeviceError>> DeviceManager::configureCameraDevice(
    std::string deviceID, std::optional<VideoFormatInfo> format, std::optional<double> frameRate,
    platform::CancellationToken token)
{
    if (token.isCancelled())
        co_return std::unexpected(DeviceError::cancelled());
    platform::CameraBackend::FormatRequest request;
    if (format)
        request.size = std::pair(int32_t(format->dimensions.width), int32_t(format->dimensions.height));
    if (frameRate) {
        const auto duration = FrameDuration::forRate(*frameRate);
        if (!duration)
            co_return std::unexpected(DeviceError {
                DeviceManagerError {DeviceManagerError::Kind::configurationFailed, "frame rate"}});
        request.frameInterval = platform::CameraFormatDescription::FrameInterval {
            uint32_t(duration->value), uint32_t(duration->timescale)};
    }
    // The platform is asked, not the tables: the camera may not be discovered yet. Through the
    // hub, so a camera that streams already is restarted in the new format.
    auto& hub = m_deps.hub;
    const auto applied = co_await platform::BlockingWork::run(
        [&hub, &deviceID, &request] { return hub.configure(deviceID, request); });
    if (!applied) {
        if (applied.error() == platform::CaptureError::deviceNotFound)
            co_return std::unexpected(DeviceError {DeviceManagerError::deviceNotFound(deviceID)});
        co_return std::unexpected(DeviceError {applied.error()});
    }
    const platform::MediaTime duration(
        applied->frameInterval.numerator, int32_t(applied->frameInterval.denominator));
    co_return ConfiguredCameraDevice {deviceID, VideoFormatInfo::from(applied->format), duration, duration};
}

QCoro::Task<DeviceManager::PermissionAnswers> DeviceManager::requestPermissions()
{
    co_return co_await m_executor.run([this] {
        updatePermissionStatus();
        return PermissionAnswers {m_cameraPermissionStatus == AuthorizationStatus::authorized,
            m_microphonePermissionStatus == AuthorizationStatus::authorized};
    });
}

QCoro::Task<DeviceManager::PermissionStatus> DeviceManager::getPermissionStatus()
{
    co_return co_await m_executor.run([this] {
        return PermissionStatus {m_cameraPermissionStatus, m_microphonePermissionStatus};
    });
}

QCoro::Task<DeviceDiscoveryStats> DeviceManager::getDiscoveryStats()
{
    co_return co_await m_executor.run([this] { return m_discoveryStats; });
}

QCoro::Task<std::expected<DeviceManager::OpenedSession, DeviceError>>
DeviceManager::createCameraCaptureSession(
    std::string deviceID, std::optional<CameraCaptureConfiguration>, platform::CancellationToken token)
{
    if (token.isCancelled())
        co_return std::unexpected(DeviceError::cancelled());
    const bool known
        = co_await m_executor.run([this, &deviceID] { return m_cameraDevices.contains(deviceID); });
    if (!known)
        co_return std::unexpected(DeviceError {DeviceManagerError::deviceNotFound(deviceID)});
    auto session = std::make_shared<CameraCaptureSession>(m_deps.hub);
    // Asked for at once: the session's executor answers it after the start, with the start's stream,
    // and the caller waits for the two together.
    auto starting = session->start(deviceID, token);
    auto streaming = session->sampleBuffers();
    const auto started = co_await std::move(starting);
    auto samples = co_await std::move(streaming);
    if (!started)
        co_return std::unexpected(started.error());
    co_return OpenedSession {std::move(session), std::move(samples)};
}

} // namespace tessaroy::devices
