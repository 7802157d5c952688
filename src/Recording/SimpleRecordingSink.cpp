/*
 * Moves program pictures and sound from the calling thread to the recorder through the sink's
 * executor. A picture first gets an id and a cancellation in the shared `running` table; its
 * posted job then starts a coroutine that converts the texture, appends the result and takes the
 * id out again. Callers, coroutines and the gate meet in that table, so its mutex is held for each
 * access. Sound skips both the table and the converter.
 */
#include "Recording/SimpleRecordingSink.h"

#include "Platform/Log/Console.h"
#include "Platform/Log/Logger.h"

#include <fmt/format.h>

namespace tessaroy::recording {

namespace {

const platform::Logger& sinkLog()
{
    static const platform::Logger logger("com.tessaroy", "SimpleRecordingSink");
    return logger;
}

} // namespace

SimpleRecordingSink::SimpleRecordingSink(ProgramRecorder& recorder, std::shared_ptr<platform::Device> device)
    : recorder_(recorder)
{
    // A failed creation is kept as a null converter, which appendVideoTexture tests for each
    // picture; appendAudio does not look at it.
    if (auto made = video::TextureToSampleBufferConverter::make(std::move(device), targetWidth, targetHeight))
        converter_ = std::move(*made);
    sinkLog().info("🎬 SimpleRecordingSink initialized (GPU converter: {})",
        platform::logPublic(converter_ ? "available" : "unavailable"));
}

SimpleRecordingSink::~SimpleRecordingSink()
{
    cancelConversions();
}

void SimpleRecordingSink::setActive(bool active)
{
    // The flag changes before the cancelling, so appends that come while the running conversions
    // are being cancelled are already refused.
    isActive_ = active;
    sinkLog().info("🎬 Recording sink set to {}", platform::logPublic(active ? "ACTIVE" : "INACTIVE"));
    if (!active)
        cancelConversions();
}

void SimpleRecordingSink::cancelConversions()
{
    std::lock_guard lock(conversions_->mutex);
    for (auto& [id, cancellation] : conversions_->running)
        cancellation.cancel();
    // Emptied without waiting for the cancelled coroutines: the count drops to 0 while some may
    // still be ending, and their own erase of a missing id does nothing.
    conversions_->running.clear();
}

std::size_t SimpleRecordingSink::runningConversions() const
{
    std::lock_guard lock(conversions_->mutex);
    return conversions_->running.size();
}

void SimpleRecordingSink::appendVideoTexture(platform::SharedTexture texture, platform::MediaTime timestamp)
{
    if (!isActive_) {
        sinkLog().info("🎬 Ignoring video texture - sink inactive");
        return;
    }
    if (!converter_) {
        sinkLog().error("🎬 No GPU converter available; cannot record video");
        return;
    }
    platform::CancellationSource cancellation;
    platform::CancellationToken token = cancellation.token();
    std::uint64_t id = 0;
    {
        // Entered before the job is posted, so a cancellation that comes while the job still waits
        // in the queue reaches it, and the erase at its end cannot run before the entry exists.
        std::lock_guard lock(conversions_->mutex);
        id = conversions_->nextID++;
        conversions_->running.emplace(id, std::move(cancellation));
    }
    executor_.post([this, converter = converter_, texture = std::move(texture), timestamp, token,
                       conversions = std::weak_ptr(conversions_), id]() mutable {
        QCoro::connect(convertAndAppend(std::move(converter), recorder_, std::move(texture), timestamp,
                           std::move(token), std::move(conversions), id),
            executor_.context(), [] {});
    });
}

// Static, with what it needs passed in, so the code after the wait reads no member of the sink.
QCoro::Task<void> SimpleRecordingSink::convertAndAppend(
    std::shared_ptr<video::TextureToSampleBufferConverter> converter, ProgramRecorder& recorder,
    platform::SharedTexture texture, platform::MediaTime timestamp, platform::CancellationToken token,
    std::weak_ptr<Conversions> conversions, std::uint64_t id)
{
    auto converted = co_await converter->convertTexture(
        std::move(texture), timestamp, platform::MediaTime(1, 30), token);
    if (!converted) {
        sinkLog().error(
            "🎬 Video conversion/append error: {}", platform::logPublic(converted.error().description()));
    } else {
        // BGRA keeps its four channels interleaved, so plane 0 is the whole picture. The recorder
        // gets the time in nanoseconds: a timestamp of 3/30 s goes in as 100,000,000.
        auto picture
            = platform::Texture::wrapPlane(converted->imageBuffer, 0, platform::PixelFormat::bgra8Unorm);
        if (!picture) {
            sinkLog().error("🎬 Failed to extract pixel buffer from CMSampleBuffer");
        } else {
            // The time the texture came with, not the sample buffer's own.
            recorder.appendVideoPixelBuffer(std::move(*picture), timestamp.convertScale(1'000'000'000).value);
            platform::console(
                fmt::format("🎬 SimpleRecordingSink: appended video pixel at {}", timestamp.seconds()));
        }
    }
    // Reached after a failure too, so a picture that could not be converted leaves no entry
    // behind.
    if (auto shared = conversions.lock()) {
        std::lock_guard lock(shared->mutex);
        shared->running.erase(id);
    }
}

void SimpleRecordingSink::appendAudio(audio::AudioSampleBuffer buffer)
{
    if (!isActive_) {
        sinkLog().info("🎬 Ignoring audio buffer - sink inactive");
        return;
    }
    // The gate is tested at the call alone: sound has no cancellation, so closing the gate does
    // not withdraw a block that is already queued.
    executor_.post([this, buffer = std::move(buffer)]() mutable {
        recorder_.appendAudioSampleBuffer(std::move(buffer));
    });
}

} // namespace tessaroy::recording
