/*
 * Records the program on a thread of its own: callers put pictures and sound into two bounded
 * queues, and that thread merges them by time into a MovieWriter. start() arms the recorder, the
 * first picture creates the file and sets its time zero, and stopAndFinalize() closes the intake
 * and waits for the outcome sent over a channel. The phase goes from idle to armed, writing,
 * finalizing and back to idle, guarded by one mutex together with the queues and statistics.
 * Encoding happens with that mutex released, so callers that append do not wait for it.
 */
#include "Recording/ProgramRecorder.h"

#include "Recording/ConsoleValueText.h"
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

// Brings sound times to the unit of the pictures' host times, so the two can be compared and share
// one origin.
std::int64_t nanosecondsOf(const platform::MediaTime& time)
{
    return time.convertScale(1'000'000'000).value;
}

// Counts lost pictures and refused sound blocks over all recorders; start() does not reset it,
// unlike `statistics_`. It is atomic because droppedMediaTotal() reads it without a lock.
std::atomic<std::uint64_t> droppedInProcess = 0;

QString secondsText(std::int64_t nanoseconds)
{
    return decimalText(double(nanoseconds) / 1e9);
}

// The writer's state as the platform numbers it: 1 writing, 2 completed, 3 failed.
constexpr int writerWriting = 1;
constexpr int writerCompleted = 2;
constexpr int writerFailed = 3;

} // namespace

// What one recording's thread and the recorder share. Both hold it by shared_ptr, so the outcome
// can still be delivered after the recorder is gone. Path and container are set before the thread
// starts and stay as they are; the progress is atomic because it is read while the rewrite runs.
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
    // The registration goes first, since its callback uses this object.
    terminationFlush_.reset();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the writer cannot miss it between testing its condition and
        // going to sleep. The writer still writes out the queues and finishes the file, and the
        // join below waits for that.
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

// Only logs; the writer itself is released by runWriter().
void ProgramRecorder::logTeardown(const QString& reason)
{
    platform::console(QStringLiteral("🎬 ProgramRecorder: Full teardown (") + reason + u')');
    platform::console(QStringLiteral("🎬 ProgramRecorder: Tearing down writer only (") + reason + u')');
}

void ProgramRecorder::logFatal(const QString& context, RecordingError error, bool hasWriter)
{
    platform::console(
        QStringLiteral("🎬 ProgramRecorder: ERROR in ") + context + QStringLiteral(": ") + errorText(error));
    // Without a writer there is no status to report, as when creating the file failed.
    if (hasWriter)
        platform::console(QStringLiteral("🎬 ProgramRecorder: Writer status=%1 error=").arg(writerFailed)
            + errorText(error));
    else
        platform::console("🎬 ProgramRecorder: Writer is nil at time of error");
}

void ProgramRecorder::setFailureHandler(FailureHandler handler)
{
    std::lock_guard lock(mutex_);
    // The writer thread copies the handler at the moment of failure, so one set during a recording
    // still takes effect.
    failureHandler_ = std::move(handler);
}

void ProgramRecorder::setSourceMode(RecordingSourceMode mode)
{
    {
        std::lock_guard lock(mutex_);
        // Read once, when the first picture creates the writer; a later change does not reach that
        // recording.
        sourceMode_ = mode;
    }
    platform::console(QStringLiteral("🎬 ProgramRecorder: Source mode set to ")
        + (mode == RecordingSourceMode::live ? QStringLiteral("LIVE") : QStringLiteral("FILE PLAYBACK")));
}

void ProgramRecorder::updateVideoConfig(
    std::optional<double> expectedFPS, std::optional<bool> allowFrameReordering)
{
    // start() replaces these values and the first picture's writer copies them, so a change counts
    // between those two moments. A picture that carries a tick duration sets the frame rate
    // itself, whatever is given here.
    std::lock_guard lock(mutex_);
    if (expectedFPS)
        requestedVideo_.fps = *expectedFPS;
    if (allowFrameReordering)
        requestedVideo_.allowFrameReordering = *allowFrameReordering;
    platform::console(QStringLiteral("🎬 ProgramRecorder: Updated video config - fps: ")
        + decimalText(requestedVideo_.fps) + QStringLiteral(", reorder: ")
        + flagText(requestedVideo_.allowFrameReordering));
}

