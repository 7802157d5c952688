// What the camera diagnostics do to a camera: open its node once to see that it can be opened,
// try to take it for a stream to see whether another program holds it, describe its active format, and run a
// throw-away capture through the hub for a while. The opening and closing run on a worker thread, so the main
// thread never waits for a device. Stateless; the backend and hub must outlive the calls.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::devices {

class CameraSessionProbe {
public:
    // What the throw-away capture saw.
    struct Result {
        std::optional<platform::CaptureError> startError;
        bool running = false;
        bool receivedFrames = false;
        // Frames that arrived, also those a newer one replaced before they were read.
        uint64_t framesReceived = 0;
        int32_t frameWidth = 0;
        int32_t frameHeight = 0;
        // From the capture times and sequence numbers of the first and last frames read; none
        // with fewer than two.
        std::optional<double> framesPerSecond;
    };

    static std::expected<void, platform::CaptureError> createInput(
        platform::CameraBackend& backend, const std::string& uniqueId);
    // Whether a program other than a capture of ours holds the camera. A camera another program
    // streams can still be opened (V4L2 allows that); only taking it for a stream, which sets its
    // format and asks for its buffers, fails with EBUSY. So the camera is opened and started, and
    // stopped and dropped at once; the call waits for both.
    static bool isBusyElsewhere(platform::CameraBackend& backend, const std::string& uniqueId);
    // "      - ✅ Can create input", or the line with the reason it cannot.
    static std::string inputLine(const std::expected<void, platform::CaptureError>& input);
    // "'yuvs' 640x480, 30 fps", or the error text.
    static std::string activeFormatText(platform::CameraBackend& backend, const std::string& uniqueId);
    // "Frames received: 60", "Frame size: 1280x720", "Frame rate: 30.0 fps", each after `indent`;
    // none without frames.
    static std::vector<std::string> measurementLines(const Result& result, const std::string& indent);
    // Captures for `duration`, or until `token` is cancelled.
    static QCoro::Task<Result> run(platform::CameraCaptureHub& hub, std::string uniqueId,
        platform::Scheduler& scheduler, std::chrono::nanoseconds duration,
        platform::CancellationToken token = {});
};

} // namespace tessaroy::devices
