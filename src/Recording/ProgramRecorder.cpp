#include "Recording/ProgramRecorder.h"

#include "Recording/FragmentedMovieRewriter.h"
#include "Recording/FragmentedMovieTrim.h"
#include "Recording/MovieWriter.h"

#include "Platform/Log/Console.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tessaroy::recording {

namespace {

// Sound that comes before the first picture waits for it, but only this much of it: the rest would
// be cut off anyway.
constexpr std::size_t soundKeptBeforeFirstPicture = 50;
// How much sound may wait behind the pictures before pictures are shed for it.
constexpr std::size_t soundSheddingDepth = ProgramRecorder::audioQueueCount * 3 / 4;

std::int64_t nanosecondsOf(const platform::MediaTime& time)
{
    return time.convertScale(1'000'000'000).value;
}

std::atomic<std::uint64_t> droppedInProcess = 0;

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

struct ProgramRecorder::Recording {
    QString path;
    RecordingContainer container;
    std::shared_ptr<platform::Channel<Outcome>> outcome = std::make_shared<platform::Channel<Outcome>>();
    std::atomic<double> rewriteProgress = 0.0;
};

ProgramRecorder::ProgramRecorder()
    : terminationFlush_(platform::TerminationFlushes::add(
          [this](platform::TerminationFlushes::Deadline deadline) { flushForTermination(deadline); }))
{
}

ProgramRecorder::~ProgramRecorder()
{
    terminationFlush_.reset();
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

void ProgramRecorder::log(const QString& message)
{
    platform::console(QStringLiteral("🎬 ProgramRecorder: ") + message);
}

void ProgramRecorder::setFailureHandler(FailureHandler handler)
{
    std::lock_guard lock(mutex_);
    failureHandler_ = std::move(handler);
}

void ProgramRecorder::setSourceMode(RecordingSourceMode mode)
{
    {
        std::lock_guard lock(mutex_);
        sourceMode_ = mode;
    }
    log(QStringLiteral("Source mode set to ")
        + (mode == RecordingSourceMode::live ? QStringLiteral("LIVE") : QStringLiteral("FILE PLAYBACK")));
}

void ProgramRecorder::updateVideoConfig(
    std::optional<double> expectedFPS, std::optional<bool> allowFrameReordering)
{
    std::lock_guard lock(mutex_);
    if (expectedFPS)
        requestedVideo_.fps = *expectedFPS;
    if (allowFrameReordering)
        requestedVideo_.allowFrameReordering = *allowFrameReordering;
    log(QStringLiteral("Updated video config - fps: %1, reorder: %2")
            .arg(requestedVideo_.fps)
            .arg(flag(requestedVideo_.allowFrameReordering)));
}

std::expected<void, RecordingError> ProgramRecorder::start(
    const QString& path, RecordingContainer container, VideoConfig requestedVideo, AudioConfig requestedAudio)
{
    std::unique_lock lock(mutex_);
    if (phase_ == Phase::armed || phase_ == Phase::writing)
        return {};
    if (phase_ == Phase::finalizing)
        return std::unexpected(RecordingError::stillFinishing);
    // The last recording's thread has sent its outcome and is ending.
    if (writer_.joinable())
        writer_.join();
    lock.unlock();
    if (path.isEmpty())
        return std::unexpected(RecordingError::missingURL);
    const QFileInfo file(path);
    log(QStringLiteral("Preparing output URL: ") + path);
    if (!QDir().mkpath(file.absolutePath()))
        return std::unexpected(RecordingError::cannotCreateFolder);
    if (file.exists() && !QFile::remove(path)) {
        log(QStringLiteral("Could not remove pre-existing file: ") + path);
        return std::unexpected(RecordingError::cannotReplaceFile);
    }
    log(QStringLiteral("STARTING RECORDING SESSION"));
    log(QStringLiteral("Output path: ") + path);
    log(QStringLiteral("Container: ") + QString::fromLatin1(fileExtension(container).data()));
    log(QStringLiteral("Requested Video cfg: %1x%2 @%3fps reorder=%4")
            .arg(requestedVideo.width)
            .arg(requestedVideo.height)
            .arg(requestedVideo.fps)
            .arg(flag(requestedVideo.allowFrameReordering)));
    log(QStringLiteral("Requested Audio cfg: %1Hz %2ch")
            .arg(requestedAudio.sampleRate)
            .arg(requestedAudio.channels));

    lock.lock();
    videoQueue_.clear();
    audioQueue_.clear();
    videoQueue_.resetDropped();
    audioQueue_.resetDropped();
    statistics_ = {};
    newestTickedNanoseconds_ = 0;
    newestTickStep_ = 0;
    stopRequested_ = false;
    sessionStarted_ = false;
    initialPending_ = 0;
    lastFinishSucceeded_.reset();
    outputPath_ = path;
    container_ = container;
    requestedVideo_ = requestedVideo;
    requestedAudio_ = requestedAudio;
    recording_ = std::make_shared<Recording>();
    recording_->path = path;
    recording_->container = container;
    phase_ = Phase::armed;
    writer_ = std::thread([this, recording = recording_] { runWriter(recording); });
    log(QStringLiteral("Recording session initialized, waiting for first VIDEO frame for timebase…"));
    return {};
}

void ProgramRecorder::appendVideoPixelBuffer(
    platform::SharedTexture picture, std::int64_t hostTimeNanoseconds, Tick tick)
{
    if (!picture)
        return;
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::armed && phase_ != Phase::writing)
            return;
        ++statistics_.totalVideoFramesReceived;
        if (tick.durationNanoseconds > 0) {
            newestTickedNanoseconds_ = hostTimeNanoseconds;
            newestTickStep_ = tick.durationNanoseconds;
        }
        const std::size_t bytes = picture->allocatedSize();
        // A refused tick shows as a gap at the next picture written; a picture without one is lost here.
        if (!videoQueue_.push({std::move(picture), hostTimeNanoseconds, tick}, bytes)
            && tick.durationNanoseconds <= 0)
            countDropped(1);
    }
    wake_.notify_all();
}

void ProgramRecorder::appendAudioSampleBuffer(audio::AudioSampleBuffer buffer)
{
    if (!buffer.hasData() || !buffer.presentationTime().isNumeric())
        return;
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::armed && phase_ != Phase::writing)
            return;
        ++statistics_.totalAudioFramesReceived;
        if (!sessionStarted_ && audioQueue_.size() >= soundKeptBeforeFirstPicture)
            audioQueue_.pop();
        const std::size_t bytes = std::size_t(buffer.data().size());
        if (!audioQueue_.push(std::move(buffer), bytes))
            ++droppedInProcess;
    }
    wake_.notify_all();
}

