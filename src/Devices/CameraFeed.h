// One live camera as the app sees it: owns the capture session of one camera, pulls its frames
// on the main thread, publishes the newest frame and sample, a connection status for display and
// throttled preview images (one every 1/15 s, from a frame that comes up to half a camera frame
// early, so a 30 fps camera gives 15 a second; at most one conversion in flight, made on the
// feed's own converter).
//
// Main thread only. Created and started by its owner (the camera feed manager, the quick camera
// test), held by shared pointer by whoever shows it. Destroying a running feed ends its capture;
// so does its owner going away (endCapture), since the host clock and the device manager are only
// known to live as long as the owner.
#pragma once

#include "Devices/CameraDeviceInfo.h"
#include "Devices/CameraImageConverter.h"
#include "Devices/LegacyCameraDevice.h"
#include "Platform/Capture/CameraSampleBuffer.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/RateGate.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

namespace tessaroy::devices {

class CameraCaptureSession;
class DeviceManager;

class CameraFeed final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    struct ConnectionStatus {
        enum class Kind { disconnected, connecting, connected, error };
        // How views tint the status.
        enum class Color { secondary, orange, green, red };
        Kind kind = Kind::disconnected;
        std::string message;

        static ConnectionStatus disconnected() { return {}; }
        static ConnectionStatus connecting() { return {Kind::connecting, {}}; }
        static ConnectionStatus connected() { return {Kind::connected, {}}; }
        static ConnectionStatus error(std::string message) { return {Kind::error, std::move(message)}; }
        std::string displayText() const;
        Color color() const;
        bool operator==(const ConnectionStatus&) const = default;
    };

    static constexpr double imageUpdateInterval = 1.0 / 15.0;

    explicit CameraFeed(
        CameraDeviceInfo deviceInfo, const platform::HostClock& hostClock = defaultHostClock());
    ~CameraFeed() override;

    const QUuid id;
    const CameraDeviceInfo deviceInfo;

    platform::Published<bool> isActive {this, false};
    platform::Published<platform::SharedPixelBuffer> currentFrame {this, nullptr};
    platform::Published<std::optional<platform::CameraSampleBuffer>> currentSampleBuffer {this, std::nullopt};
    platform::Published<ConnectionStatus> connectionStatus {this, ConnectionStatus::disconnected()};
    platform::Published<QImage> previewImage {this, QImage()};
    // The same picture ready to paint.
    platform::Published<QPixmap> previewPixmap {this, QPixmap()};
    platform::Published<int> frameCount {this, 0};

    LegacyCameraDevice device() const { return LegacyCameraDevice::from(deviceInfo); }

    // Opens the camera through the device manager and starts the frame loop; failures end up in
    // connectionStatus. A feed that is capturing is stopped first.
    QCoro::Task<void> startCapture(
        std::shared_ptr<DeviceManager> deviceManager, platform::CancellationToken token = {});
    // Stops the loop, the conversion and the session and resets the published state.
    QCoro::Task<void> stopCapture();
    // The same at once, without waiting for the camera, for an owner that goes away: from the
    // return on, neither the frame loop nor a conversion in flight touches the feed again.
    void endCapture();
    // Capture runs or is being started. False once stopped, after a failed start, and once the
    // camera ended the stream (status "Disconnected" when it went away, "Error: ..." when it
    // failed): such a feed is started again by startCapture.
    bool isCapturing() const
    {
        return m_captureSession || connectionStatus->kind == ConnectionStatus::Kind::connecting;
    }

    // One sample as the frame loop hands it over; public so tests can drive the frame rules.
    void handleSample(const platform::CameraSampleBuffer& sample);

private:
    static const platform::HostClock& defaultHostClock();
    QCoro::Task<void> processFramesOptimized(
        std::shared_ptr<platform::Channel<platform::CameraSampleBuffer>> stream, uint64_t run);
    void updateFrameOptimized(const platform::SharedPixelBuffer& pixelBuffer);
    bool shouldProcessNewFrame(const platform::SharedPixelBuffer& pixelBuffer);
    QCoro::Task<void> convert(platform::SharedPixelBuffer pixelBuffer, int frameNumber, uint64_t conversion);
    // The camera finished the stream of this run by itself: stops and shows why.
    QCoro::Task<void> captureEnded(uint64_t run);
    // Cancels the loop and the conversion of the current run; the session is the caller's.
    std::shared_ptr<CameraCaptureSession> cancelRun();
    void resetPublishedState();

    const platform::HostClock& m_hostClock;
    std::shared_ptr<CameraCaptureSession> m_captureSession;
    // Bumped to cancel the frame loop and the conversion of the current run.
    uint64_t m_run = 0;
    uint64_t m_conversion = 0;
    std::unique_ptr<CameraImageConverter> m_converter;
    platform::SharedPixelBuffer m_lastProcessedPixelBuffer;
    // The capture time of the last frame converted.
    double m_lastFrameTimestamp = 0;
    // The preview throttle, on the frames' arrival on the main thread.
    platform::RateGate m_previewPace {std::chrono::nanoseconds(std::int64_t(imageUpdateInterval * 1e9))};
    int m_frameProcessingCount = 0;
    bool m_imageConversionInFlight = false;
};

} // namespace tessaroy::devices
