#include "Devices/CameraSessionProbe.h"

#include "Devices/DiscoveryReport.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Runtime/Sleep.h"
#include "Platform/Runtime/BlockingWork.h"

namespace tessaroy::devices {

QCoro::Task<std::vector<platform::CameraDeviceDescription>> CameraSessionProbe::cameras(
    platform::CameraBackend& backend)
{
    // Listing V4L2 cameras opens every video node.
    auto list = [&backend] { return backend.cameras(); };
    co_return co_await platform::BlockingWork::run(std::move(list));
}

QCoro::Task<CameraSessionProbe::Look> CameraSessionProbe::look(
    platform::CameraBackend& backend, platform::CameraCaptureHub& hub, std::string uniqueId)
{
    auto work = [&backend, &hub, &uniqueId] {
        Look look {hub.probe(uniqueId), {}};
        // An empty request only asks what the camera is set to.
        const auto active = backend.configure(uniqueId, {});
        look.activeFormat = active ? platform::CameraPixelFormat::displayName(active->format.pixelFormatCode)
                + " " + std::to_string(active->format.width) + "x" + std::to_string(active->format.height)
                + ", " + DiscoveryReport::decimal(active->frameInterval.framesPerSecond()) + " fps"
                                   : platform::captureErrorText(active.error());
        return look;
    };
    co_return co_await platform::BlockingWork::run(std::move(work));
}

std::string CameraSessionProbe::inUseLine(const platform::CameraCaptureHub::Probe& probe)
{
    // Our own captures are no other application's.
    return std::string("      - In use: ")
        + (probe.attachments == 0 && probe.error == platform::CaptureError::deviceBusy ? "true" : "false");
}

std::string CameraSessionProbe::inputLine(const platform::CameraCaptureHub::Probe& probe)
{
    if (probe.attachments > 0)
        return "      - ✅ Can create input: it joins Tessaroy's running capture";
    return probe.error ? "      - ❌ Cannot create input: " + platform::captureErrorText(*probe.error)
                       : "      - ✅ Can create input";
}

namespace {

struct Capture {
    std::shared_ptr<platform::CameraCaptureHub::FrameChannel> frames
        = std::make_shared<platform::CameraCaptureHub::FrameChannel>(platform::ChannelPolicy::newestOnly);
    platform::CameraCaptureHub::Attachment attachment;
    std::optional<platform::CaptureError> error;
    bool joined = false;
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
        capture->joined = hub.isOpen(uniqueId);
        auto attached = hub.attach(uniqueId, capture->frames);
        if (attached)
            capture->attachment = std::move(*attached);
        else
            capture->error = attached.error();
    };
    co_await platform::BlockingWork::run(std::move(attach));
    Result result;
    result.startError = capture->error;
    result.joinedRunningCapture = capture->joined;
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