std::expected<void, RecordingError> ProgramRecorder::start(
    const QString& path, RecordingContainer container, VideoConfig requestedVideo, AudioConfig requestedAudio)
{
    std::unique_lock lock(mutex_);
    // Starting again while recording counts as success: the running recording goes on, and the new
    // path and settings are ignored.
    if (phase_ == Phase::armed || phase_ == Phase::writing)
        return {};
    // A recording that failed also stays in this phase until stopAndFinalize() has collected its
    // outcome.
    if (phase_ == Phase::finalizing)
        return std::unexpected(RecordingError::stillFinishing);
    // The last recording's thread has sent its outcome and is ending.
    if (writer_.joinable())
        writer_.join();
    // The folder and file work below may be slow, so it runs without the mutex.
    lock.unlock();
    logTeardown(QStringLiteral("begin start()"));
    if (path.isEmpty())
        return std::unexpected(RecordingError::missingURL);
    const QFileInfo file(path);
    platform::console(QStringLiteral("🎬 ProgramRecorder: Preparing output URL: ") + path);
    if (!QDir().mkpath(file.absolutePath()))
        return std::unexpected(RecordingError::cannotCreateFolder);
    // An existing file is removed here, so a target that cannot be replaced is reported by start()
    // and not at the first picture.
    if (file.exists()) {
        QFile existing(path);
        if (!existing.remove()) {
            platform::console(QStringLiteral("🎬 ProgramRecorder: Could not remove pre-existing file: ")
                + existing.errorString());
            return std::unexpected(RecordingError::cannotReplaceFile);
        }
        platform::console("🎬 ProgramRecorder: Removed pre-existing file at destination");
    }
    platform::console("🎬 ProgramRecorder: STARTING RECORDING SESSION");
    platform::console(QStringLiteral("🎬 ProgramRecorder: Output path: ") + path);
    platform::console(QStringLiteral("🎬 ProgramRecorder: Container: ")
        + QString::fromLatin1(fileExtension(container).data()));
    platform::console(QStringLiteral("🎬 ProgramRecorder: Requested Video cfg: %1x%2 @")
                          .arg(requestedVideo.width)
                          .arg(requestedVideo.height)
        + decimalText(requestedVideo.fps) + QStringLiteral("fps reorder=")
        + flagText(requestedVideo.allowFrameReordering));
    platform::console(QStringLiteral("🎬 ProgramRecorder: Requested Audio cfg: ")
        + decimalText(requestedAudio.sampleRate) + QStringLiteral("Hz %1ch").arg(requestedAudio.channels));

    // Everything left from the last recording is cleared before the phase changes, because the
    // append methods take media as soon as it is armed.
    lock.lock();
    videoQueue_.clear();
    audioQueue_.clear();
    videoQueue_.resetDropped();
    audioQueue_.resetDropped();
    statistics_ = {};
    newestTickedNanoseconds_.reset();
    lastVideoNanoseconds_.reset();
    stopRequested_ = false;
    sessionStarted_ = false;
    hasReceivedFrames_ = false;
    initialPending_ = 0;
    lastFinishSucceeded_.reset();
    outputPath_ = path;
    container_ = container;
    requestedVideo_ = requestedVideo;
    requestedAudio_ = requestedAudio;
    // A new object for each recording, so an old outcome or progress value cannot be taken for
    // this one's.
    recording_ = std::make_shared<Recording>();
    recording_->path = path;
    recording_->container = container;
    phase_ = Phase::armed;
    // The thread gets its own reference to the recording. It is started with the mutex held, so it
    // cannot look at the queues before this method returns.
    writer_ = std::thread([this, recording = recording_] { runWriter(recording); });
    platform::console(
        "🎬 ProgramRecorder: Recording session initialized, waiting for first VIDEO frame for timebase…");
    return {};
}

