// The cameras of this machine: video4linux nodes that can capture, listed with libudev and
// followed by a udev monitor on the main event loop. Lives on the main thread (its signals come
// from there); cameras(), open() and configure() may be called from any thread.
#pragma once

#include "Platform/Capture/CameraBackend.h"

#include <QSocketNotifier>

#include <map>
#include <mutex>

struct udev;
struct udev_device;
struct udev_monitor;

namespace tessaroy::platform {

class V4l2CameraBackend final : public CameraBackend {
    Q_OBJECT
public:
    explicit V4l2CameraBackend(QObject* parent = nullptr);
    ~V4l2CameraBackend() override;

    std::vector<CameraDeviceDescription> cameras() override;
    std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string& uniqueId) override;
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request) override;

private:
    // The description of a node, or none when it is no capture device or cannot be read.
    static std::optional<CameraDeviceDescription> describe(udev_device* device);
    std::optional<CameraDeviceDescription> find(const std::string& uniqueId);
    void receiveMonitorEvent();

    udev* m_monitorContext = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;

    std::mutex m_mutex;
    // Node path -> unique id, so a removal (whose node can no longer be read) names its camera.
    std::map<std::string, std::string> m_uniqueIdByNode;
    std::map<std::string, CameraActiveFormat> m_activeFormats;
};

} // namespace tessaroy::platform
