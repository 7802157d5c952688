#include "Platform/Media/MediaPlayer.h"

#include "Platform/Log/Logger.h"
#include "Platform/Media/AudioStreamDecoder.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Platform/Media/PlayerAudioOutput.h"
#include "Platform/Media/PlayerAudioRenderer.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/QueuedPost.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace tessaroy::platform {

namespace {

constexpr std::int32_t nanosecondScale = 1'000'000'000;
// Decoded pictures held ahead of the clock: 133 ms at 30 a second covers a hard picture or a slow read,
// and each picture more is a whole decoded frame held per clip.
constexpr std::size_t picturesAhead = 4;
constexpr std::size_t packetsAhead = 96;
constexpr std::int64_t audioAheadNanoseconds = 1'000'000'000;
// While the clock waits for its first picture (a stream whose first key frame comes late), audio may run
// further ahead, so demuxing reaches that key frame.
constexpr std::int64_t heldAudioAheadNanoseconds = 10'000'000'000;
// A held clock is released after this long without a picture, so sound and the end still come.
constexpr std::int64_t heldLimitNanoseconds = 3'000'000'000;
constexpr auto idleWait = std::chrono::milliseconds(2);

const Logger& log()
{
    static const Logger logger("com.tessaroy", "MediaPlayer");
    return logger;
}

std::int64_t toNanoseconds(const MediaTime& time)
{
    if (time.timescale == nanosecondScale)
        return time.value;
    const double seconds = time.seconds();
    return std::isfinite(seconds) ? std::int64_t(std::llround(seconds * 1e9)) : 0;
}

} // namespace

// The state shared by the player, its two threads and its video output.
class MediaPlayer::Engine {
public:
    using Notify = std::function<void(std::function<void()>)>;

    Engine(const HostClock& hostClock, Notify notify)
        : hostClock(hostClock)
        , clock(std::make_shared<PlaybackClock>())
        , pictures(std::make_shared<VideoPictureQueue>(picturesAhead))
        , packets(packetsAhead)
        , renderer(std::make_shared<PlayerAudioRenderer>(hostClock, *clock))
        , notify_(std::move(notify))
    {
    }

    void start(std::string path, std::function<void(MediaPlayerStatus)> onStatus, std::function<void()> onEnd)
    {
        onStatus_ = std::move(onStatus);
        onEnd_ = std::move(onEnd);
        demuxThread_ = std::thread([this, path = std::move(path)] { runDemux(path); });
        pthread_setname_np(demuxThread_.native_handle(), "media.demux");
    }

    void shutDown()
    {
        stopping_.store(true);
        packets.close();
        pictures->close();
        if (demuxThread_.joinable())
            demuxThread_.join();
        if (decodeThread_.joinable())
            decodeThread_.join();
        if (audioOutput_)
            audioOutput_->stop();
        // Closing a video decoder waits for its frame threads, 10 to 25 ms for an HD clip: too long for
        // the owner's thread, where it held up a take. Nothing uses the decoder once the threads are
        // joined, so it goes on a pool thread.
        if (videoDecoder_)
            postToThreadPool([decoder = std::shared_ptr<VideoStreamDecoder>(
                                  std::move(videoDecoder_))]() mutable { decoder.reset(); });
    }

    void requestSeek(std::int64_t nanoseconds)
    {
        std::lock_guard lock(requestMutex_);
        seekRequest_ = nanoseconds;
    }

    const HostClock& hostClock;
    std::shared_ptr<PlaybackClock> clock;
    std::shared_ptr<VideoPictureQueue> pictures;
    VideoPacketQueue packets;
    std::shared_ptr<PlayerAudioRenderer> renderer;
    std::atomic<MediaPlayerStatus> status {MediaPlayerStatus::unknown};
    std::atomic<bool> loops {false};
    std::atomic<bool> hasAudioDevice {false};
    bool audioOnly = false; // set before start
    std::shared_ptr<AudioFrameFifo> soundDestination; // set before start

