#include "Devices/CameraSessionProbe.h"

#include "Devices/DiscoveryReport.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Runtime/Sleep.h"
#include "Platform/Runtime/BlockingWork.h"

namespace tessaroy::devices {

std::expected<void, platform::CaptureError> CameraSessionProbe::createInput(
    platform::CameraBackend& backend, const std::string& uniqueId)
{
    auto stream = backend.open(uniqueId);
    if (!stream)
        return std::unexpected(stream.error());
    return {};
}

bool CameraSessionProbe::isBusyElsewhere(platform::CameraBackend& backend, const std::string& uniqueId)
{
    auto stream = backend.open(uniqueId);
    if (!stream)
        return stream.error() == platform::CaptureError::deviceBusy;
    const auto started
        = (*stream)->start([](const platform::RawCameraFrame&) {}, [](platform::CaptureError) {});
    (*stream)->stop();
    return !started && started.error() == platform::CaptureError::deviceBusy;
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
    // Appended rather than "'" + name: GCC 12 at -O3 warns falsely of an overlapping copy there.
    std::string text = "'";
    return text.append(platform::CameraPixelFormat::name(active->format.pixelFormatCode)) + "' "
        + std::to_string(active->format.width) + "x" + std::to_string(active->format.height) + ", "
        + DiscoveryReport::decimal(active->frameInterval.framesPerSecond()) + " fps";
}

namespace {

struct Capture {
    std::shared_ptr<platform::CameraCaptureHub::FrameChannel> frames
        = std::make_shared<platform::CameraCaptureHub::FrameChannel>(platform::ChannelPolicy::newestOnly);
    platform::CameraCaptureHub::Attachment attachment;
    std::optional<platform::CaptureError> error;
    uint64_t framesRead = 0;
    std::optional<platform::CameraSampleBuffer> first;
    std::optional<platform::CameraSampleBuffer> last;
};

// Reads every frame until the channel finishes, keeping only the first and the last.
QCoro::Task<void> collectFrames(std::shared_ptr<Capture> capture)
{
    for (;;) {
        auto sample = co_await capture->frames->receive();
        if (!sample)
            co_return;
        if (!sample->pixelBuffer)
            continue;
        ++capture->framesRead;
        if (!capture->first)
            capture->first = sample;
        else
            capture->last = std::move(sample);
    }
}

} // namespace

std::vector<std::string> CameraSessionProbe::measurementLines(const Result& result, const std::string& indent)
{
    if (result.framesReceived == 0)
        return {};
    return {indent + "Frames received: " + std::to_string(result.framesReceived),
        indent + "Frame size: " + std::to_string(result.frameWidth) + "x"
            + std::to_string(result.frameHeight),
        indent + "Frame rate: "
            + (result.framesPerSecond ? DiscoveryReport::decimal(*result.framesPerSecond) + " fps"
                                      : "not measured")};
}

QCoro::Task<CameraSessionProbe::Result> CameraSessionProbe::run(platform::CameraCaptureHub& hub,
    std::string uniqueId, platform::Scheduler& scheduler, std::chrono::nanoseconds duration,
    platform::CancellationToken token)
{
    auto capture = std::make_shared<Capture>();
    // The work is named before it is awaited: GCC 12 destroys a lambda that is built inside a
    // co_await expression twice, which would release `capture` once too often.
    auto attach = [&hub, &uniqueId, capture] {
        auto attached = hub.attach(uniqueId, capture->frames);
        if (attached)
            capture->attachment = std::move(*attached);
        else
            capture->error = attached.error();
    };
    co_await platform::BlockingWork::run(std::move(attach));
    Result result;
    result.startError = capture->error;
    if (result.startError)
        co_return result;
    auto collecting = collectFrames(capture);
    co_await platform::sleepFor(scheduler, duration, token);
    result.running = hub.isOpen(uniqueId);
    // Closing may stop the device and join its reader thread: off the main thread too.
    auto detach = [capture] { capture->attachment.detach(); };
    co_await platform::BlockingWork::run(std::move(detach));
    capture->frames->finish();
    co_await collecting;

    result.framesReceived = capture->framesRead + capture->frames->droppedCount();
    result.receivedFrames = result.framesReceived > 0;
    if (const auto& first = capture->first) {
        result.frameWidth = first->pixelBuffer->width();
        result.frameHeight = first->pixelBuffer->height();
        const auto& last = capture->last;
        const double seconds = last ? (last->presentationTime - first->presentationTime).seconds() : 0;
        if (last && seconds > 0 && last->sequence > first->sequence)
            result.framesPerSecond = double(last->sequence - first->sequence) / seconds;
    }
    co_return result;
}

} // namespace tessaroy::devices
