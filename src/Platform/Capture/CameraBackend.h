// Where cameras come from: lists them, reports them as they come and go, opens them and sets
// their format. One real implementation (V4L2 with udev) and a fake for tests. The signals are
// emitted on the thread the backend lives on (the main thread); cameras(), open() and
// configure() may be called from any thread.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CameraDeviceDescription.h"
#include "Platform/Capture/CameraStream.h"
#include "Platform/Capture/CaptureError.h"

#include <QObject>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::platform {

class CameraBackend : public QObject {
    Q_OBJECT
public:
    // A request to configure: the size to pick (first format of that size in device order) and
    // the frame interval; either may be left out.
    struct FormatRequest {
        std::optional<std::pair<int32_t, int32_t>> size;
        std::optional<CameraFormatDescription::FrameInterval> frameInterval;
    };

    using QObject::QObject;

    virtual std::vector<CameraDeviceDescription> cameras() = 0;
    virtual std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string& uniqueId) = 0;
    // Sets what the next open() of the camera delivers; a size the camera lacks leaves the format.
    virtual std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request)
        = 0;

Q_SIGNALS:
    void cameraConnected(const tessaroy::platform::CameraDeviceDescription& camera);
    void cameraDisconnected(const std::string& uniqueId);
};

} // namespace tessaroy::platform
