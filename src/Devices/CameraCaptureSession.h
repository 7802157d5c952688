// One consumer's capture of one camera: attaches to the camera through the capture hub (which
// opens the device once for all sessions) and delivers the camera's frames, in order, through a
// stream that keeps only the newest unread frame. Each consumer opens its own session; sessions
// start and stop independently.
//
// An actor: its state lives on its own serial executor and its operations are awaited from
// threads with an event loop. Owned by the consumer that asked the device manager for it; destroy
// it on a thread other than its executor's. Destroying a running session stops it and finishes
// its stream. It may outlive the hub: a start after the hub's end finds the camera gone.
#pragma once

#include "Devices/DeviceError.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace tessaroy::devices {

class CameraCaptureSession {
public:
    using SampleStream = platform::CameraCaptureHub::FrameChannel;

    explicit CameraCaptureSession(platform::CameraCaptureHub& hub);
    ~CameraCaptureSession();
    CameraCaptureSession(const CameraCaptureSession&) = delete;
    CameraCaptureSession& operator=(const CameraCaptureSession&) = delete;

    // Stops what this session captured (finishing its stream), then starts capturing the camera
    // with exactly this id into a new stream.
    QCoro::Task<std::expected<void, DeviceError>> start(
        std::string cameraID, platform::CancellationToken token = {});
    // Stops capturing and finishes the stream; harmless when stopped.
    QCoro::Task<void> stop();
    // The current stream; an idle session makes one that the next start finishes.
    QCoro::Task<std::shared_ptr<SampleStream>> sampleBuffers();
    // Why the camera ended the stream on its own (unplugged, failed); none while it runs or after
    // a stop.
    QCoro::Task<std::optional<platform::CaptureError>> endReason();

private:
    void stopNow();

    platform::CameraCaptureHub::Access m_hub;
    platform::CameraCaptureHub::Attachment m_attachment;
    std::shared_ptr<SampleStream> m_stream;
    // Last, so it is destroyed first and drains its jobs while the state above still exists.
    platform::SerialExecutor m_executor;
};

} // namespace tessaroy::devices
