// Publishes the program to an RTMP server: starts and stops the publish on its RTMP client, takes
// program pictures and sound while publishing, keeps the status and the statistics, reports every
// state on one status signal, notices a dropped connection and reconnects with a growing delay.
//
// A start is connecting until the client has published; a stop at any moment wins over a start
// still under way (a start generation keeps the stale start from reporting), and an outside stop
// also ends a reconnection without a further report. A published stream whose connection takes
// nothing while a write waits reports stalled after `stallLimit`, and publishing again once a packet
// goes out. While it reconnects the engine reports reconnecting until an attempt publishes or it
// gives up; each stream's figures count from zero and go on through its reconnections, whose
// attempts they count. Destroying
// the engine closes its client.
//
// Made once per production (through the production's streaming hook) and owned by its view model.
// Its state lives on the thread that made it (the main thread), except the media's way in:
// submitTexture and submitAudioBuffer may be called from any thread (the program feed's), so that
// no picture waits in the main thread's queue; they only hand the media to the client, which never
// blocks, and count it under a short lock. Timed rules (the 0.1 s pipeline, the reconnection
// delays) run on the injected scheduler.
#pragma once

#include "Platform/Gfx/Texture.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/MediaTime.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Platform/Time/WallClock.h"
#include "Streaming/RtmpPublishClient.h"
#include "Streaming/StreamAudioBuffer.h"
#include "Streaming/StreamConfiguration.h"
#include "Streaming/StreamFrame.h"
#include "Streaming/StreamFrameGrid.h"
#include "Streaming/StreamStatistics.h"
#include "Streaming/StreamStatisticsMeter.h"
#include "Streaming/StreamingEngineError.h"
#include "Streaming/StreamingStatus.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>

namespace tessaroy::streaming {

class MediaMixer;

class StreamingEngine {
public:
    using Result = std::expected<void, StreamingEngineError>;

    struct Dependencies {
        std::unique_ptr<RtmpPublishClient> client;
        platform::Scheduler& scheduler;
        const platform::HostClock& hostClock;
        const platform::WallClock& wallClock;
    };

    static constexpr std::chrono::milliseconds pipelinePeriod {100};
    // Short of the client's own limit, after which the write fails and the engine reconnects.
    static constexpr std::chrono::seconds stallLimit {3};

    // Every state the engine sets, in order, as it sets it (also one equal to the last); nothing is
    // replayed to a late subscriber.
    platform::Signal<StreamingStatus> statusUpdates;

    explicit StreamingEngine(Dependencies dependencies);
    ~StreamingEngine();
    StreamingEngine(const StreamingEngine&) = delete;
    StreamingEngine& operator=(const StreamingEngine&) = delete;

    // Stops what runs, then connects and publishes: disconnected, connecting, then publishing or
    // error. Refuses an empty or non-rtmp(s) URL before anything changes.
    QCoro::Task<Result> startStream(StreamConfiguration configuration);
    // Ends the publish, a start under way and a reconnection; reports disconnected. Never fails.
    QCoro::Task<void> stopStream();

    // notPublishing unless publishing; the picture goes to the client, which never blocks, when it
    // falls on the next point of the stream's frame grid (at the configured rate), stamped with that
    // point; one between two points is let go, which is no error. Any thread.
    Result submitTexture(
        platform::SharedTexture texture, std::int64_t hostTimeNanoseconds, platform::MediaTime duration);
    Result submitAudioBuffer(const StreamAudioBuffer& buffer);
    // A BGRA frame with its own timing, as submitTexture takes a picture; sampleBufferCreationFailed
    // for another pixel format or a frame without a time. Any thread.
    Result submitVideoFrame(const StreamFrame& frame);

    // Restarts with the new configuration when publishing; otherwise only stores it.
    QCoro::Task<Result> updateConfiguration(StreamConfiguration configuration);
    const StreamConfiguration& getConfiguration() const { return configuration_; }
    StreamingStatus getStatus() const;
    const StreamStatistics& getStatistics() const { return statistics_; }
    // Read the next time the stream fails.
    void setReconnectionEnabled(bool enabled);

    // The bytes a frame of `duration` adds to the count at the configured bit rate; a duration
    // that is not positive counts as one frame at the configured rate. Any thread.
    std::int64_t estimatedVideoPayloadBytes(platform::MediaTime duration) const;

private:
    enum class StartKind { fresh, reconnection };

    QCoro::Task<Result> start(StreamConfiguration configuration, StartKind kind);
    QCoro::Task<void> closeStream(StartKind kind);
    // The configured frame rate, whole frames only, and the high preset; nothing else reaches it.
    QCoro::Task<void> configureMixer(MediaMixer& mixer, const StreamConfiguration& configuration);
    void resetStatistics();
    void startStreamingPipeline();
    void runPipelineCycle();
    // Publishing or stalled by the client's write progress since the last cycle.
    void watchWriteProgress();
    void updateStatus(StreamingStatus::State state);
    void setConfiguration(StreamConfiguration configuration);
    std::int64_t estimatedVideoPayloadBytesLocked(platform::MediaTime duration) const;
    void handleStreamingError(const QString& description);
    void startReconnection();
    QCoro::Task<void> reconnect(
        StreamConfiguration::ReconnectionSettings settings, platform::CancellationToken token);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<RtmpPublishClient> client_;
    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    const platform::WallClock& wallClock_;
    // Guards the status, the meter, the frame grid and the configuration's writes against the media
    // threads; the main thread reads the configuration without it.
    mutable std::mutex figuresMutex_;
    StreamConfiguration configuration_ = StreamConfiguration::defaults();
    StreamingStatus status_ = StreamingStatus::disconnected();
    StreamStatisticsMeter meter_;
    // Begun afresh by every publish, reconnections included.
    StreamFrameGrid frameGrid_ {configuration_.videoSettings.frameRate};
    // Publishing, for the media threads; set with the state.
    std::atomic<bool> acceptsMedia_ = false;
    StreamStatistics statistics_;
    platform::TimerHandle pipeline_;
    std::optional<platform::CancellationSource> reconnection_;
    std::optional<std::int64_t> startTime_;
    RtmpPublishClient::WriteProgress lastProgress_;
    std::int64_t lastProgressAt_ = 0;
    std::int64_t droppedFramesBeforeStart_ = 0;
    // Raised by every start and every outside stop; a start whose number is no longer the newest
    // has been overtaken and reports nothing more.
    std::uint64_t startGeneration_ = 0;
};

} // namespace tessaroy::streaming
