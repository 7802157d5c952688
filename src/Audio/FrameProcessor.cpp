/*
 * Runs one coroutine loop per open source that takes the newest waiting frame, encodes its effect
 * chain, commits the work and sends a result without waiting for the GPU. The public operations
 * check their arguments and then hop to the executor, where the shared State keeps the open
 * streams, the chains and the statistics. A loop reaches State only through a weak pointer, and
 * ends when its stream is finished, its token is cancelled or State is gone.
 */
#include "Audio/FrameProcessor.h"

#include "Audio/ProcessingTimeWindow.h"
#include "Audio/SourceStreamTable.h"
#include "Audio/TextureWrapper.h"
#include "Platform/Gfx/CommandBufferCompletion.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Log/Signpost.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <atomic>
#include <deque>
#include <exception>
#include <map>

namespace tessaroy::audio {

using platform::Channel;
using FrameInputStream = SourceStreamTable<TextureWrapper>::Stream;

namespace {

const platform::Signpost frameSignpost("com.tessaroy", "FrameProcessor");

// Shared by every processor in the process. Relaxed order is enough because no other data is
// published through this counter.
std::atomic<std::uint64_t> overtakenFrames {0};

QCoro::Task<void> processFrameStream(std::weak_ptr<FrameProcessor::State> weakState, QString sourceID,
    FrameInputStream input, FrameProcessor::ResultStream output, platform::CancellationToken cancellation);

} // namespace

// Held by shared_ptr so that each loop can keep a weak reference and notice when the processor has
// gone. Everything mutable in here is touched on the executor only, which is why it has no lock.
struct FrameProcessor::State : std::enable_shared_from_this<FrameProcessor::State> {
    State(std::shared_ptr<const platform::Device> gpu, std::shared_ptr<platform::CommandQueue> queue,
        const platform::HostClock& hostClock)
        : device(std::move(gpu))
        , commandQueue(std::move(queue))
        , clock(hostClock)
    {
    }

    const std::shared_ptr<const platform::Device> device;
    const std::shared_ptr<platform::CommandQueue> commandQueue;
    const platform::HostClock& clock;
    // Live pictures: a lane keeps only the newest frame waiting, so a chain slower than its source
    // drops the frames it cannot keep up with instead of falling further behind.
    SourceStreamTable<TextureWrapper> frameStreams {platform::ChannelPolicy::newestOnly};
    // Kept apart from the streams and looked up again for each frame, so a chain can be swapped
    // without reopening its stream.
    std::map<QString, effects::SharedEffectChain> activeEffectChains;
    ProcessingStats stats;
    ProcessingTimeWindow processingTimes;

    ResultStream openStream(const QString& sourceID, effects::SharedEffectChain chain)
    {
        // Must come before the new chain is stored: closing also erases the chain of this id, so
        // the reverse order would lose the new one.
        closeStream(sourceID);
        if (chain)
            activeEffectChains[sourceID] = std::move(chain);
        const auto opened = frameStreams.open(sourceID);
        auto output = std::make_shared<Channel<ProcessingResult>>();
        // Starts at once and runs on this executor from its first wait on.
        processFrameStream(weak_from_this(), sourceID, opened.input, output, opened.cancellation);
        return output;
    }

    void closeStream(const QString& sourceID)
    {
        frameStreams.close(sourceID);
        activeEffectChains.erase(sourceID);
    }

    void submit(platform::SharedTexture texture, const QString& sourceID, platform::MediaTime timestamp)
    {
        // A frame for an id that is not open ends here silently; `submitTexture` still reports
        // success to its caller.
        const FrameInputStream input = frameStreams.input(sourceID);
        if (!input)
            return;
        // The channel counts drops over its whole life, so only the difference made by this send
        // is added: 4 before and 5 after adds 1.
        const std::uint64_t droppedBefore = input->droppedCount();
        input->send(TextureWrapper(std::move(texture), timestamp, sourceID));
        overtakenFrames.fetch_add(input->droppedCount() - droppedBefore, std::memory_order_relaxed);
    }

