/*
 * Runs one publish at a time as a chain of coroutines: a start closes what ran before, stores the
 * configuration, awaits the client's publish and then begins a repeating cycle that looks for
 * failures and stalls and refreshes the figures. A failure found by that cycle can lead into a
 * reconnection loop, which calls the same start again in another mode. Reported states pass
 * through updateStatus, which also opens or shuts the gate the submit calls check first. Starts
 * and reconnections may be overtaken while suspended, so they compare a weak pointer, a generation
 * number or a token before going on.
 */
#include "Streaming/StreamingEngine.h"

#include "Platform/Log/Console.h"
#include "Platform/Log/Logger.h"
#include "Platform/Runtime/Sleep.h"
#include "Streaming/IngestURL.h"
#include "Streaming/MediaMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaroy::streaming {

namespace {

// Built on the first call, which the language makes thread-safe for a local static.
const platform::Logger& engineLog()
{
    static const platform::Logger logger("com.tessaroy", "StreamingEngine");
    return logger;
}

// A negative delay counts as none; 1.5 s becomes 1'500'000'000 ns.
std::chrono::nanoseconds delayNanoseconds(double seconds)
{
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::max(seconds, 0.0) * 1e9));
}

} // namespace

// The meter reads hostClock_ while it is being built, which works because the class declares
// hostClock_ before meter_. The scheduler and the clocks are held by reference and must outlive
// the engine.
StreamingEngine::StreamingEngine(Dependencies dependencies)
    : client_(std::move(dependencies.client))
    , scheduler_(dependencies.scheduler)
    , hostClock_(dependencies.hostClock)
    , wallClock_(dependencies.wallClock)
    , meter_(hostClock_.nowNanoseconds())
{
}

// The client closes its stream and connection as it goes; the timer and the reconnection stop
// with their handles, and the coroutines still suspended find the engine gone.
StreamingEngine::~StreamingEngine()
{
    if (reconnection_)
        reconnection_->cancel();
}

QCoro::Task<StreamingEngine::Result> StreamingEngine::startStream(StreamConfiguration configuration)
{
    co_return co_await start(std::move(configuration), StartKind::fresh);
}

QCoro::Task<StreamingEngine::Result> StreamingEngine::start(StreamConfiguration configuration, StartKind kind)
{
    // Tested before the generation is raised, so a refused URL does not overtake a start still
    // under way either.
    if (const std::optional<QString> refusal = IngestURL::refusal(configuration.rtmpURL))
        co_return std::unexpected(StreamingEngineError::configurationInvalid(*refusal));
    const std::weak_ptr<bool> alive = alive_;
    // If this start takes number 5 and a stop then raises the count to 6, the start resumes, finds
    // 5 is not 6 and returns cancelled. The weak pointer is tested first each time, because
    // reading startGeneration_ needs a living engine.
    const std::uint64_t generation = ++startGeneration_;
    co_await closeStream(kind);
    if (alive.expired() || generation != startGeneration_)
        co_return std::unexpected(StreamingEngineError::cancelled());
    // Stored only once this start is known to be the newest, so an overtaken one cannot replace
    // the newer start's configuration.
    setConfiguration(std::move(configuration));
    if (kind == StartKind::fresh) {
        // Each stream counts from zero; a reconnection goes on counting its stream.
        {
            // The lock ends with this block because resetStatistics takes the same mutex, which is
            // not recursive.
            std::lock_guard lock(figuresMutex_);
            status_ = StreamingStatus::disconnected();
        }
        resetStatistics();
        startTime_ = hostClock_.nowNanoseconds();
        // The client's count runs on across streams, so its value here is the zero point: 12 now
        // and 15 later show as 3 dropped.
        droppedFramesBeforeStart_ = client_->droppedVideoFrames();
    }
    // An attempt of a reconnection goes on saying reconnecting until it has published.
    const bool reports = kind == StartKind::fresh;
    if (reports)
        updateStatus(StreamingStatus::State::Case::connecting);
    std::expected<void, QString> published = co_await client_->publish(configuration_);
    if (alive.expired() || generation != startGeneration_)
        co_return std::unexpected(StreamingEngineError::cancelled());
    if (!published) {
        if (reports)
            updateStatus(StreamingStatus::State::error(published.error()));
        co_return std::unexpected(StreamingEngineError::connectionFailed(published.error()));
    }
    {
        std::lock_guard lock(figuresMutex_);
        // The grid is renewed before updateStatus opens the gate, so the first picture let in is
        // already measured against it.
        frameGrid_ = StreamFrameGrid(configuration_.videoSettings.frameRate);
    }
    updateStatus(StreamingStatus::State::Case::publishing);
    startStreamingPipeline();
    co_return Result {};
}

