// What the camera diagnostics do to a camera: list the cameras, look at one through the hub (held
// by a capture of ours, or opened and started once to see whether it can be taken and whether
// another program holds it), describe its active format, and run a throw-away capture through the
// hub for a while. Device I/O runs on a worker thread, so the main thread never waits for a
// device. Stateless; the backend and hub must outlive the calls.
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
        // The camera already ran for a capture of ours, which the run joined.
        bool joinedRunningCapture = false;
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

    // Linux asks the user nothing for a camera: a device node's file permissions decide, and the
    // device checks open each node.
    static constexpr const char* deviceAccessLine
        = "✅ V4L2 device access: Linux asks no camera permission; each device node is opened below";

    // What the diagnostics show of one camera.
    struct Look {
        platform::CameraCaptureHub::Probe probe;
        // "YUYV 640x480, 30.0 fps", or why the camera cannot say.
        std::string activeFormat;
    };

    static QCoro::Task<std::vector<platform::CameraDeviceDescription>> cameras(
        platform::CameraBackend& backend);
    static QCoro::Task<Look> look(
        platform::CameraBackend& backend, platform::CameraCaptureHub& hub, std::string uniqueId);
    // "      - In use: true" while another application holds the device, else "... false".
    static std::string inUseLine(const platform::CameraCaptureHub::Probe& probe);
    // "      - ✅ Can create input", the same sharing Tessaroy's capture, or the line with the reason
    // it cannot.
    static std::string inputLine(const platform::CameraCaptureHub::Probe& probe);
    // "Frames received: 60", "Frame size: 1280x720", "Frame rate: 30.0 fps", each after `indent`;
    // none without frames.
    static std::vector<std::string> measurementLines(const Result& result, const std::string& indent);
    // Captures for `duration`, or until `token` is cancelled.
    static QCoro::Task<Result> run(platform::CameraCaptureHub& hub, std::string uniqueId,
        platform::Scheduler& scheduler, std::chrono::nanoseconds duration,
        platform::CancellationToken token = {});
};

} // namespace tessaroy::devices