void ProgramRecorder::appendVideoPixelBuffer(
    platform::SharedTexture picture, std::int64_t hostTimeNanoseconds, Tick tick)
{
    // The message is put together under the mutex but printed after it is released, so logging
    // does not hold up the writer.
    QString line;
    {
        std::lock_guard lock(mutex_);
        // After a stop or a failure pictures are turned away here without being counted.
        if (phase_ != Phase::armed && phase_ != Phase::writing)
            return;
        ++statistics_.totalVideoFramesReceived;
        if (!picture) {
            countDropped(1);
            line = QStringLiteral("🎬 ProgramRecorder: DROP video - no image buffer");
        } else if (lastVideoNanoseconds_ && hostTimeNanoseconds <= *lastVideoNanoseconds_) {
            countDropped(1);
            line = QStringLiteral("🎬 ProgramRecorder: DROP video - nonmonotonic PTS (last: ")
                + secondsText(*lastVideoNanoseconds_) + QStringLiteral(", new: ")
                + secondsText(hostTimeNanoseconds) + u')';
        } else {
            // Moved on even when the queue refuses the picture below, so later pictures are still
            // compared with the newest time offered.
            lastVideoNanoseconds_ = hostTimeNanoseconds;
            // Kept for the end of the recording, where ticks offered after the last written
            // picture are counted as missing.
            if (tick.durationNanoseconds > 0)
                newestTickedNanoseconds_ = hostTimeNanoseconds;
            // Read before the push, whose first argument moves the picture away.
            const std::size_t bytes = picture->allocatedSize();
            // A refused tick shows as a gap at the next picture written, which its repeat fills.
            if (!videoQueue_.push({std::move(picture), hostTimeNanoseconds, tick}, bytes))
                countDropped(1);
            else if (videoQueue_.size() == 1 || videoQueue_.size() % 60 == 0)
                line = QStringLiteral("🎬 ProgramRecorder: Video queue depth = %1").arg(videoQueue_.size());
        }
    }
    if (!line.isEmpty())
        platform::console(line);
    wake_.notify_all();
}

void ProgramRecorder::appendAudioSampleBuffer(audio::AudioSampleBuffer buffer)
{
    // A block without data or a usable time cannot be placed in the file; it is left out of the
    // counts.
    if (!buffer.hasData() || !buffer.presentationTime().isNumeric())
        return;
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::armed && phase_ != Phase::writing)
            return;
        ++statistics_.totalAudioFramesReceived;
        // Before the first picture the newest 50 blocks are kept: the 51st pushes out the oldest.
        if (!sessionStarted_ && audioQueue_.size() >= soundKeptBeforeFirstPicture)
            audioQueue_.pop();
        const std::size_t bytes = std::size_t(buffer.data().size());
        // This adds a refused block to the process total; the recording's own number comes from
        // the queue's counter in statistics().
        if (!audioQueue_.push(std::move(buffer), bytes))
            ++droppedInProcess;
    }
    wake_.notify_all();
}

// Asks the writer thread to put the open fragment on disk and waits until it has, or until the
// deadline. Outside the writing phase it returns at once.
void ProgramRecorder::flushForTermination(platform::TerminationFlushes::Deadline deadline)
{
    std::unique_lock lock(mutex_);
    if (phase_ != Phase::writing)
        return;
    // Each request takes a number. If two callers hold 4 and 5, a writer that reads 5 before it
    // flushes answers both with one flush.
    const std::uint64_t asked = ++flushesRequested_;
    wake_.notify_all();
    flushed_.wait_until(lock, deadline, [&] { return flushesDone_ >= asked || phase_ != Phase::writing; });
}

