#include "Devices/CameraSessionProbe.h"

#include "Devices/DiscoveryReport.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Runtime/Sleep.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaroy::devices {

std::expected<void, platform::CaptureError> CameraSessionProbe::createInput(
    platform::CameraBackend& backend, const std::string& uniqueId)
{
    auto stream = backend.open(uniqueId);
    if (!stream)
        return std::unexpected(stream.error());
    return {};
}

std::string CameraSessionProbe::inputLine(const std::expected<void, platform::CaptureError>& input)
{
    return input ? "      - ✅ Can create input"
                 : "      - ❌ Cannot create input: " + platform::captureErrorText(input.error());
}

std::string CameraSessionProbe::activeFormatText(
    platform::CameraBackend& backend, const std::string& uniqueId)
{
    const auto active = backend.configure(uniqueId, {});
    if (!active)
        return platform::captureErrorText(active.error());
    return "'" + platform::CameraPixelFormat::name(active->format.pixelFormatCode) + "' "
        + std::to_string(active->format.width) + "x" + std::to_string(active->format.height) + ", "
        + DiscoveryReport::decimal(active->frameInterval.framesPerSecond()) + " fps";
}

QCoro::Task<CameraSessionProbe::Result> CameraSessionProbe::run(platform::CameraCaptureHub& hub,
    std::string uniqueId, platform::Scheduler& scheduler, std::chrono::nanoseconds duration)
{
    struct Capture {
        std::shared_ptr<platform::CameraCaptureHub::FrameChannel> frames
            = std::make_shared<platform::CameraCaptureHub::FrameChannel>(platform::ChannelPolicy::newestOnly);
        platform::CameraCaptureHub::Attachment attachment;
        std::optional<platform::CaptureError> error;
    };
    auto capture = std::make_shared<Capture>();
    // The futures are made before they are awaited: GCC 12 destroys a lambda that is built inside
    // a co_await expression twice, which would release `capture` once too often.
    auto attaching = QtConcurrent::run([&hub, &uniqueId, capture] {
        auto attached = hub.attach(uniqueId, capture->frames);
        if (attached)
            capture->attachment = std::move(*attached);
        else
            capture->error = attached.error();
    });
    co_await attaching;
    Result result;
    result.startError = capture->error;
    if (result.startError)
        co_return result;
    co_await platform::sleepFor(scheduler, duration, {});
    result.running = hub.isOpen(uniqueId);
    result.receivedFrames = capture->frames->size() > 0 || capture->frames->droppedCount() > 0;
    // Closing may stop the device and join its reader thread: off the main thread too.
    auto detaching = QtConcurrent::run([capture] { capture->attachment.detach(); });
    co_await detaching;
    co_return result;
}

} // namespace tessaroy::devices
