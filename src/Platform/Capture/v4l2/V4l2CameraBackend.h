// The cameras of this machine: video4linux nodes that can capture, listed through the V4L2 system
// seam and followed by its hot-plug monitor. Probing a plugged-in camera (opening it, reading its
// formats) runs on a probing thread of its own, never on the main thread; events are announced
// in the order they happened. Lives on the main thread (its signals come from there); cameras(),
// open() and configure() may be called from any thread.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/v4l2/V4l2System.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <QSocketNotifier>

#include <map>
#include <mutex>

namespace tessaroy::platform {

class V4l2CameraBackend final : public CameraBackend {
    Q_OBJECT
public:
    // On the machine's own devices.
    explicit V4l2CameraBackend(QObject* parent = nullptr);
    explicit V4l2CameraBackend(std::shared_ptr<V4l2System> system, QObject* parent = nullptr);
    ~V4l2CameraBackend() override;

    std::vector<CameraDeviceDescription> cameras() override;
    std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string& uniqueId) override;
    // Negotiates the chosen format with the driver and reports what it set.
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request) override;

    // False when the hot-plug monitor could not start (the reason is logged).
    bool isMonitoring() const { return m_notifier != nullptr; }

private:
    struct Probed {
        CameraDeviceDescription description;
        bool multiplanar = false;
    };

    // The camera a node is, or none when it is no capture device or cannot be read.
    std::optional<Probed> describe(const V4l2System::Node& node);
    std::vector<Probed> probeAll();
    std::optional<Probed> find(const std::string& uniqueId);
    void receiveMonitorEvents();
    // On the probing thread.
    void handleEvent(const V4l2System::Event& event);

    std::shared_ptr<V4l2System> m_system;
    QSocketNotifier* m_notifier = nullptr;

    std::mutex m_mutex;
    // Node path -> unique id, so a removal (whose node can no longer be read) names its camera.
    std::map<std::string, std::string> m_uniqueIdByNode;
    std::map<std::string, CameraActiveFormat> m_activeFormats;
    // Last, so its pending probes finish while the state above still exists.
    SerialExecutor m_probing;
};

} // namespace tessaroy::platform
