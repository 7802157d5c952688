// Records the program to one movie file at a time. `start` arms it; the first picture that arrives
// gives the file its picture size and its time origin, and everything is written by one writer thread
// of the recording's own, which owns the movie writer and, with its encoder's threads, runs at the
// picture threads' priority (`raiseRealTimeThreadPriority`). The append operations only check, count and
// queue (bounded queues), so they never wait on the encoder or the disk: a writer behind real time
// sheds whole pictures, never sound. A picture without an image, at a time no later than the one
// before, refused by the full queue or shed counts as dropped; the tick of a picture shed or lost on
// the way gets the picture before it again, counted as a repeat, and the ticks the file is left
// without are counted from what is written into it. Sound stamped before the first picture is cut
// off. `stopAndFinalize` lets the writer write out everything queued, however far
// behind it is (nothing comes in any more, so that ends), finish the file and turn it from its
// crash-safe fragmented form into the ordinary one, the steps `progressSnapshot()` follows. A failure while
// recording (a full disk, a folder that went away) ends the recording at once, keeps what was written and is
// reported through the failure handler; the stop that follows returns it, and the next start begins clean. When
// the process is ended before it could stop the recording, the writer writes out the open fragment first.
//
// Any thread; the failure handler is called on the writer thread. Owned by the recording service.
#pragma once

#include "Recording/RecorderConfiguration.h"
#include "Recording/RecorderQueue.h"
#include "Recording/RecordingError.h"

#include "Audio/AudioSampleBuffer.h"
#include "Platform/Launch/TerminationFlushes.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/Task.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tessaroy::recording {

class MovieWriter;

class ProgramRecorder {
public:
    // About one second of 1080p pictures, ten seconds of sound.
    static constexpr std::size_t videoQueueCount = 30;
    static constexpr std::size_t videoQueueBytes = 256u << 20;
    static constexpr std::size_t audioQueueCount = 500;
    static constexpr std::size_t audioQueueBytes = 16u << 20;

    struct Statistics {
        std::uint64_t totalVideoFramesReceived = 0;
        std::uint64_t totalAudioFramesReceived = 0;
        // Every picture in the file, the repeated ones included.
        std::uint64_t totalVideoFramesWritten = 0;
        std::uint64_t totalAudioFramesWritten = 0;
        // Pictures handed over that the file never got: without an image, at a time no later than the
        // picture before, refused by the full queue, shed behind real time or refused by the encoder.
        std::uint64_t droppedVideoFrames = 0;
        // Pictures written for a tick that had no new one: the program's own repeats, and the steps of
        // pictures lost on the way, so the file keeps its constant rate.
        std::uint64_t repeatedVideoFrames = 0;
        // Ticks at the file's own rate from its first picture on that the file has no picture for
        // (a gap too long to fill, ticks offered after its last picture), counted from the pictures
        // written into the file, as a reader of the file counts them.
        std::uint64_t ticksWithoutPicture = 0;
        std::uint64_t droppedAudioFrames = 0;
        double averageWriteLatencyMs = 0.0;
        double estimatedBitrateBps = 0.0;
    };

    struct Finished {
        QString path;
        // False when the file stayed in its fragmented form because the rewrite failed.
        bool rewritten = true;
    };
    using Outcome = std::expected<Finished, RecordingError>;
    using FailureHandler = std::function<void(RecordingError)>;

    ProgramRecorder();
    ~ProgramRecorder();
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

    void setFailureHandler(FailureHandler handler);
    void setSourceMode(RecordingSourceMode mode);
    // Takes effect when the next writer is made.
    void updateVideoConfig(std::optional<double> expectedFPS, std::optional<bool> allowFrameReordering);

    // Creates the file's folder and removes a file already at `path`. Ignored while a recording is
    // armed or running; refused while the last one is still being finished.
    std::expected<void, RecordingError> start(const QString& path, RecordingContainer container,
        VideoConfig requestedVideo = VideoConfig::defaults(),
        AudioConfig requestedAudio = AudioConfig::defaults());
    QCoro::Task<Outcome> stopAndFinalize();