QCoro::Task<void> StreamingEngine::configureMixer(MediaMixer& mixer, const StreamConfiguration& configuration)
{
    // The fraction is dropped: 29.97 asks for 29.
    co_await mixer.setFrameRate(int(configuration.videoSettings.frameRate));
    co_await mixer.setSessionPreset(CapturePreset::high);
}

QCoro::Task<void> StreamingEngine::stopStream()
{
    // Raised before the first wait, so a start suspended in the client finds its number stale
    // whenever it resumes.
    ++startGeneration_;
    co_await closeStream(StartKind::fresh);
}

QCoro::Task<void> StreamingEngine::closeStream(StartKind kind)
{
    const std::weak_ptr<bool> alive = alive_;
    // The cycle ends before the client closes, so it cannot take the closing connection for a
    // failure and begin a reconnection.
    pipeline_.cancel();
    // The restart of a reconnection attempt leaves the attempt running.
    if (kind == StartKind::fresh && reconnection_) {
        reconnection_->cancel();
        reconnection_.reset();
    }
    // A failed close is only logged; a fresh close still goes on to disconnected. A reconnection's
    // close leaves status, figures and start time alone, since its stream is counted as the same
    // one.
    const std::expected<void, QString> closed = co_await client_->close();
    if (!closed)
        platform::console(QStringLiteral("StreamingEngine: Error closing stream: ") + closed.error());
    if (alive.expired() || kind == StartKind::reconnection)
        co_return;
    updateStatus(StreamingStatus::State::Case::disconnected);
    resetStatistics();
    startTime_.reset();
}

// Takes figuresMutex_ itself, so it must be called without it. The statistics stay outside the
// lock because the media threads do not touch them.
void StreamingEngine::resetStatistics()
{
    statistics_ = StreamStatistics {};
    std::lock_guard lock(figuresMutex_);
    meter_.reset(status_, hostClock_.nowNanoseconds());
}

StreamingStatus StreamingEngine::getStatus() const
{
    std::lock_guard lock(figuresMutex_);
    return status_;
}

void StreamingEngine::setConfiguration(StreamConfiguration configuration)
{
    std::lock_guard lock(figuresMutex_);
    configuration_ = std::move(configuration);
}

StreamingEngine::Result StreamingEngine::submitTexture(
    platform::SharedTexture texture, std::int64_t hostTimeNanoseconds, platform::MediaTime duration)
{
    if (!acceptsMedia_)
        return std::unexpected(StreamingEngineError::notPublishing());
    if (!texture)
        return std::unexpected(
            StreamingEngineError::pixelBufferCreationFailed(QStringLiteral("No program picture")));
    // The grid gets the picture's own time but the meter gets the present time, so the rates
    // follow when media is handed over, not how it is stamped.
    const std::int64_t now = hostClock_.nowNanoseconds();
    std::optional<std::int64_t> stamp;
    {
        std::lock_guard lock(figuresMutex_);
        stamp = frameGrid_.take(hostTimeNanoseconds);
        if (stamp)
            meter_.countVideoFrame(status_, estimatedVideoPayloadBytesLocked(duration), now);
    }
    // The client is called after the lock is released, so the status readers and the other media
    // thread do not wait for it.
    if (stamp)
        client_->appendVideo(std::move(texture), *stamp);
    return {};
}

StreamingEngine::Result StreamingEngine::submitAudioBuffer(const StreamAudioBuffer& buffer)
{
    if (!acceptsMedia_)
        return std::unexpected(StreamingEngineError::notPublishing());
    // Sound has no grid: each accepted buffer goes out and counts with its real size, while
    // pictures count with an estimate from the bit rate.
    client_->appendAudio(buffer.sampleBuffer);
    std::lock_guard lock(figuresMutex_);
    meter_.countAudioBuffer(status_, buffer.sampleBuffer.data().size());
    return {};
}