// The body of the writer thread. Each turn of the loop answers a flush request or takes one
// picture or sound block under the mutex, then encodes it with the mutex released. The loop ends
// when a stop was asked for and nothing writable is left, or at the first failure; after it the
// file is finished, or closed as it stands, and one outcome is sent.
void ProgramRecorder::runWriter(std::shared_ptr<Recording> recording)
{
    // Before the movie writer opens its encoder, whose threads inherit it: pictures that the program
    // made against the clock must not be shed by a writer that loses its cores to default-priority work.
    platform::raiseRealTimeThreadPriority();
    std::unique_ptr<MovieWriter> writer;
    std::int64_t origin = 0;
    // Below zero means no picture yet: it lets the first one through at time 0 and keeps
    // fillSkippedTicks() from filling before it.
    std::int64_t lastPicture = -1;
    std::optional<RecordingError> failure;
    double latencyTotal = 0.0;
    // The length of one picture at the file's rate.
    std::int64_t fileTick = 0;
    bool live = true;
    // Takes the mutex itself, so it must be called without it.
    const auto updateTicksWithoutPicture = [&] {
        std::lock_guard lock(mutex_);
        statistics_.ticksWithoutPicture = writer->ticksWithoutPicture();
    };
    for (;;) {
        std::optional<Video> video;
        std::optional<audio::AudioSampleBuffer> sound;
        {
            std::unique_lock lock(mutex_);
            // Sound alone does not wake the thread until a writer exists, because the first
            // picture decides the size and time zero of the file.
            wake_.wait(lock, [&] {
                return stopRequested_ || !videoQueue_.empty() || (writer && !audioQueue_.empty())
                    || flushesRequested_ > flushesDone_;
            });
            // The process is being ended: what is written so far goes to the disk before anything else.
            if (flushesRequested_ > flushesDone_) {
                // The number is read before the flush and stored after it, so a request that
                // arrives meanwhile stays open and gets its own flush. The mutex is released for
                // the disk work, so media can still be queued.
                const std::uint64_t asked = flushesRequested_;
                lock.unlock();
                if (writer) {
                    if (const auto flushed = writer->flushFragment(); !flushed)
                        platform::console(
                            QStringLiteral("🎬 ProgramRecorder: Could not write out the open fragment: ")
                            + QString::fromLatin1(recordingErrorText(flushed.error()).data()));
                }
                lock.lock();
                flushesDone_ = asked;
                flushed_.notify_all();
                continue;
            }
            const bool soundReady = writer && !audioQueue_.empty();
            // Reached with nothing to write only after a stop, since the other reasons to wake are
            // handled above or leave something to take. Sound that came without any picture stays
            // in its queue.
            if (videoQueue_.empty() && !soundReady)
                break;
            // The earlier of the two queue heads goes next, and at equal times the picture, so the
            // file gets both kinds nearly in time order.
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
                // Shedding ends as soon as the next sound block is due before the next picture,
                // since taking that block shortens the sound queue by itself. The gap left behind
                // may be filled with repeats by fillSkippedTicks().
                videoQueue_.pop();
                countDropped(1);
            }
            // Asked again, because shedding may have changed the head of the picture queue.
            const bool pictureFirst = pictureComesFirst();
            if (pictureFirst)
                video = videoQueue_.pop();
            else
                sound = audioQueue_.pop();
        }
        if (video) {
            if (!writer) {
                platform::console(
                    QStringLiteral("🎬 ProgramRecorder: Creating MovieWriter at ") + recording->path);
                MovieWriter::Settings settings {recording->path, recording->container,
                    video->picture->width(), video->picture->height(), {}, {}};
                {
                    std::lock_guard lock(mutex_);
                    settings.video = requestedVideo_;
                    settings.audio = requestedAudio_;
                    live = sourceMode_ == RecordingSourceMode::live;
                }
                // The program clock's rate is the file's.
                if (video->tick.durationNanoseconds > 0)
                    settings.video.fps = 1e9 / double(video->tick.durationNanoseconds);
                // A rate of 25 fps gives 40,000,000 ns and 59.94 fps gives 16,683,350 ns.
                fileTick = std::llround(1e9 / settings.video.fps);
                auto made = MovieWriter::create(settings);
                if (!made) {
                    platform::console(
                        QStringLiteral("🎬 ProgramRecorder: startWriting FAILED: ") + errorText(made.error()));
                    logFatal(QStringLiteral("appendVideoPixelBuffer()"), made.error(), false);
                    failure = made.error();
                    break;
                }
                writer = std::move(*made);
                platform::console(
                    QStringLiteral("🎬 ProgramRecorder: startWriting OK (status=%1) expectsRealTime(video)=")
                        .arg(writerWriting)
                    + flagText(live) + QStringLiteral(" expectsRealTime(audio)=") + flagText(live));
                // The first picture's host time becomes zero in the file; sound that began before
                // it gets a negative time.
                origin = video->hostTimeNanoseconds;
                {
                    std::lock_guard lock(mutex_);
                    sessionStarted_ = true;
                    // A stop may already have moved the phase to finalizing, and that must not be
                    // undone.
                    if (phase_ == Phase::armed)
                        phase_ = Phase::writing;
                }
                platform::console(QStringLiteral("🎬 ProgramRecorder: startSession at VIDEO PTS = ")
                    + secondsText(origin) + QStringLiteral("s (value=%1, timescale=1000000000)").arg(origin));
                // This thread drains both queues from here on.
                platform::console(
                    QStringLiteral("🎬 ProgramRecorder: Audio drain task started (expectsRealTime=")
                    + flagText(live) + u')');
                platform::console(
                    QStringLiteral("🎬 ProgramRecorder: Video drain task started (expectsRealTime=")
                    + flagText(live) + u')');
            }
            const std::int64_t at = video->hostTimeNanoseconds - origin;
            // A program clock that slowed since the first picture leaves steps the file's rate fills too.
            const std::int64_t step = video->tick.durationNanoseconds > 0 ? fileTick : 0;
            // Repeats go in before the new picture, because the encoder refuses times that do not
            // increase.
            const auto filled = fillSkippedTicks(*writer, lastPicture, at, step);
            if (!filled) {
                logFatal(QStringLiteral("appendVideoPixelBuffer()"), filled.error(), true);
                failure = filled.error();
                break;
            }
            if (*filled > 0) {
                std::lock_guard lock(mutex_);
                statistics_.repeatedVideoFrames += *filled;
                statistics_.totalVideoFramesWritten += *filled;
            }
            // Started after the gap was filled, so the latency covers this picture's own write.
            const auto began = std::chrono::steady_clock::now();
            auto written = at > lastPicture ? writer->writePicture(*video->picture, at)
                                            : std::expected<bool, RecordingError>(false);
            if (!written) {
                platform::console(QStringLiteral("🎬 ProgramRecorder: VIDEO append FAILED at ")
                    + secondsText(video->hostTimeNanoseconds)
                    + QStringLiteral(" (writerStatus=Optional(%1), error=Optional(\"").arg(writerFailed)
                    + errorText(written.error()) + QStringLiteral("\"))"));
                logFatal(QStringLiteral("appendVideoPixelBuffer()"), written.error(), true);
                std::lock_guard lock(mutex_);
                countDropped(1);
                failure = written.error();
                break;
            }
            // A picture no later than the one before in the file's time is left out: its time already
            // has a picture in the file.
            if (!*written) {
                std::lock_guard lock(mutex_);
                countDropped(1);
                continue;
            }
            // Moved on only for a picture that was written, so a refused one does not shorten the
            // next gap.
            lastPicture = at;
            const double latency
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            bool first = false;
            {
                std::lock_guard lock(mutex_);
                first = statistics_.totalVideoFramesWritten == 0;
                ++statistics_.totalVideoFramesWritten;
                hasReceivedFrames_ = true;
                if (video->tick.isRepeat)
                    ++statistics_.repeatedVideoFrames;
                latencyTotal += latency;
                statistics_.averageWriteLatencyMs
                    = latencyTotal / double(statistics_.totalVideoFramesWritten);
                // The first picture is at 0, which would divide by zero. Later, 2,500,000 bytes
                // after 4 s give 5,000,000 bits per second.
                if (at > 0)
                    statistics_.estimatedBitrateBps
                        = double(writer->bytesWritten()) * 8.0 / (double(at) / 1e9);
            }
            updateTicksWithoutPicture();
            if (first)
                platform::console(QStringLiteral("🎬 ProgramRecorder: First video frame appended at ")
                    + secondsText(video->hostTimeNanoseconds) + u's');
        } else {
            // The block's own rate and channel count go along with its samples, so they may differ
            // from the settings the file was opened with.
            const audio::AudioStreamDescription layout = sound->effectiveDescription();
            const std::vector<float> samples = sound->interleavedFloats();
            if (auto written = writer->writeSound(samples, layout.sampleRate, layout.channelCount,
                    nanosecondsOf(sound->presentationTime()) - origin);
                !written) {
                platform::console(QStringLiteral("🎬 ProgramRecorder: AUDIO append FAILED at ")
                    + decimalText(sound->presentationTime().seconds())
                    + QStringLiteral(" (writerStatus=Optional(%1), error=Optional(\"").arg(writerFailed)
                    + errorText(written.error()) + QStringLiteral("\"))"));
                logFatal(QStringLiteral("appendAudioSampleBuffer()"), written.error(), true);
                // A failed sound write ends the recording just as a failed picture does.
                failure = written.error();
                break;
            }
            std::lock_guard lock(mutex_);
            ++statistics_.totalAudioFramesWritten;
            hasReceivedFrames_ = true;
        }
    }

    if (writer && !failure) {
        platform::console("🎬 ProgramRecorder: Video drain task ended");
        platform::console("🎬 ProgramRecorder: Audio drain task ended");
    }
    if (!failure) {
        // What is still queued is logged; sound blocks remain when no picture ever came.
        std::size_t pictures = 0;
        std::size_t blocks = 0;
        {
            std::lock_guard lock(mutex_);
            pictures = videoQueue_.size();
            // Without a writer the sound has nowhere to go.
            blocks = audioQueue_.size();
        }
        if (pictures == 0 && blocks == 0)
            platform::console("🎬 ProgramRecorder: Queues empty before finish");
        platform::console(QStringLiteral("🎬 ProgramRecorder: Flush before finish completed (ok=")
            + flagText(pictures == 0 && blocks == 0)
            + QStringLiteral("). Remaining - video:%1 audio:%2").arg(pictures).arg(blocks));
    }
    Outcome outcome;
    if (failure) {
        platform::console(QStringLiteral("🎬 ProgramRecorder: ERROR while recording: ") + errorText(*failure));
        // Copied under the mutex but called after it is released, so the handler can call the
        // recorder's locking methods without a deadlock.
        FailureHandler handler;
        {
            std::lock_guard lock(mutex_);
            // Nothing more is taken; what is written stays as the fragments on disk.
            phase_ = Phase::finalizing;
            videoQueue_.clear();
            audioQueue_.clear();
            if (writer)
                statistics_.ticksWithoutPicture = writer->ticksWithoutPicture();
            // Once a stop was requested, its caller gets the error through the outcome, so the
            // handler is not told as well.
            if (!stopRequested_)
                handler = failureHandler_;
        }
        // Closes the file before its end is cut. finish() is not called, so packets still inside
        // the encoders are given up.
        writer.reset();
        // A write that failed may have torn a fragment's index, which readers refuse the whole file for.
        if (const auto trimmed = FragmentedMovieTrim::trimTornIndex(recording->path); !trimmed)
            platform::console(QStringLiteral("🎬 ProgramRecorder: Could not cut the torn end of the file: ")
                + trimmed.error());
        if (handler)
            handler(*failure);
        outcome = std::unexpected(*failure);
    } else if (!writer) {
        platform::console("🎬 ProgramRecorder: No writer created, no file to finalize");
        logTeardown(QStringLiteral("stopAndFinalize() with no writer"));
        outcome = std::unexpected(RecordingError::noFramesReceived);
    } else if (auto finished = writer->finish(); !finished) {
        platform::console(
            QStringLiteral("🎬 ProgramRecorder: finishWriting() completed with status: %1, error: ")
                .arg(writerFailed)
            + errorText(finished.error()));
        outcome = std::unexpected(finished.error());
    } else if (!QFileInfo::exists(recording->path)) {
        // Its folder went away while the file was open: the data went with it.
        platform::console(
            QStringLiteral("🎬 ProgramRecorder: finishWriting() completed with status: %1, error: ")
                .arg(writerFailed)
            + errorText(RecordingError::fileMissing));
        outcome = std::unexpected(RecordingError::fileMissing);
    } else {
        platform::console(
            QStringLiteral("🎬 ProgramRecorder: finishWriting() completed with status: %1, error: nil")
                .arg(writerCompleted));
        {
            // Subtracting the origin turns the newest offered host time into file time. At 25 fps,
            // with the last picture at 400 ms and the newest tick at 480 ms, two more ticks count
            // as missing.
            std::lock_guard lock(mutex_);
            // Ticks offered after the last picture written never reached the file.
            statistics_.ticksWithoutPicture = writer->ticksWithoutPicture(
                newestTickedNanoseconds_ ? std::optional(*newestTickedNanoseconds_ - origin) : std::nullopt);
        }
        writer.reset();
        logTeardown(QStringLiteral("post-finishWriting"));
        // The rewrite reports through `rewriteProgress`, which progressSnapshot() reads from
        // another thread meanwhile.
        const auto rewritten = FragmentedMovieRewriter::rewrite(
            recording->path, recording->container, recording->rewriteProgress);
        if (!rewritten)
            platform::console("🎬 ProgramRecorder: Rewrite failed; the file stays in its fragmented form");
        // A failed rewrite still counts as finished, with the flag false, because the fragmented
        // file was completed.
        outcome = Finished {recording->path, bool(rewritten)};
    }
    {
        std::lock_guard lock(mutex_);
        // Set before the outcome is sent, so whoever receives the outcome finds the snapshot up to
        // date.
        lastFinishSucceeded_ = outcome.has_value();
    }
    recording->outcome->send(std::move(outcome));
}