void ProgramRecorder::flushForTermination(platform::TerminationFlushes::Deadline deadline)
{
    std::unique_lock lock(mutex_);
    if (phase_ != Phase::writing)
        return;
    const std::uint64_t asked = ++flushesRequested_;
    wake_.notify_all();
    flushed_.wait_until(lock, deadline, [&] { return flushesDone_ >= asked || phase_ != Phase::writing; });
}

void ProgramRecorder::runWriter(std::shared_ptr<Recording> recording)
{
    // Before the movie writer opens its encoder, whose threads inherit it: pictures that the program
    // made against the clock must not be shed by a writer that loses its cores to default-priority work.
    platform::raiseRealTimeThreadPriority();
    std::unique_ptr<MovieWriter> writer;
    std::int64_t origin = 0;
    std::int64_t lastPicture = -1;
    std::optional<RecordingError> failure;
    double latencyTotal = 0.0;
    for (;;) {
        std::optional<Video> video;
        std::optional<audio::AudioSampleBuffer> sound;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] {
                return stopRequested_ || !videoQueue_.empty() || (writer && !audioQueue_.empty())
                    || flushesRequested_ > flushesDone_;
            });
            // The process is being ended: what is written so far goes to the disk before anything else.
            if (flushesRequested_ > flushesDone_) {
                const std::uint64_t asked = flushesRequested_;
                lock.unlock();
                if (writer) {
                    if (const auto flushed = writer->flushFragment(); !flushed)
                        log(QStringLiteral("Could not write out the open fragment: ")
                            + QString::fromLatin1(recordingErrorText(flushed.error()).data()));
                }
                lock.lock();
                flushesDone_ = asked;
                flushed_.notify_all();
                continue;
            }
            const bool soundReady = writer && !audioQueue_.empty();
            if (videoQueue_.empty() && !soundReady)
                break;
            const auto pictureComesFirst = [&] {
                return !videoQueue_.empty()
                    && (!soundReady
                        || videoQueue_.front()->hostTimeNanoseconds
                            <= nanosecondsOf(audioQueue_.front()->presentationTime()));
            };
            // Behind real time, the sound waiting behind the pictures would overflow its queue: the
            // oldest pictures go instead, whole and counted. A stop writes out all that is queued.
            while (writer && !stopRequested_ && audioQueue_.size() >= soundSheddingDepth
                && pictureComesFirst()) {
                if (videoQueue_.pop()->tick.durationNanoseconds <= 0)
                    countDropped(1);
            }
            const bool pictureFirst = pictureComesFirst();
            if (pictureFirst)
                video = videoQueue_.pop();
            else
                sound = audioQueue_.pop();
        }
        if (video) {
            if (!writer) {
                log(QStringLiteral("Creating movie writer at ") + recording->path);
                MovieWriter::Settings settings {recording->path, recording->container,
                    video->picture->width(), video->picture->height(), {}, {}};
                {
                    std::lock_guard lock(mutex_);
                    settings.video = requestedVideo_;
                    settings.audio = requestedAudio_;
                }
                // The program clock's rate is the file's.
                if (video->tick.durationNanoseconds > 0)
                    settings.video.fps = 1e9 / double(video->tick.durationNanoseconds);
                auto made = MovieWriter::create(settings);
                if (!made) {
                    failure = made.error();
                    break;
                }
                writer = std::move(*made);
                origin = video->hostTimeNanoseconds;
                std::lock_guard lock(mutex_);
                sessionStarted_ = true;
                if (phase_ == Phase::armed)
                    phase_ = Phase::writing;
                log(QStringLiteral("startSession at VIDEO PTS = %1s").arg(double(origin) / 1e9));
            }
            const std::int64_t at = video->hostTimeNanoseconds - origin;
            const std::int64_t step = video->tick.durationNanoseconds;
            const std::int64_t previous = lastPicture;
            const auto filled = fillSkippedTicks(*writer, lastPicture, at, step);
            if (!filled) {
                failure = filled.error();
                break;
            }
            if (*filled > 0) {
                std::lock_guard lock(mutex_);
                statistics_.repeatedVideoFrames += *filled;
                statistics_.totalVideoFramesWritten += *filled;
            }
            const auto began = std::chrono::steady_clock::now();
            auto written = at > lastPicture ? writer->writePicture(*video->picture, at)
                                            : std::expected<bool, RecordingError>(false);
            if (!written) {
                failure = written.error();
                break;
            }
            // A picture no later than the one before (in the file's time) is left out, not a failure:
            // its time already has a picture in the file.
            if (!*written)
                continue;
            lastPicture = at;
            const double latency
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            std::lock_guard lock(mutex_);
            // The ticks between the picture before and this one that neither it nor a repeat stands for.
            if (previous >= 0 && step > 0) {
                const std::uint64_t ticks = ticksAfter(previous, at, step);
                countDropped(ticks - std::min(ticks, 1 + *filled));
            }
            ++statistics_.totalVideoFramesWritten;
            if (video->tick.isRepeat)
                ++statistics_.repeatedVideoFrames;
            latencyTotal += latency;
            statistics_.averageWriteLatencyMs = latencyTotal / double(statistics_.totalVideoFramesWritten);
            if (at > 0)
                statistics_.estimatedBitrateBps = double(writer->bytesWritten()) * 8.0 / (double(at) / 1e9);
        } else {
            const audio::AudioStreamDescription layout = sound->effectiveDescription();
            const std::vector<float> samples = sound->interleavedFloats();
            if (auto written = writer->writeSound(samples, layout.sampleRate, layout.channelCount,
                    nanosecondsOf(sound->presentationTime()) - origin);
                !written) {
                failure = written.error();
                break;
            }
            std::lock_guard lock(mutex_);
            ++statistics_.totalAudioFramesWritten;
        }
    }

    if (writer && !failure) {
        std::lock_guard lock(mutex_);
        // Ticks offered after the last picture written never reached the file.
        if (newestTickStep_ > 0)
            countDropped(ticksAfter(lastPicture, newestTickedNanoseconds_ - origin, newestTickStep_));
    }
    Outcome outcome;
    if (failure) {
        log(QStringLiteral("ERROR while recording: ")
            + QString::fromLatin1(recordingErrorText(*failure).data()));
        FailureHandler handler;
        {
            std::lock_guard lock(mutex_);
            // Nothing more is taken; what is written stays as the fragments on disk.
            phase_ = Phase::finalizing;
            videoQueue_.clear();
            audioQueue_.clear();
            if (!stopRequested_)
                handler = failureHandler_;
        }
        writer.reset();
        // A write that failed may have torn a fragment's index, which readers refuse the whole file for.
        if (const auto trimmed = FragmentedMovieTrim::trimTornIndex(recording->path); !trimmed)
            log(QStringLiteral("Could not cut the torn end of the file: ") + trimmed.error());
        if (handler)
            handler(*failure);
        outcome = std::unexpected(*failure);
    } else if (!writer) {
        log(QStringLiteral("No writer created, no file to finalize"));
        outcome = std::unexpected(RecordingError::noFramesReceived);
    } else if (auto finished = writer->finish(); !finished) {
        outcome = std::unexpected(finished.error());
    } else if (!QFileInfo::exists(recording->path)) {
        // Its folder went away while the file was open: the data went with it.
        outcome = std::unexpected(RecordingError::fileMissing);
    } else {
        writer.reset();
        const auto rewritten = FragmentedMovieRewriter::rewrite(
            recording->path, recording->container, recording->rewriteProgress);
        if (!rewritten)
            log(QStringLiteral("Rewrite failed; the file stays in its fragmented form"));
        outcome = Finished {recording->path, bool(rewritten)};
    }
    {
        std::lock_guard lock(mutex_);
        lastFinishSucceeded_ = outcome.has_value();
    }
    recording->outcome->send(std::move(outcome));
}

