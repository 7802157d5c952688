/*
 * Feeds a recorder with pictures from two sources: camera samples received from a stream, and
 * media pictures polled from the switcher's program output. Each source has its own coroutine,
 * started through the executor and ended through its own cancellation token. Both share one state
 * object, whose mutex guards the recorder, the switcher, the camera stream and the cancellation
 * sources. The loops look the recorder up anew for each picture, so clearing or replacing it
 * reaches loops already running.
 */
#include "Recording/ProgramRecordingBridge.h"

#include "Platform/Gfx/CommandBufferCompletion.h"
#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/Sleep.h"

#include <fmt/format.h>

#include <algorithm>

namespace tessaroy::recording {

namespace {

// A bi-planar media picture as a BGRA texture of its own, converted on `queue`; null when it cannot be.
QCoro::Task<platform::SharedTexture> bgraPicture(const platform::NV12ToBGRAConverter& converter,
    platform::CommandQueue& queue, platform::SharedPixelBuffer picture)
{
    auto planes = platform::NV12ToBGRAConverter::planeTextures(picture);
    auto target = converter.makeOutputTexture(picture->width(), picture->height());
    const platform::SharedCommandBuffer commandBuffer = queue.makeCommandBuffer();
    // Checked before anything is encoded, so a missing plane, target or command buffer costs no
    // GPU work.
    if (!planes || !target || !commandBuffer)
        co_return platform::SharedTexture {};
    converter.encode(*commandBuffer, std::move(planes->luma), std::move(planes->chroma), *target,
        platform::ConvertParams::forPixelBuffer(*picture));
    if (!commandBuffer->commit())
        co_return platform::SharedTexture {};
    // The target may be handed on only once the GPU has finished writing it; the coroutine
    // suspends until then instead of blocking its thread.
    platform::CommandBufferCompletion completion(commandBuffer);
    co_await completion;
    if (commandBuffer->status() != platform::CommandBufferStatus::completed)
        co_return platform::SharedTexture {};
    co_return *target;
}

} // namespace

ProgramRecordingBridge::ProgramRecordingBridge(platform::Scheduler& scheduler)
    : scheduler_(scheduler)
{
}

ProgramRecordingBridge::~ProgramRecordingBridge()
{
    stop();
}

ProgramRecorder* ProgramRecordingBridge::State::currentRecorder() const
{
    std::lock_guard lock(mutex);
    return recorder;
}

// Rates below 1, zero and negative ones included, count as 1, which avoids a division by zero and
// caps the wait at one second: 25 gives 40 ms, 0.5 gives 1 s.
std::chrono::nanoseconds ProgramRecordingBridge::pollingInterval(double targetFPS)
{
    // Whole nanoseconds, the fraction dropped: 16,666,666 at 60.
    return std::chrono::nanoseconds(std::int64_t(1e9 / std::max(1.0, targetFPS)));
}

// Keeps plain pointers and owns neither object. They are stored before the pump restarts, so its
// first snapshot already sees the new switcher; the restart is needed because a running pump keeps
// the output, player and rate it began with.
void ProgramRecordingBridge::configure(ProgramRecorder& recorder, production::PreviewProgramManager* switcher)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->recorder = &recorder;
        state_->switcher = switcher;
    }
    startOrRestartMediaPump();
}

void ProgramRecordingBridge::useCameraStream(std::shared_ptr<CameraStream> stream)
{
    // Runs for a null stream too, so passing null switches the camera off.
    cancelCameraTask();
    if (!stream)
        return;
    platform::CancellationSource cancellation;
    platform::CancellationToken token = cancellation.token();
    {
        std::lock_guard lock(state_->mutex);
        state_->cameraTask = std::move(cancellation);
        state_->cameraStream = stream;
    }
    // The coroutine gets its own shares of the state and the stream, which keep both alive until
    // its loop ends.
    executor_.post([this, state = state_, stream = std::move(stream), token]() mutable {
        QCoro::connect(
            forwardCamera(std::move(state), std::move(stream), std::move(token)), executor_.context(), [] {});
    });
}

void ProgramRecordingBridge::startOrRestartMediaPump()
{
    // Does not wait for the old pump to return; that one leaves its loops at its next look at the
    // token.
    cancelMediaTask();
    platform::CancellationSource cancellation;
    platform::CancellationToken token = cancellation.token();
    {
        std::lock_guard lock(state_->mutex);
        state_->mediaTask = std::move(cancellation);
    }
    executor_.post([this, state = state_, token]() mutable {
        QCoro::connect(pumpMedia(std::move(state), scheduler_, std::move(token)), executor_.context(), [] {});
    });
}

void ProgramRecordingBridge::cancelCameraTask()
{
    // Taken out under the lock but finished after it is released, so whatever `finish` sets off
    // runs without the mutex that `forwardCamera` itself needs in `currentRecorder`.
    std::shared_ptr<CameraStream> stream;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cameraTask)
            state_->cameraTask->cancel();
        state_->cameraTask.reset();
        stream = std::exchange(state_->cameraStream, nullptr);
    }
    // A wait for the next picture ends at once.
    if (stream)
        stream->finish();
}

void ProgramRecordingBridge::cancelMediaTask()
{
    std::lock_guard lock(state_->mutex);
    if (state_->mediaTask)
        state_->mediaTask->cancel();
    state_->mediaTask.reset();
}