// Repeats the last picture on the ticks between it and `until`, and moves `lastPicture` along with
// each repeat written. With a step of 40 ms, the last picture at 0 and the next at 160 ms, it
// writes repeats at 40, 80 and 120 ms and returns 3.
std::expected<std::uint64_t, RecordingError> ProgramRecorder::fillSkippedTicks(
    MovieWriter& writer, std::int64_t& lastPicture, std::int64_t until, std::int64_t step)
{
    // Less than one and a half steps is ordinary jitter: at 40 ms a gap of 59 ms is left and one
    // of 60 ms is filled. A gap beyond `maxFilledTicks` steps stays open, so a long pause does not
    // become a flood of repeats.
    if (lastPicture < 0 || step <= 0 || until - lastPicture < step * 3 / 2
        || until - lastPicture > step * maxFilledTicks)
        return 0;
    std::uint64_t filled = 0;
    // The last repeat keeps half a step away from the new picture. For one due at 70 ms the limit
    // is 50 ms, so only the tick at 40 ms is filled.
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

// The caller must hold the mutex, which guards `statistics_`.
void ProgramRecorder::countDropped(std::uint64_t pictures)
{
    statistics_.droppedVideoFrames += pictures;
    droppedInProcess += pictures;
}

// Ends the intake, wakes the writer and suspends until its outcome arrives. After a failure it
// collects that recording's error and makes the recorder ready for another start().
QCoro::Task<ProgramRecorder::Outcome> ProgramRecorder::stopAndFinalize()
{
    std::shared_ptr<Recording> recording;
    {
        std::lock_guard lock(mutex_);
        platform::console("🎬 ProgramRecorder: STOPPING RECORDING SESSION");
        platform::console(QStringLiteral("🎬 ProgramRecorder: Current state - isRecording: ")
            + flagText(phase_ == Phase::armed || phase_ == Phase::writing)
            + QStringLiteral(", hasReceivedFrames: ") + flagText(hasReceivedFrames_));
        platform::console(QStringLiteral("🎬 ProgramRecorder: Frame counts - Video: %1, Audio: %2")
                              .arg(statistics_.totalVideoFramesWritten)
                              .arg(statistics_.totalAudioFramesWritten));
        if (phase_ == Phase::idle)
            co_return std::unexpected(RecordingError::notRecording);
        // One caller collects the outcome; a second stop during the wait is turned away.
        if (stopRequested_)
            co_return std::unexpected(RecordingError::stillFinishing);
        stopRequested_ = true;
        // From here the append methods take nothing more, so the queues can only shrink and the
        // count below is a fixed measure for the progress.
        phase_ = Phase::finalizing;
        initialPending_ = std::int64_t(videoQueue_.size() + audioQueue_.size());
        recording = recording_;
        platform::console(
            QStringLiteral("🎬 ProgramRecorder: Initial pending for finalize - video:%1 audio:%2")
                .arg(videoQueue_.size())
                .arg(audioQueue_.size()));
    }
    wake_.notify_all();
    // The recorder may be destroyed during the wait, so the channel and the sign of life are held
    // as locals, and no member is touched until `alive` has been checked.
    const std::shared_ptr<platform::Channel<Outcome>> channel = recording->outcome;
    const std::weak_ptr<bool> alive = alive_;
    std::optional<Outcome> outcome = co_await channel->receive();
    if (alive.expired())
        co_return outcome.value_or(std::unexpected(RecordingError::finalizeFailed));
    // Joining with the mutex held cannot deadlock, because the writer takes it for the last time
    // before it sends the outcome.
    std::lock_guard lock(mutex_);
    // The writer sent its outcome as its last act.
    if (writer_.joinable())
        writer_.join();
    // Set after the join, since start() assigns a new thread, and assigning over one that is still
    // joinable ends the process.
    phase_ = Phase::idle;
    // If the channel gave no outcome, the stop is reported as failed.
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
    // Both are needed: a failed recording is in this phase too, though nobody has asked it to stop
    // yet.
    snapshot.isFinalizing = phase_ == Phase::finalizing && stopRequested_;
    if (snapshot.isFinalizing) {
        // Emptying the queues is the short first part; the rewrite is most of the wait.
        const double pending = double(std::max<std::int64_t>(1, initialPending_));
        // The floor of 1 above avoids dividing by zero and makes an empty start count as drained.
        // With 40 pending at the stop and 10 left, this is 0.75.
        const double drained = std::clamp(
            (pending - double(snapshot.remainingVideo + snapshot.remainingAudio)) / pending, 0.0, 1.0);
        const double rewritten = recording_ ? recording_->rewriteProgress.load() : 0.0;
        // With 0.75 drained and half the rewrite done this gives 0.15 + 0.4 = 0.55. The cap keeps
        // 1.0 for a recording whose stop has completed.
        snapshot.fraction = std::min(0.99, 0.2 * drained + 0.8 * rewritten);
    } else {
        // start() clears the last result, so a new recording shows 0 until it has finished.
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
    // Refused sound is counted by the queue and not in `statistics_`, so it is added to the copy
    // here; start() resets the queue's counter.
    statistics.droppedAudioFrames += audioQueue_.dropped();
    return statistics;
}

bool ProgramRecorder::isRecording() const
{
    std::lock_guard lock(mutex_);
    // True from start() on, before any picture has come, and false as soon as a stop or a failure
    // begins finalizing.
    return phase_ == Phase::armed || phase_ == Phase::writing;
}

std::optional<QString> ProgramRecorder::outputPath() const
{
    std::lock_guard lock(mutex_);
    // Keeps the last recording's path after it has ended, until another start() replaces it.
    return outputPath_;
}

} // namespace tessaroy::recording