std::expected<std::uint64_t, RecordingError> ProgramRecorder::fillSkippedTicks(
    MovieWriter& writer, std::int64_t& lastPicture, std::int64_t until, std::int64_t step)
{
    if (lastPicture < 0 || step <= 0 || until - lastPicture < step * 3 / 2
        || until - lastPicture > step * maxFilledTicks)
        return 0;
    std::uint64_t filled = 0;
    for (std::int64_t at = lastPicture + step; at <= until - step / 2; at += step) {
        auto written = writer.repeatPicture(at);
        if (!written)
            return std::unexpected(written.error());
        if (*written) {
            lastPicture = at;
            ++filled;
        }
    }
    return filled;
}

std::uint64_t ProgramRecorder::ticksAfter(std::int64_t from, std::int64_t to, std::int64_t step)
{
    if (to <= from || step <= 0)
        return 0;
    return std::uint64_t(std::llround(double(to - from) / double(step)));
}

void ProgramRecorder::countDropped(std::uint64_t pictures)
{
    statistics_.droppedVideoFrames += pictures;
    droppedInProcess += pictures;
}

QCoro::Task<ProgramRecorder::Outcome> ProgramRecorder::stopAndFinalize()
{
    std::shared_ptr<Recording> recording;
    {
        std::lock_guard lock(mutex_);
        log(QStringLiteral("STOPPING RECORDING SESSION"));
        log(QStringLiteral("Frame counts - Video: %1, Audio: %2")
                .arg(statistics_.totalVideoFramesWritten)
                .arg(statistics_.totalAudioFramesWritten));
        if (phase_ == Phase::idle)
            co_return std::unexpected(RecordingError::notRecording);
        if (stopRequested_)
            co_return std::unexpected(RecordingError::stillFinishing);
        stopRequested_ = true;
        phase_ = Phase::finalizing;
        initialPending_ = std::int64_t(videoQueue_.size() + audioQueue_.size());
        recording = recording_;
        log(QStringLiteral("Initial pending for finalize - video:%1 audio:%2")
                .arg(videoQueue_.size())
                .arg(audioQueue_.size()));
    }
    wake_.notify_all();
    const std::shared_ptr<platform::Channel<Outcome>> channel = recording->outcome;
    const std::weak_ptr<bool> alive = alive_;
    std::optional<Outcome> outcome = co_await channel->receive();
    if (alive.expired())
        co_return outcome.value_or(std::unexpected(RecordingError::finalizeFailed));
    std::lock_guard lock(mutex_);
    // The writer sent its outcome as its last act.
    if (writer_.joinable())
        writer_.join();
    phase_ = Phase::idle;
    co_return outcome.value_or(std::unexpected(RecordingError::finalizeFailed));
}