    // The chain's texture for one frame, its work committed but not waited for. The chain's outputs
    // come from the lane's ring.
    std::expected<ProcessingResult, ProcessingError> applyEffects(const platform::SharedTexture& input,
        const effects::SharedEffectChain& chain, platform::EffectTexturePool& outputRing)
    {
        // The input itself is the result and there is no command buffer, so such a frame has
        // nothing to wait for.
        if (!chain)
            return ProcessingResult {input, nullptr, 0.0, std::nullopt};
        platform::SharedCommandBuffer commandBuffer = commandQueue->makeCommandBuffer();
        if (!commandBuffer)
            return std::unexpected(ProcessingError(ProcessingError::Code::metalDeviceUnavailable));
        commandBuffer->setLabel("FrameProcessor.applyEffects");
        platform::SharedTexture output = chain->apply(input, *commandBuffer, *device, &outputRing);
        if (auto committed = commandBuffer->commit(); !committed)
            return std::unexpected(ProcessingError(ProcessingError::Code::effectApplicationFailed,
                std::string(platform::gfxErrorText(committed.error()))));
        // When the chain returns no texture the input is passed on, but the committed buffer still
        // goes with it and takes up an in-flight slot.
        return ProcessingResult {output ? output : input, std::move(commandBuffer), 0.0, std::nullopt};
    }
};

namespace {

// A failed buffer counts as finished too; otherwise it would never leave the front of the
// in-flight queue and the lane would stall.
bool hasRun(const platform::CommandBuffer& commandBuffer)
{
    const platform::CommandBufferStatus status = commandBuffer.status();
    return status == platform::CommandBufferStatus::completed
        || status == platform::CommandBufferStatus::error;
}

// The loop of one stream. Its parameters are taken by value because the coroutine outlives the
// call that starts it. The counters, the in-flight queue and the texture ring are locals, so
// streams share none of them.
QCoro::Task<void> processFrameStream(std::weak_ptr<FrameProcessor::State> weakState, QString sourceID,
    FrameInputStream input, FrameProcessor::ResultStream output, platform::CancellationToken cancellation)
{
    int processed = 0;
    int dropped = 0;
    std::deque<platform::SharedCommandBuffer> inFlight;
    std::unique_ptr<platform::EffectTexturePool> outputRing;
    for (;;) {
        // At most `maximumFramesInFlight` frames of the lane on the queue; while it is full, newer frames
        // replace the one waiting in the lane.
        while (!inFlight.empty()) {
            // Finished buffers are removed from the front only, in commit order. With 2 unfinished
            // the loop goes on to take a frame; with 3 it waits for the oldest, then checks again
            // and removes it.
            if (hasRun(*inFlight.front())) {
                inFlight.pop_front();
                continue;
            }
            if (int(inFlight.size()) < FrameProcessor::maximumFramesInFlight)
                break;
            platform::CommandBufferCompletion completion(inFlight.front());
            co_await completion;
        }
        std::optional<TextureWrapper> wrapper = co_await input->receive();
        // Locked only after the wait and released at the end of each pass, so a loop suspended on
        // an empty stream does not keep State alive. A frame received after cancellation is
        // discarded, and that exit leaves the statistics untouched.
        const std::shared_ptr<FrameProcessor::State> state = weakState.lock();
        if (!state || (wrapper && cancellation.isCancelled())) {
            output->finish();
            co_return;
        }
        // No value means the stream was finished and has been drained. This is the only place that
        // fills the statistics, so a stream still running does not show in them. `dropped` counts
        // failed frames, while the channel's own count covers the overtaken ones.
        if (!wrapper) {
            state->stats = {processed, state->processingTimes.mean(), dropped, state->frameStreams.size(),
                int(input->droppedCount())};
            output->finish();
            co_return;
        }
        if (!outputRing)
            outputRing = std::make_unique<platform::EffectTexturePool>(state->device);
        outputRing->tick();
        const double startSeconds = state->clock.nowSeconds();
        const platform::SignpostInterval interval = frameSignpost.begin("ProcessFrame");
        std::expected<ProcessingResult, ProcessingError> result
            = std::unexpected(ProcessingError(ProcessingError::Code::effectApplicationFailed));
        // A standard exception thrown while applying the chain becomes a failed frame; let
        // through, it would end the loop and leave the result stream unfinished.
        try {
            const auto chain = state->activeEffectChains.find(sourceID);
            result = state->applyEffects(wrapper->texture,
                chain == state->activeEffectChains.end() ? nullptr : chain->second, *outputRing);
        } catch (const std::exception& failure) {
            result = std::unexpected(
                ProcessingError(ProcessingError::Code::effectApplicationFailed, failure.what()));
        }
        // Covers encoding and commit, not the time the GPU takes to run the work.
        const double processingTime = state->clock.nowSeconds() - startSeconds;
        if (result) {
            state->processingTimes.append(processingTime);
            ++processed;
            result->processingTime = processingTime;
            // Must be copied before the result is moved into the output, which would leave the
            // pointer empty. Frames passed through without a command buffer take no slot.
            if (result->completion)
                inFlight.push_back(result->completion);
            output->send(std::move(*result));
        } else {
            // A failure is sent as a result too, so the reader still hears about the frame. The
            // code sent is effectApplicationFailed whatever the cause, and the text of the
            // original error is kept as its detail.
            ++dropped;
            output->send(ProcessingResult {nullptr, nullptr, processingTime,
                ProcessingError(ProcessingError::Code::effectApplicationFailed, result.error().text())});
        }
        interval.end();
    }
}

} // namespace

std::expected<std::unique_ptr<FrameProcessor>, ProcessingError> FrameProcessor::make(
    std::shared_ptr<const platform::Device> device, const platform::HostClock& clock)
{
    // A null device takes the same error path as a device that gives no queue.
    std::shared_ptr<platform::CommandQueue> queue = device ? device->makeCommandQueue() : nullptr;
    if (!queue)
        return std::unexpected(ProcessingError(ProcessingError::Code::metalDeviceUnavailable));
    return std::unique_ptr<FrameProcessor>(
        new FrameProcessor(std::make_shared<State>(std::move(device), std::move(queue), clock)));
}

FrameProcessor::FrameProcessor(std::shared_ptr<State> state)
    : executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("com.tessaroy.frameprocessor")))
    , state_(std::move(state))
{
}