    std::optional<MediaError> error() const
    {
        std::lock_guard lock(infoMutex_);
        return error_;
    }
    MediaItemInfo info() const
    {
        std::lock_guard lock(infoMutex_);
        return info_;
    }

private:
    std::int64_t now() const { return hostClock.nowNanoseconds(); }

    void fail(MediaError error)
    {
        {
            std::lock_guard lock(infoMutex_);
            if (error_)
                return;
            error_ = error;
        }
        log().error("media failed: {}", logPublic(mediaErrorText(error)));
        status.store(MediaPlayerStatus::failed);
        stopping_.store(true);
        packets.close();
        pictures->close();
        clock->setRate(0, now());
        notify_([callback = onStatus_] { callback(MediaPlayerStatus::failed); });
    }

    void runDemux(const std::string& path)
    {
        // Before the decoder opens, so its frame threads inherit the priority.
        raiseRealTimeThreadPriority();
        auto opened = MediaContainer::open(path);
        if (!opened)
            return fail(opened.error());
        container_ = std::move(*opened);
        if (container_->videoStreamIndex() >= 0 && !audioOnly) {
            auto decoder = VideoStreamDecoder::make(container_->stream(container_->videoStreamIndex()));
            if (!decoder)
                return fail(decoder.error());
            videoDecoder_ = std::move(*decoder);
        }
        if (container_->audioStreamIndex() >= 0) {
            auto decoder = AudioStreamDecoder::make(container_->stream(container_->audioStreamIndex()));
            if (decoder)
                audioDecoder_ = std::move(*decoder);
            else
                log().notice("audio track left out: {}", logPublic(mediaErrorText(decoder.error())));
        }
        if (!videoDecoder_ && !audioDecoder_)
            return fail(MediaError::decoderUnavailable);

        const double rate = container_->nominalFrameRate();
        frameNanoseconds_ = rate > 0 ? std::int64_t(1e9 / rate) : 33'333'333;
        startNanoseconds_ = std::max<std::int64_t>(0, container_->startNanoseconds());
        const std::int64_t duration = container_->durationNanoseconds();
        {
            std::lock_guard lock(infoMutex_);
            info_.hasVideo = bool(videoDecoder_);
            info_.hasAudio = bool(audioDecoder_);
            if (videoDecoder_) {
                info_.width = videoDecoder_->width();
                info_.height = videoDecoder_->height();
                info_.rotationDegrees = container_->rotationDegrees();
                const int shownWidth
                    = std::max(1, int(std::lround(double(info_.width) * container_->sampleAspectRatio())));
                const bool quarterTurn = info_.rotationDegrees % 180 != 0;
                info_.displayWidth = quarterTurn ? info_.height : shownWidth;
                info_.displayHeight = quarterTurn ? shownWidth : info_.height;
            }
            info_.nominalFrameRate = rate;
            info_.duration = duration >= 0 ? MediaTime(duration, nanosecondScale) : MediaTime::indefinite();
            info_.startTime = MediaTime(startNanoseconds_, nanosecondScale);
        }
        if (audioDecoder_) {
            audioOutput_ = std::make_unique<PlayerAudioOutput>(hostClock, renderer, soundDestination);
            audioOutput_->start();
            hasAudioDevice.store(audioOutput_->usesDevice());
        }
        if (videoDecoder_) {
            decodeThread_ = std::thread([this] { runDecode(); });
            pthread_setname_np(decodeThread_.native_handle(), "media.decode");
        }

        // The file is at its start: no seek, which would skip a late first key frame or lose a still.
        beginGeneration(startNanoseconds_);
        if (stopping_.load())
            return;
        status.store(MediaPlayerStatus::readyToPlay);
        notify_([callback = onStatus_] { callback(MediaPlayerStatus::readyToPlay); });

        PacketPointer packet = makePacket();
        while (!stopping_.load()) {
            if (auto target = takeSeekRequest())
                seekTo(*target);
            releaseOverlongHold();
            if (endOfFile_) {
                checkEnd();
                std::this_thread::sleep_for(idleWait);
                continue;
            }
            const std::int64_t audioAhead
                = clock->isHeld() ? heldAudioAheadNanoseconds : audioAheadNanoseconds;
            if ((videoDecoder_ && packets.isFull())
                || (audioDecoder_ && renderer->bufferedNanoseconds() > audioAhead)) {
                std::this_thread::sleep_for(idleWait);
                continue;
            }
            auto read = container_->readPacket(packet.get());
            if (!read)
                return fail(read.error());
            if (!*read) {
                endOfFile_ = true;
                if (videoDecoder_)
                    packets.push(
                        VideoPacketItem {VideoPacketItem::Kind::drain, nullptr, generation_.load(), 0});
                else
                    drainedGeneration_.store(generation_.load());
                if (audioDecoder_) {
                    audioDecoder_->send(nullptr);
                    if (!takeAudio())
                        return;
                }
                continue;
            }
            if (packet->stream_index == container_->videoStreamIndex() && videoDecoder_) {
                PacketPointer queued = makePacket();
                av_packet_move_ref(queued.get(), packet.get());
                packets.push(VideoPacketItem {
                    VideoPacketItem::Kind::packet, std::move(queued), generation_.load(), 0});
            } else if (packet->stream_index == container_->audioStreamIndex() && audioDecoder_) {
                const auto sent = audioDecoder_->send(packet.get());
                av_packet_unref(packet.get());
                if (!sent)
                    return fail(sent.error());
                if (!takeAudio())
                    return;
            } else {
                av_packet_unref(packet.get());
            }
        }
    }