    // Of a picture from the program clock; none for pictures that came another way.
    struct Tick {
        std::int64_t durationNanoseconds;
        bool isRepeat;
    };
    // `hostTimeNanoseconds` on the host clock, as the compositor stamps its pictures.
    void appendVideoPixelBuffer(
        platform::SharedTexture picture, std::int64_t hostTimeNanoseconds, Tick tick = {0, false});
    // Stamped on the same clock.
    void appendAudioSampleBuffer(audio::AudioSampleBuffer buffer);

    // Pictures and sound blocks every recorder of this process has dropped, for the performance overlay.
    static std::uint64_t droppedMediaTotal();

    FinalizeSnapshot progressSnapshot() const;
    Statistics statistics() const;
    bool isRecording() const;
    std::optional<QString> outputPath() const;

private:
    enum class Phase { idle, armed, writing, finalizing };
    struct Video {
        platform::SharedTexture picture;
        std::int64_t hostTimeNanoseconds;
        Tick tick;
    };
    struct Recording;
    // Steps between two program pictures further apart than a tick and a half: lost on the way (a
    // starved machine, or shed behind real time), each gets the picture before it again, so the file
    // keeps its constant rate. A gap of more than `maxFilledTicks` (the clock stood) is left as it is.
    static constexpr std::int64_t maxFilledTicks = 120;
    // The encoder repeats its own copy of the picture: the program's canvas goes back to the compositor
    // as soon as it is written. `lastPicture` is negative until a picture was written.
    static std::expected<std::uint64_t, RecordingError> fillSkippedTicks(
        MovieWriter& writer, std::int64_t& lastPicture, std::int64_t until, std::int64_t step);
    // Counts pictures dropped. Under the lock.
    void countDropped(std::uint64_t pictures);
    // The recorder lets go of its writer, queues and flags at these points: a start, a stop without
    // a writer, the end of a finished file.
    static void logTeardown(const QString& reason);
    // A write of an appended picture or sound block that failed, as the writer saw it.
    static void logFatal(const QString& context, RecordingError error, bool hasWriter);

    void runWriter(std::shared_ptr<Recording> recording);
    // Has the writer write out the open fragment, waiting for it until `deadline`; from the thread
    // that ends the process.
    void flushForTermination(platform::TerminationFlushes::Deadline deadline);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Phase phase_ = Phase::idle;
    RecordingSourceMode sourceMode_ = RecordingSourceMode::live;
    VideoConfig requestedVideo_;
    AudioConfig requestedAudio_;
    std::optional<QString> outputPath_;
    RecordingContainer container_ = RecordingContainer::mov;
    RecorderQueue<Video> videoQueue_ {videoQueueCount, videoQueueBytes};
    RecorderQueue<audio::AudioSampleBuffer> audioQueue_ {audioQueueCount, audioQueueBytes};
    bool stopRequested_ = false;
    bool sessionStarted_ = false;
    // A picture or sound block reached the file.
    bool hasReceivedFrames_ = false;
    // The stamp of the last picture taken; a picture must come later.
    std::optional<std::int64_t> lastVideoNanoseconds_;
    std::int64_t initialPending_ = 0;
    std::optional<bool> lastFinishSucceeded_;
    Statistics statistics_;
    // The stamp of the newest picture of the program clock offered, written or not: ticks after the
    // last picture written are lacking at the end. None: none came.
    std::optional<std::int64_t> newestTickedNanoseconds_;
    FailureHandler failureHandler_;
    std::shared_ptr<Recording> recording_;
    std::uint64_t flushesRequested_ = 0;
    std::uint64_t flushesDone_ = 0;
    std::condition_variable flushed_;
    std::thread writer_;
    // A stop still waiting when the recorder goes must not touch it when it resumes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    platform::TerminationFlushes::Registration terminationFlush_;
};

} // namespace tessaroy::recording