StreamingEngine::Result StreamingEngine::submitVideoFrame(const StreamFrame& frame)
{
    if (!acceptsMedia_)
        return std::unexpected(StreamingEngineError::notPublishing());
    if (!frame.pixelBuffer || frame.pixelBuffer->format() != platform::PixelBufferFormat::bgra8)
        return std::unexpected(StreamingEngineError::sampleBufferCreationFailed(
            QStringLiteral("Video format description creation failed")));
    // The scale makes the value nanoseconds: 45'000 at 90'000 per second becomes 500'000'000. The
    // value is used only after isNumeric has confirmed that it is a time.
    const platform::MediaTime at = frame.timestamp.convertScale(1'000'000'000);
    auto picture = platform::Texture::wrapPlane(frame.pixelBuffer, 0, platform::PixelFormat::bgra8Unorm);
    if (!at.isNumeric() || !picture)
        return std::unexpected(StreamingEngineError::sampleBufferCreationFailed(
            QStringLiteral("Video sample buffer creation failed")));
    return submitTexture(std::move(*picture), at.value, frame.duration);
}

std::int64_t StreamingEngine::estimatedVideoPayloadBytes(platform::MediaTime duration) const
{
    std::lock_guard lock(figuresMutex_);
    return estimatedVideoPayloadBytesLocked(duration);
}

// The caller must hold figuresMutex_. At 8'000'000 bits per second a frame of 0.5 s gives 500'000
// bytes. A configured rate below 1 counts as 1, which keeps the fallback from dividing by zero.
std::int64_t StreamingEngine::estimatedVideoPayloadBytesLocked(platform::MediaTime duration) const
{
    const double seconds = duration.seconds();
    const double frameTime = std::isfinite(seconds) && seconds > 0.0
        ? seconds
        : 1.0 / std::max(configuration_.videoSettings.frameRate, 1.0);
    const double bytes = static_cast<double>(configuration_.videoSettings.bitrate) * frameTime / 8.0;
    // The negated test also catches NaN. The limit rounds up to 2^63 as a double, so a value below
    // it fits the cast.
    if (!(bytes < static_cast<double>(std::numeric_limits<std::int64_t>::max())))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(bytes);
}

QCoro::Task<StreamingEngine::Result> StreamingEngine::updateConfiguration(StreamConfiguration configuration)
{
    // The gate is also shut while reconnecting; the stored configuration is then used by the next
    // attempt, which reads configuration_ afresh.
    if (!acceptsMedia_) {
        setConfiguration(std::move(configuration));
        co_return Result {};
    }
    co_return co_await startStream(std::move(configuration));
}

void StreamingEngine::setReconnectionEnabled(bool enabled)
{
    std::lock_guard lock(figuresMutex_);
    configuration_.reconnectionSettings.enabled = enabled;
}

void StreamingEngine::updateStatus(StreamingStatus::State state)
{
    const std::optional<QDateTime> now = wallClock_.now();
    // Stalled keeps the gate open, because the connection may still move again.
    acceptsMedia_ = state.kind() == StreamingStatus::State::Case::publishing
        || state.kind() == StreamingStatus::State::Case::stalled;
    StreamingStatus reported;
    {
        std::lock_guard lock(figuresMutex_);
        if (!status_.connectionTime && state.kind() == StreamingStatus::State::Case::connected)
            status_.connectionTime = now;
        // Set only while empty, so the time of the first publishing survives stalls and
        // reconnections.
        if (!status_.publishingTime && state.kind() == StreamingStatus::State::Case::publishing)
            status_.publishingTime = now;
        status_.state = std::move(state);
        // Worked out after the state is stored, so the meter judges the new state.
        status_.connectionQuality = meter_.connectionQuality(status_, configuration_.videoSettings);
        reported = status_;
    }
    // Emitted from a copy with the lock released, because a subscriber that calls getStatus would
    // otherwise lock the same mutex twice.
    statusUpdates.emit(reported);
}

void StreamingEngine::startStreamingPipeline()
{
    // A fresh starting point for the stall watch; otherwise the time spent connecting would count
    // as time without progress.
    lastProgress_ = client_->writeProgress();
    lastProgressAt_ = hostClock_.nowNanoseconds();
    pipeline_ = scheduler_.scheduleRepeating(pipelinePeriod, [this] { runPipelineCycle(); });
}

void StreamingEngine::runPipelineCycle()
{
    // The health check: the sender's failed write is how a dropped connection shows.
    if (std::optional<QString> failure = client_->connectionFailure()) {
        // Cancelled first, so the same failure is not handled again on the next cycle.
        pipeline_.cancel();
        platform::console(QStringLiteral("StreamingEngine: Pipeline error: ") + *failure);
        handleStreamingError(*failure);
        return;
    }
    // Runs outside the lock because it reads and may set the status, and both take the mutex.
    watchWriteProgress();
    {
        std::lock_guard lock(figuresMutex_);
        meter_.updatePeriodic(status_, statistics_, startTime_, hostClock_.nowNanoseconds());
    }
    statistics_.droppedFrames = client_->droppedVideoFrames() - droppedFramesBeforeStart_;
}

void StreamingEngine::watchWriteProgress()
{
    using Case = StreamingStatus::State::Case;
    const RtmpPublishClient::WriteProgress progress = client_->writeProgress();
    const std::int64_t now = hostClock_.nowNanoseconds();
    // Lets each change be reported once instead of on every cycle. With a write waiting and 500
    // packets since second 10, stalled is reported at second 13; packet 501 brings publishing
    // back.
    const bool stalledNow = getStatus().state.kind() == Case::stalled;
    // Nothing to write is no stall: a program without pictures sends nothing.
    if (progress.packetsWritten != lastProgress_.packetsWritten || !progress.writing) {
        lastProgress_ = progress;
        lastProgressAt_ = now;
        if (stalledNow)
            updateStatus(Case::publishing);
        return;
    }
    if (!stalledNow && now - lastProgressAt_ >= std::chrono::nanoseconds(stallLimit).count()) {
        engineLog().notice("The connection has taken nothing for {} s", stallLimit.count());
        updateStatus(Case::stalled);
    }
}

void StreamingEngine::handleStreamingError(const QString& description)
{
    engineLog().error("Stream failed: {}", platform::logPublic(description.toStdString()));
    // Error is reported even when a reconnection follows, and it shuts the gate before the first
    // delay begins.
    updateStatus(StreamingStatus::State::error(description));
    if (configuration_.reconnectionSettings.enabled)
        startReconnection();
}

void StreamingEngine::startReconnection()
{
    // At most one loop may go on, so an earlier one loses its token before the new source takes
    // its place.
    if (reconnection_)
        reconnection_->cancel();
    reconnection_.emplace();
    // Not awaited: a QCoro task starts at once and runs on by itself. The settings are passed by
    // value, so later changes do not reach a loop already running.
    reconnect(configuration_.reconnectionSettings, reconnection_->token());
}

QCoro::Task<void> StreamingEngine::reconnect(
    StreamConfiguration::ReconnectionSettings settings, platform::CancellationToken token)
{
    const std::weak_ptr<bool> alive = alive_;
    int attempt = 0;
    double delay = settings.initialDelay;
    while (attempt < settings.maxAttempts && !token.isCancelled()) {
        ++attempt;
        updateStatus(StreamingStatus::State::Case::reconnecting);
        // The delay comes before the attempt, the first one included. With an initial delay of 1
        // s, a multiplier of 2 and a maximum of 5 s, the waits are 1, 2, 4 and 5 s.
        const bool waited = co_await platform::sleepFor(scheduler_, delayNanoseconds(delay), token);
        if (alive.expired() || !waited || token.isCancelled())
            co_return; // an outside stop ended it: its disconnected stands
        // Counts attempts, not successes, and start keeps the figure because it resets statistics
        // only for a fresh stream.
        ++statistics_.reconnectionCount;
        Result restarted = co_await start(configuration_, StartKind::reconnection);
        if (alive.expired() || token.isCancelled())
            co_return;
        if (restarted)
            co_return;
        platform::console(QStringLiteral("StreamingEngine: Reconnection attempt %1 failed: %2")
                              .arg(attempt)
                              .arg(restarted.error().errorDescription()));
        engineLog().notice("Reconnection attempt {} failed", attempt);
        delay = std::min(delay * settings.backoffMultiplier, settings.maxDelay);
    }
    // The loop also ends on a cancelled token, and then the error below must not replace what the
    // stop reported.
    if (token.isCancelled())
        co_return;
    updateStatus(
        StreamingStatus::State::error(QStringLiteral("Reconnection failed after %1 attempts").arg(attempt)));
}

} // namespace tessaroy::streaming
