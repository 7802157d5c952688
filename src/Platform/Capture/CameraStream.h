// One opened camera that delivers raw frames on a thread of its own. Made by a CameraBackend and
// owned by the capture hub, which starts it once and stops it when the last consumer leaves.
// start() and stop() are called from one thread at a time, never from inside a handler.
#pragma once

#include "Platform/Capture/CaptureError.h"
#include "Platform/Capture/RawCameraFrame.h"

#include <expected>
#include <functional>

namespace tessaroy::platform {

class CameraStream {
public:
    using FrameHandler = std::function<void(const RawCameraFrame&)>;
    // Called once, on the delivery thread, when the device ends the stream (it vanished or failed).
    using EndHandler = std::function<void(CaptureError)>;

    virtual ~CameraStream() = default;
    virtual std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler onEnd) = 0;
    // Returns once no handler runs any more; harmless when stopped or ended.
    virtual void stop() = 0;
};

} // namespace tessaroy::platform
