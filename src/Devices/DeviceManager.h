// The app's picture of the capture hardware: the cameras and microphones, kept in two tables
// keyed by device id, followed as they come and go, with every change of the camera population
// published to each subscriber. Also configures cameras and opens capture sessions on them.
//
// An actor: its state lives on its own serial executor and every operation is awaited. Create
// it on the main thread (where the backends emit their connect and disconnect signals) with
// create(), keep the shared pointer while awaiting its operations, and destroy it on the main
// thread. The backends and the hub must outlive it (an owner of them that ends before the process
// does waits on `Dependencies::users`); sessions it hands out belong to the caller.
#pragma once

#include "Devices/AudioDeviceInfo.h"
#include "Devices/AuthorizationStatus.h"
#include "Devices/CameraCaptureConfiguration.h"
#include "Devices/CameraDeviceInfo.h"
#include "Devices/ConfiguredCameraDevice.h"
#include "Devices/DeviceChangeNotification.h"
#include "Devices/DeviceDiscoveryStats.h"
#include "Devices/DeviceError.h"
#include "Platform/Capture/AudioInputBackend.h"
#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/LifetimeGate.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/WallClock.h"

#include <qcoro/qcorotask.h>

#include <expected>
#include <map>
#include <memory>

namespace tessaroy::devices {

class CameraCaptureSession;

class DeviceManager {
public:
    struct Dependencies {
        platform::CameraBackend& cameras;
        platform::AudioInputBackend& audioInputs;
        platform::CameraCaptureHub& hub;
        const platform::HostClock& hostClock;
        const platform::WallClock& wallClock;
        // Copied into every manager and production made on these devices: an owner of the devices
        // that ends before the process does keeps one copy and, before it frees them, waits until
        // its copy is the last. (The application's devices last as long as the process.)
        std::shared_ptr<const void> users = {};
    };
    struct DiscoveryResult {
        std::vector<CameraDeviceInfo> cameras;
        std::vector<AudioDeviceInfo> audio;
    };
    struct PermissionAnswers {
        bool camera = false;
        bool microphone = false;
    };
    struct PermissionStatus {
        AuthorizationStatus camera = AuthorizationStatus::notDetermined;
        AuthorizationStatus microphone = AuthorizationStatus::notDetermined;
    };
    // A session handed to its caller, with the stream its start made. (A plain shared pointer cannot
    // be awaited inside std::expected: QCoro's awaiter compares against nullptr, which the pointer
    // converts from.)
    struct OpenedSession {
        std::shared_ptr<CameraCaptureSession> session;
        std::shared_ptr<platform::CameraCaptureHub::FrameChannel> samples;
    };
    // One subscriber's change stream: every change after the subscription, in order, none dropped.
    using ChangeStream = platform::Channel<DeviceChangeNotification>;

    // Registers the connect and disconnect observers, asks for access and runs a first discovery.
    static QCoro::Task<std::shared_ptr<DeviceManager>> create(Dependencies dependencies);
    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    // Rediscovers both kinds of device; while another discovery runs and `forceRefresh` is off,
    // answers at once with the tables as they are. Awaited on the main thread, a discovery the
    // manager's end overtakes ends with `cancelled` and touches neither it nor the backends.
    QCoro::Task<std::expected<DiscoveryResult, DeviceError>> discoverDevices(
        bool forceRefresh = false, platform::CancellationToken token = {});
    QCoro::Task<std::vector<CameraDeviceInfo>> getCameraDevices();
    QCoro::Task<std::vector<AudioDeviceInfo>> getAudioDevices();
    QCoro::Task<std::optional<CameraDeviceInfo>> getCameraDevice(std::string deviceID);
    QCoro::Task<std::optional<AudioDeviceInfo>> getAudioDevice(std::string deviceID);
    // A new subscription. Dropping the stream ends it; the manager finishes every stream when
    // it is destroyed, so a reader waiting on it never waits for a manager that is gone.
    QCoro::Task<std::shared_ptr<ChangeStream>> deviceChangeNotifications();
    // Makes the first format of the given size the camera's format and sets the frame duration
    // of the rate exactly (29.97 fps gives 1001/30000 s) as its minimum and maximum.
    QCoro::Task<std::expected<ConfiguredCameraDevice, DeviceError>> configureCameraDevice(
        std::string deviceID, std::optional<VideoFormatInfo> format, std::optional<double> frameRate,
        platform::CancellationToken token = {});
    QCoro::Task<PermissionAnswers> requestPermissions();
    QCoro::Task<PermissionStatus> getPermissionStatus();
    QCoro::Task<DeviceDiscoveryStats> getDiscoveryStats();
    // A running session on a camera of the table; the configuration is accepted and not applied.
    QCoro::Task<std::expected<OpenedSession, DeviceError>> createCameraCaptureSession(std::string deviceID,
        std::optional<CameraCaptureConfiguration> configuration = std::nullopt,
        platform::CancellationToken token = {});
    // The capture world it was made on, for another consumer of the same devices; fixed at
    // creation, so any thread may read it.
    const Dependencies& captureWorld() const { return m_deps; }

private:
    explicit DeviceManager(Dependencies dependencies);

    // Executor only, from here on.
    void setupDeviceObservers();
    void updatePermissionStatus();
    void publish(DeviceChangeNotification::ChangeType change);
    DiscoveryResult tables() const;
    void applyCameraDiscovery(const std::vector<platform::CameraDeviceDescription>& found);
    void applyAudioDiscovery(const std::vector<platform::AudioInputDescription>& found);
    void handleCameraConnected(const platform::CameraDeviceDescription& camera);
    void handleCameraDisconnected(const std::string& deviceID);
    void handleAudioInputsChanged(const std::vector<platform::AudioInputDescription>& inputs);

    Dependencies m_deps;
    std::map<std::string, CameraDeviceInfo> m_cameraDevices;
    std::map<std::string, AudioDeviceInfo> m_audioDevices;
    std::vector<std::weak_ptr<ChangeStream>> m_changeNotifications;
    // Forced discoveries may overlap; the manager is discovering while any of them runs.
    int m_runningDiscoveries = 0;
    std::optional<QDateTime> m_lastDiscoveryTime;
    DeviceDiscoveryStats m_discoveryStats;
    AuthorizationStatus m_cameraPermissionStatus = AuthorizationStatus::notDetermined;
    AuthorizationStatus m_microphonePermissionStatus = AuthorizationStatus::notDetermined;
    // Lives on the main thread; the observers' connections die with it.
    std::unique_ptr<QObject> m_observerContext;
    // Shared with the discoveries under way, which may outlive the manager.
    std::shared_ptr<platform::LifetimeGate> m_discoveryLifetime;
    // Last, so it is destroyed first and drains its jobs while the state above still exists.
    platform::SerialExecutor m_executor;
};

} // namespace tessaroy::devices