    // False when the audio failed (the player has then failed).
    bool takeAudio()
    {
        for (;;) {
            auto received = audioDecoder_->receive();
            if (!received) {
                fail(received.error());
                return false;
            }
            if (!*received)
                return true;
            DecodedAudio audio = std::move(**received);
            const std::int64_t end = audio.presentationNanoseconds
                + std::int64_t(audio.frameCount()) * 1'000'000'000 / AudioStreamDecoder::sampleRate;
            if (end <= audioShowFrom_)
                continue;
            if (audio.presentationNanoseconds < audioShowFrom_) {
                // Exact seek: drop the part of the block before the target.
                const auto skip = std::size_t((audioShowFrom_ - audio.presentationNanoseconds)
                    * AudioStreamDecoder::sampleRate / 1'000'000'000);
                audio.samples.erase(audio.samples.begin(),
                    audio.samples.begin() + std::ptrdiff_t(std::min(skip * 2, audio.samples.size())));
                audio.presentationNanoseconds = audioShowFrom_;
            }
            lastAudioEnd_ = std::max(lastAudioEnd_, end);
            renderer->push(std::move(audio));
            if (!videoDecoder_ && clock->isHeld())
                clock->setHeld(false, now());
        }
    }

    std::optional<std::int64_t> takeSeekRequest()
    {
        std::lock_guard lock(requestMutex_);
        auto request = seekRequest_;
        seekRequest_.reset();
        return request;
    }

    void seekTo(std::int64_t target)
    {
        const MediaItemInfo current = info();
        if (current.duration.isNumeric())
            target = std::min(target, startNanoseconds_ + toNanoseconds(current.duration));
        target = std::max(target, startNanoseconds_);
        if (!container_->seek(target))
            log().notice("seek fell back to reading on from the current position");
        beginGeneration(target);
    }

    // Everything after a new read position: decoders flushed, queues emptied, the clock held at `target`
    // until its first picture comes.
    void beginGeneration(std::int64_t target)
    {
        const std::uint64_t generation = generation_.fetch_add(1) + 1;
        clock->setHeld(true, now());
        heldSince_ = now();
        pictures->reset(generation);
        packets.replaceWith(VideoPacketItem {VideoPacketItem::Kind::flush, nullptr, generation, target});
        if (audioDecoder_)
            audioDecoder_->flush();
        renderer->clear();
        audioShowFrom_ = target;
        lastAudioEnd_ = 0;
        lastVideoEnd_.store(0);
        endOfFile_ = false;
        endHandled_ = false;
        clock->setItemTime(target, now());
    }

    void releaseOverlongHold()
    {
        if (!heldSince_)
            return;
        if (!clock->isHeld()) {
            heldSince_.reset();
            return;
        }
        if (now() - *heldSince_ < heldLimitNanoseconds)
            return;
        heldSince_.reset();
        clock->setHeld(false, now());
        log().notice("no picture came within {} s; the clock runs on without it",
            heldLimitNanoseconds / 1'000'000'000);
    }

    void checkEnd()
    {
        if (endHandled_ || drainedGeneration_.load() != generation_.load())
            return;
        const std::int64_t end = std::max(lastVideoEnd_.load(), lastAudioEnd_);
        // Nothing came out after the seek (a seek to the very end): release the clock.
        if (clock->isHeld())
            clock->setHeld(false, now());
        if (clock->itemNanoseconds(now()) < end)
            return;
        endHandled_ = true;
        if (loops.load()) {
            notify_([callback = onEnd_] { callback(); });
            seekTo(startNanoseconds_);
            return;
        }
        // Stopped before anyone hears of the end: a listener that restarts the item at once (a bus
        // looping by itself) must not be stopped again by this thread afterwards.
        clock->setRate(0, now());
        clock->setItemTime(std::max(end, startNanoseconds_), now());
        notify_([callback = onEnd_] { callback(); });
    }

    void runDecode()
    {
        raiseRealTimeThreadPriority();
        std::uint64_t generation = 0;
        std::int64_t showFrom = 0;
        bool firstOfGeneration = true;
        auto takePictures = [&]() -> bool {
            for (;;) {
                auto received = videoDecoder_->receive();
                if (!received) {
                    fail(received.error());
                    return false;
                }
                if (!*received)
                    return true;
                DecodedPicture picture = std::move(**received);
                const std::int64_t end = picture.presentationNanoseconds + frameNanoseconds_;
                if (end <= showFrom)
                    continue;
                lastVideoEnd_.store(std::max(lastVideoEnd_.load(), end));
                const auto due = [this] { return clock->itemNanoseconds(now()); };
                if (pictures->push(std::move(picture), generation, due) && firstOfGeneration) {
                    firstOfGeneration = false;
                    if (generation == generation_.load())
                        clock->setHeld(false, now());
                }
            }
        };
        while (auto item = packets.pop()) {
            switch (item->kind) {
            case VideoPacketItem::Kind::flush:
                videoDecoder_->flush();
                generation = item->generation;
                showFrom = item->showFromNanoseconds;
                firstOfGeneration = true;
                break;
            case VideoPacketItem::Kind::drain:
                videoDecoder_->send(nullptr);
                if (!takePictures())
                    return;
                videoDecoder_->flush();
                drainedGeneration_.store(item->generation);
                break;
            case VideoPacketItem::Kind::packet:
                if (item->generation != generation)
                    break;
                if (auto sent = videoDecoder_->send(item->packet.get()); !sent)
                    return fail(sent.error());
                if (!takePictures())
                    return;
                break;
            }
        }
    }

    Notify notify_;
    std::function<void(MediaPlayerStatus)> onStatus_;
    std::function<void()> onEnd_;
    std::thread demuxThread_;
    std::thread decodeThread_;
    std::atomic<bool> stopping_ {false};
    std::unique_ptr<PlayerAudioOutput> audioOutput_;

    mutable std::mutex infoMutex_;
    MediaItemInfo info_;
    std::optional<MediaError> error_;

    std::mutex requestMutex_;
    std::optional<std::int64_t> seekRequest_;

    // Demux thread.
    std::unique_ptr<MediaContainer> container_;
    std::unique_ptr<AudioStreamDecoder> audioDecoder_;
    std::int64_t startNanoseconds_ = 0;
    std::int64_t audioShowFrom_ = 0;
    std::int64_t lastAudioEnd_ = 0;
    bool endOfFile_ = false;
    bool endHandled_ = false;
    std::optional<std::int64_t> heldSince_;

    // Decode thread (made before it starts).
    std::unique_ptr<VideoStreamDecoder> videoDecoder_;
    std::int64_t frameNanoseconds_ = 33'333'333;

    std::atomic<std::uint64_t> generation_ {0};
    std::atomic<std::uint64_t> drainedGeneration_ {~std::uint64_t(0)};
    std::atomic<std::int64_t> lastVideoEnd_ {0};
};

MediaPlayer::MediaPlayer(std::string path, const HostClock& hostClock)
    : MediaPlayer(std::move(path), Tracks::all, nullptr, hostClock)
{
}

MediaPlayer::MediaPlayer(std::string path, Tracks tracks, const HostClock& hostClock)
    : MediaPlayer(std::move(path), tracks, nullptr, hostClock)
{
}

MediaPlayer::MediaPlayer(
    std::string path, std::shared_ptr<AudioFrameFifo> soundDestination, const HostClock& hostClock)
    : MediaPlayer(std::move(path), Tracks::all, std::move(soundDestination), hostClock)
{
}

MediaPlayer::MediaPlayer(std::string path, Tracks tracks, std::shared_ptr<AudioFrameFifo> soundDestination,
    const HostClock& hostClock)
    : path_(std::move(path))
    , hostClock_(hostClock)
{
    QObject* context = &context_;
    engine_ = std::make_shared<Engine>(
        hostClock_, [context](std::function<void()> work) { MainThread::post(context, std::move(work)); });
    engine_->audioOnly = tracks == Tracks::audioOnly;
    engine_->soundDestination = std::move(soundDestination);
    videoOutput_ = std::make_shared<MediaPlayerVideoOutput>(hostClock_, engine_->clock, engine_->pictures);
    engine_->start(
        path_, [this](MediaPlayerStatus status) { statusChanged.emit(status); },
        [this] { playedToEnd.emit(); });
}

MediaPlayer::~MediaPlayer()
{
    engine_->shutDown();
}

MediaPlayerStatus MediaPlayer::status() const
{
    return engine_->status.load();
}

std::optional<MediaError> MediaPlayer::error() const
{
    return engine_->error();
}

MediaItemInfo MediaPlayer::itemInfo() const
{
    return engine_->info();
}

void MediaPlayer::setRate(double rate)
{
    if (status() == MediaPlayerStatus::failed)
        return;
    engine_->clock->setRate(std::max(0.0, rate), hostClock_.nowNanoseconds());
}

double MediaPlayer::rate() const
{
    return engine_->clock->requestedRate();
}

MediaTime MediaPlayer::currentTime() const
{
    return MediaTime(engine_->clock->itemNanoseconds(hostClock_.nowNanoseconds()), nanosecondScale);
}

void MediaPlayer::seek(MediaTime time)
{
    if (!time.isNumeric())
        return;
    engine_->requestSeek(toNanoseconds(time));
}

void MediaPlayer::seek(MediaTime time, std::function<void(bool finished)> completion)
{
    const std::uint64_t request = ++seekCount_;
    seek(time);
    MainThread::post(&context_,
        [this, request, completion = std::move(completion)] { completion(request == seekCount_); });
}

void MediaPlayer::setLoops(bool loops)
{
    engine_->loops.store(loops);
}

bool MediaPlayer::loops() const
{
    return engine_->loops.load();
}

void MediaPlayer::setVolume(float volume)
{
    engine_->renderer->setVolume(std::clamp(volume, 0.0f, 1.0f));
}

float MediaPlayer::volume() const
{
    return engine_->renderer->volume();
}

void MediaPlayer::setMuted(bool muted)
{
    engine_->renderer->setMuted(muted);
}

bool MediaPlayer::isMuted() const
{
    return engine_->renderer->isMuted();
}

void MediaPlayer::setAudioTap(AudioTapHook hook)
{
    engine_->renderer->setTap(std::move(hook));
}

bool MediaPlayer::hasAudioDevice() const
{
    return engine_->hasAudioDevice.load();
}

} // namespace tessaroy::platform
