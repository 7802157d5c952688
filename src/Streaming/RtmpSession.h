// One publish over FFmpeg: the "flv" muxer on FFmpeg's rtmp/rtmps protocol, libx264 and AAC
// encoders, and two threads of its own. The sender thread owns the connection: it connects,
// publishes the key (as `rtmp_playpath`, never inside the address) and writes the packets; the
// encoder thread turns pictures and sound, rebased to the stream's first moment on the host clock,
// into packets for the bounded queue between them; where no sound comes, silence keeps the AAC track
// running with the pictures. Both, and the encoders' own threads, run at the picture threads' priority
// (`raiseRealTimeThreadPriority`). An interrupt callback ends a blocked connect or
// write at stop, a connect after 15 s and a write stalled for 10 s.
//
// A stop lets a published stream send what was handed over before it: the waiting pictures and
// sound, then what the encoders still hold, then the stream's end, all within `drainLimit`. A connect
// still under way, or a stream already broken, has nothing to send to and is abandoned at once.
//
// Made by the RTMP client for each publish; stop() (or the destructor) ends both threads. Append
// and the counters from any thread.
#pragma once

#include "Audio/AudioSampleBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Streaming/FfmpegLogRoute.h"
#include "Streaming/RtmpPacketQueue.h"
#include "Streaming/StreamConfiguration.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

struct AVFormatContext;

namespace tessaroy::streaming {

class RtmpSession {
public:
    using Published = std::function<void(std::expected<void, QString>)>;

    static constexpr const char* flashVersion = "FMLE/3.0 (compatible; FMSc/1.0)";
    static constexpr std::chrono::seconds connectTimeout {15};
    static constexpr std::chrono::seconds writeStallLimit {10};
    static constexpr std::chrono::seconds drainLimit {2};
    // Pictures waiting for the encoder beyond either bound are let go, oldest first. The recorder's
    // bounds (about a second of 1080p), so a stream behind real time drops pictures only after the
    // recording would; the program clock hands on the ticks it missed all at once.
    static constexpr std::size_t maxWaitingPictures = 30;
    static constexpr std::size_t maxWaitingPictureBytes = 256u << 20;
    static constexpr std::size_t maxWaitingSoundBlocks = 200;
    // Sound this far behind the pictures is given up for silence, so the track never stops.
    static constexpr std::int64_t soundLagAllowanceNanoseconds = 500'000'000;

    // Starts connecting at once; `onPublished` is called once, on the sender thread.
    RtmpSession(StreamConfiguration configuration, Published onPublished);
    ~RtmpSession();
    RtmpSession(const RtmpSession&) = delete;
    RtmpSession& operator=(const RtmpSession&) = delete;

    // Sends what a published stream still has (see above), ends the connection, also one being
    // made, and waits for both threads. Idempotent.
    void stop();

    void appendVideo(platform::SharedTexture picture, std::int64_t hostTimeNanoseconds);
    void appendAudio(const audio::AudioSampleBuffer& buffer);

    // Why the stream broke (a failed write or encode), once it has.
    std::optional<QString> failure() const;
    // Pictures let go before the encoder (no room, or no later than the one before) and video
    // packets the queue dropped.
    std::int64_t droppedVideoFrames() const;
    // Why the end of the published stream could not be written; read once stop() has returned.
    const std::optional<QString>& endFailure() const { return endFailure_; }
    // Packets the connection has taken, and whether a write is under way.
    std::uint64_t packetsWritten() const { return packetsWritten_; }
    bool writing() const { return writeStartedAt_ != 0; }

private:
    struct Picture {
        platform::SharedTexture texture;
        std::int64_t hostTimeNanoseconds;
        std::size_t bytes;
    };
    using Input = std::variant<Picture, audio::AudioSampleBuffer>;
    class Muxer;

    void send();
    void encode();
    // What the encoders still hold, once the last input is in.
    void flushEncoders();
    // Pushes `encoded` for the sender.
    void queuePackets(platform::EncodedPackets& encoded, bool video);
    void fail(QString reason);
    std::optional<Input> nextInput();
    // Under the lock.
    void dropOldestPicture();
    static int interrupted(void* opaque);

    const StreamConfiguration configuration_;
    const Published onPublished_;
    const FfmpegLogRoute::Registration keyMask_;
    RtmpPacketQueue packets_;

    mutable std::mutex mutex_;
    std::condition_variable inputReady_;
    std::deque<Input> inputs_;
    std::size_t waitingPictures_ = 0;
    std::size_t waitingPictureBytes_ = 0;
    bool publishing_ = false;
    bool stopping_ = false;
    std::optional<std::int64_t> originNanoseconds_;
    std::optional<QString> failure_;
    std::atomic<std::int64_t> droppedPictures_ = 0;
    std::atomic<std::uint64_t> packetsWritten_ = 0;

    // Steady-clock nanoseconds for the interrupt callback; 0 for none.
    std::atomic<std::int64_t> connectDeadline_ = 0;
    std::atomic<std::int64_t> writeStartedAt_ = 0;
    // Set by a stop that lets the stream send what it has; after it nothing more is sent.
    std::atomic<std::int64_t> drainDeadline_ = 0;
    std::atomic<bool> aborting_ = false;
    // Written by the sender thread before it ends.
    std::optional<QString> endFailure_;

    std::unique_ptr<Muxer> muxer_;
    std::thread encoderThread_;
    std::thread senderThread_;
};

} // namespace tessaroy::streaming