FinalizeSnapshot ProgramRecorder::progressSnapshot() const
{
    std::lock_guard lock(mutex_);
    FinalizeSnapshot snapshot;
    snapshot.remainingVideo = std::int64_t(videoQueue_.size());
    snapshot.remainingAudio = std::int64_t(audioQueue_.size());
    snapshot.totalWrittenVideo = std::int64_t(statistics_.totalVideoFramesWritten);
    snapshot.totalWrittenAudio = std::int64_t(statistics_.totalAudioFramesWritten);
    snapshot.isFinalizing = phase_ == Phase::finalizing && stopRequested_;
    if (snapshot.isFinalizing) {
        // Emptying the queues is the short first part; the rewrite is most of the wait.
        const double pending = double(std::max<std::int64_t>(1, initialPending_));
        const double drained = std::clamp(
            (pending - double(snapshot.remainingVideo + snapshot.remainingAudio)) / pending, 0.0, 1.0);
        const double rewritten = recording_ ? recording_->rewriteProgress.load() : 0.0;
        snapshot.fraction = std::min(0.99, 0.2 * drained + 0.8 * rewritten);
    } else {
        snapshot.fraction = lastFinishSucceeded_.value_or(false) ? 1.0 : 0.0;
    }
    return snapshot;
}

std::uint64_t ProgramRecorder::droppedMediaTotal()
{
    return droppedInProcess;
}

ProgramRecorder::Statistics ProgramRecorder::statistics() const
{
    std::lock_guard lock(mutex_);
    Statistics statistics = statistics_;
    statistics.droppedAudioFrames += audioQueue_.dropped();
    return statistics;
}

bool ProgramRecorder::isRecording() const
{
    std::lock_guard lock(mutex_);
    return phase_ == Phase::armed || phase_ == Phase::writing;
}

std::optional<QString> ProgramRecorder::outputPath() const
{
    std::lock_guard lock(mutex_);
    return outputPath_;
}

} // namespace tessaroy::recording
