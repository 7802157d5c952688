// Carries live frames through effect chains, one independent stream per source id ("program",
// "preview", "preview_media"): frames go in as pixel buffers or textures, and each comes out in order
// as a ProcessingResult with the chain's texture, drawn from the stream's own ring of output textures.
// Each stream is bounded: at most `maximumFramesInFlight` of its frames wait on the queue and one more
// in the stream, the newest; older ones it replaces are dropped and counted. Owned by the production manager.
// An actor: its state and every stream's loop live on its own executor; operations may be awaited from any
// thread with an event loop, and result streams read on any such thread. Work is committed without waiting,
// so a reader waits for a result's `completion` before reading its pixels.
#pragma once

#include "Audio/ProcessingResult.h"
#include "Audio/ProcessingStats.h"
#include "Effects/EffectChain.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/MediaTime.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <expected>
#include <memory>

namespace tessaroy::platform {
class SerialExecutor;
}

namespace tessaroy::audio {

class FrameProcessor {
public:
    using ResultStream = std::shared_ptr<platform::Channel<ProcessingResult>>;

    // As many as a stream's output ring holds, so a steady stream needs no new textures.
    static constexpr int maximumFramesInFlight = 3;

    // metalDeviceUnavailable when the device gives no command queue. `clock` times the frames; it must
    // outlive the processor.
    static std::expected<std::unique_ptr<FrameProcessor>, ProcessingError> make(
        std::shared_ptr<const platform::Device> device, const platform::HostClock& clock);
    ~FrameProcessor();
    FrameProcessor(const FrameProcessor&) = delete;
    FrameProcessor& operator=(const FrameProcessor&) = delete;

    // Opens the source's stream, closing an open one first (its result stream ends). Without a chain
    // frames pass through unchanged.
    QCoro::Task<ResultStream> createFrameStream(
        QString sourceID, effects::SharedEffectChain effectChain = nullptr);
    // Closes the stream; frames still queued are dropped and its result stream ends.
    QCoro::Task<void> stopFrameStream(QString sourceID);
    // Wraps a BGRA pixel buffer without a copy (textureCreationFailed for other layouts); cancelled when
    // `token` is. A frame for a source without a stream is dropped.
    QCoro::Task<std::expected<void, ProcessingError>> submitFrame(platform::SharedPixelBuffer pixelBuffer,
        QString sourceID, platform::MediaTime timestamp, platform::CancellationToken token = {});
    QCoro::Task<std::expected<void, ProcessingError>> submitTexture(platform::SharedTexture texture,
        QString sourceID, platform::MediaTime timestamp, platform::CancellationToken token = {});
    // Null removes the chain; takes effect from the next frame processed.
    QCoro::Task<void> updateEffectChain(QString sourceID, effects::SharedEffectChain chain);
    QCoro::Task<ProcessingStats> getStats();
    // Frames that every processor of the process dropped because newer ones overtook them; the
    // performance readout shows it. Any thread.
    static std::uint64_t overtakenFrameTotal();
    QCoro::Task<void> resetStats();

    struct State;

private:
    explicit FrameProcessor(std::shared_ptr<State> state);

    std::unique_ptr<platform::SerialExecutor> executor_;
    std::shared_ptr<State> state_;
};

} // namespace tessaroy::audio