void ProgramRecordingBridge::stop()
{
    // Both loops are cancelled before the pointers are cleared; one still in the middle of a step
    // then finds no recorder and lets its picture go. A repeated call finds nothing left to do, so
    // the destructor may follow an explicit stop.
    cancelCameraTask();
    cancelMediaTask();
    std::lock_guard lock(state_->mutex);
    state_->recorder = nullptr;
    state_->switcher = nullptr;
}

// Tells what is registered, not whether a coroutine is still running: a loop that ended by itself
// leaves its cancellation source in place, and this stays false until `stop`.
bool ProgramRecordingBridge::isIdle() const
{
    std::lock_guard lock(state_->mutex);
    return !state_->recorder && !state_->switcher && !state_->cameraTask && !state_->mediaTask;
}

QCoro::Task<void> ProgramRecordingBridge::forwardCamera(
    std::shared_ptr<State> state, std::shared_ptr<CameraStream> stream, platform::CancellationToken token)
{
    bool firstFrame = true;
    for (;;) {
        std::optional<platform::CameraSampleBuffer> sample = co_await stream->receive();
        // An empty sample ends the loop. The token is tested after the wait, so a picture arriving
        // once cancelled is not forwarded.
        if (!sample || token.isCancelled())
            break;
        ProgramRecorder* recorder = state->currentRecorder();
        auto picture
            = platform::Texture::wrapPlane(sample->pixelBuffer, 0, platform::PixelFormat::bgra8Unorm);
        if (!recorder) {
            ++state->droppedCameraFrames;
            continue;
        }
        if (!picture)
            continue;
        // Passed without a tick, since a camera picture does not come from the program clock.
        recorder->appendVideoPixelBuffer(std::move(*picture), sample->hostTimeNanoseconds);
        if (std::exchange(firstFrame, false))
            platform::console(
                QStringLiteral("🎬 ProgramRecordingBridge: First camera frame forwarded to recorder"));
    }
}

QCoro::Task<ProgramRecordingBridge::MediaSnapshot> ProgramRecordingBridge::snapshotProgramOutputs(
    std::shared_ptr<State> state)
{
    // Runs on the main thread and reads under a single lock, so the three values belong to the
    // same switcher. Without one the snapshot is empty, which the pump takes as a reason to retry
    // later.
    auto read = [state] {
        std::lock_guard lock(state->mutex);
        if (!state->switcher)
            return MediaSnapshot {};
        return MediaSnapshot {state->switcher->programItemVideoOutput.get(),
            state->switcher->programPlayer.get(), state->switcher->targetFPS.get()};
    };
    co_return co_await platform::MainThread::run(std::move(read));
}

QCoro::Task<void> ProgramRecordingBridge::pumpMedia(
    std::shared_ptr<State> state, platform::Scheduler& scheduler, platform::CancellationToken token)
{
    const std::shared_ptr<platform::Device> device = platform::Device::systemDefault();
    auto converter = platform::NV12ToBGRAConverter::make(device);
    const std::shared_ptr<platform::CommandQueue> queue = device->makeCommandQueue();
    if (!converter || !queue) {
        platform::console(
            QStringLiteral("🎬 ProgramRecordingBridge: No picture converter; media not forwarded"));
        co_return;
    }
    while (!token.isCancelled()) {
        const MediaSnapshot snapshot = co_await snapshotProgramOutputs(state);
        if (!snapshot.output || !snapshot.player) {
            // Keeps the loop from spinning while no media is loaded.
            co_await platform::sleepFor(scheduler, mediaRetryInterval, token);
            continue;
        }
        // The output, player and rate of this snapshot hold until a new configuration.
        const std::chrono::nanoseconds interval = pollingInterval(snapshot.targetFPS);
        std::uint64_t taken = 0;
        while (!token.isCancelled()) {
            // Waiting comes first, so every `continue` below passes through it again.
            co_await platform::sleepFor(scheduler, interval, token);
            // One reading both selects the picture and stamps it; taken before the conversion, it
            // keeps the time spent converting out of the stamp.
            const std::int64_t hostNanoseconds = snapshot.output->hostClock().nowNanoseconds();
            const platform::MediaTime itemTime = snapshot.output->itemTimeForHostTime(hostNanoseconds);
            // Polling may outpace the media: 30 pictures a second polled at 60 leave about every
            // other round without a new one.
            if (!snapshot.output->hasNewPixelBuffer(itemTime))
                continue;
            platform::SharedPixelBuffer copied = snapshot.output->copyPixelBuffer(itemTime).buffer;
            if (!copied)
                continue;
            const platform::SharedTexture picture
                = co_await bgraPicture(*converter, *queue, std::move(copied));
            // Looked up after the conversion, because the recorder may have been cleared or
            // replaced while the coroutine was suspended.
            ProgramRecorder* recorder = state->currentRecorder();
            if (recorder && picture) {
                recorder->appendVideoPixelBuffer(picture, hostNanoseconds);
                if (taken == 0)
                    platform::console(
                        fmt::format("🎬 ProgramRecordingBridge: First media pixel buffer appended @{}s",
                            (itemTime.isNumeric() ? itemTime : snapshot.player->currentTime()).seconds()));
            }
            ++taken;
        }
    }
}

} // namespace tessaroy::recording
