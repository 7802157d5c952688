// What the camera diagnostics do to a camera: open its node once to see that it can be opened,
// describe its active format, and run a throw-away capture through the hub for a while. The
// opening and closing run on a worker thread, so the main thread never waits for a device.
// Stateless; the backend and hub must outlive the calls.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <optional>
#include <string>

namespace tessaroy::devices {

class CameraSessionProbe {
public:
    struct Result {
        std::optional<platform::CaptureError> startError;
        bool running = false;
        bool receivedFrames = false;
    };

    static std::expected<void, platform::CaptureError> createInput(
        platform::CameraBackend& backend, const std::string& uniqueId);
    // "      - ✅ Can create input", or the line with the reason it cannot.
    static std::string inputLine(const std::expected<void, platform::CaptureError>& input);
    // "'yuvs' 640x480, 30 fps", or the error text.
    static std::string activeFormatText(platform::CameraBackend& backend, const std::string& uniqueId);
    static QCoro::Task<Result> run(platform::CameraCaptureHub& hub, std::string uniqueId,
        platform::Scheduler& scheduler, std::chrono::nanoseconds duration);
};

} // namespace tessaroy::devices