FrameProcessor::~FrameProcessor()
{
    // The streams may be touched only on the executor, so closing them is posted there. The state
    // moves into the work, which drops this reference after finishing every input; the post has to
    // precede the reset of the executor.
    executor_->post([state = std::move(state_)]() mutable {
        state->frameStreams.closeAll();
        state.reset();
    });
    executor_.reset();
}

// The arguments are taken by value and so live in this coroutine's frame, which stays suspended
// until the work is done; that keeps the captured references valid.
QCoro::Task<FrameProcessor::ResultStream> FrameProcessor::createFrameStream(
    QString sourceID, effects::SharedEffectChain effectChain)
{
    // Work handed to run() captures only pointers and references: GCC 12 destroys the awaited
    // operation's copy of the work twice.
    co_return co_await executor_->run(
        [state = state_.get(), &sourceID, &effectChain] { return state->openStream(sourceID, effectChain); });
}

QCoro::Task<void> FrameProcessor::stopFrameStream(QString sourceID)
{
    co_await executor_->run([state = state_.get(), &sourceID] { state->closeStream(sourceID); });
}

QCoro::Task<std::expected<void, ProcessingError>> FrameProcessor::submitFrame(
    platform::SharedPixelBuffer pixelBuffer, QString sourceID, platform::MediaTime timestamp,
    platform::CancellationToken token)
{
    if (token.isCancelled())
        co_return std::unexpected(ProcessingError(ProcessingError::Code::cancelled));
    if (!pixelBuffer || pixelBuffer->format() != platform::PixelBufferFormat::bgra8)
        co_return std::unexpected(ProcessingError(ProcessingError::Code::textureCreationFailed));
    auto texture = platform::Texture::wrapPlane(std::move(pixelBuffer), 0, platform::PixelFormat::bgra8Unorm);
    if (!texture)
        co_return std::unexpected(ProcessingError(ProcessingError::Code::textureCreationFailed,
            std::string(platform::gfxErrorText(texture.error()))));
    co_return co_await submitTexture(std::move(*texture), std::move(sourceID), timestamp, token);
}

QCoro::Task<std::expected<void, ProcessingError>> FrameProcessor::submitTexture(
    platform::SharedTexture texture, QString sourceID, platform::MediaTime timestamp,
    platform::CancellationToken token)
{
    // Checked here as well because this can be called directly. The token guards only the
    // hand-over: once queued, a frame is no longer affected by it.
    if (token.isCancelled())
        co_return std::unexpected(ProcessingError(ProcessingError::Code::cancelled));
    // TextureWrapper reads the texture's width and height when constructed, so a null one must be
    // turned away before it reaches the executor.
    if (!texture)
        co_return std::unexpected(ProcessingError(ProcessingError::Code::textureCreationFailed));
    co_await executor_->run([state = state_.get(), &texture, &sourceID, &timestamp] {
        state->submit(std::move(texture), sourceID, timestamp);
    });
    co_return std::expected<void, ProcessingError> {};
}

QCoro::Task<void> FrameProcessor::updateEffectChain(QString sourceID, effects::SharedEffectChain chain)
{
    // A chain is stored even when the source has no open stream, but a later `createFrameStream`
    // erases it and uses only the chain it is given.
    co_await executor_->run([state = state_.get(), &sourceID, &chain] {
        if (chain)
            state->activeEffectChains[sourceID] = chain;
        else
            state->activeEffectChains.erase(sourceID);
    });
}

std::uint64_t FrameProcessor::overtakenFrameTotal()
{
    return overtakenFrames.load(std::memory_order_relaxed);
}

QCoro::Task<ProcessingStats> FrameProcessor::getStats()
{
    co_return co_await executor_->run([state = state_.get()] { return state->stats; });
}

QCoro::Task<void> FrameProcessor::resetStats()
{
    // The running loops keep their own counts, so a stream that ends after a reset still reports
    // its totals from its beginning; only the shared time window starts afresh.
    co_await executor_->run([state = state_.get()] {
        state->stats = {};
        state->processingTimes.clear();
    });
}

} // namespace tessaroy::audio
