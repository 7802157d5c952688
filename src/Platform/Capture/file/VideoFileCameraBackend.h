// Test cameras that play video files, standing in for cameras that show people: each readable file
// is one camera named after the file, with one format (the file's size in NV12 at its own rate),
// whose stream plays the file in a loop. A file that cannot be read as video (a pipe among them,
// which is never opened for reading) is no camera, and the log says why. For demos and tests
// with real pictures; not offered to users. Any thread.
#pragma once

#include "Platform/Capture/CameraBackend.h"

namespace tessaroy::platform {

class VideoFileCameraBackend final : public CameraBackend {
    Q_OBJECT
public:
    // Reads each file's size and rate now.
    explicit VideoFileCameraBackend(const std::vector<std::string>& paths, QObject* parent = nullptr);

    std::vector<CameraDeviceDescription> cameras() override;
    std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string& uniqueId) override;
    // A file camera has its one format, whatever is asked.
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request) override;

private:
    const CameraDeviceDescription* find(const std::string& uniqueId) const;

    std::vector<CameraDeviceDescription> m_cameras;
};

} // namespace tessaroy::platform
