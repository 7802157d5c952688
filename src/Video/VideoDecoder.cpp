#include "Video/VideoDecoder.h"

#include "Video/QueueDisposal.h"

#include "Platform/Log/Logger.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <cmath>

namespace tessaroy::video {

namespace {

const platform::Logger& log()
{
    static const platform::Logger logger("com.tessaroy", "VideoDecoder");
    return logger;
}

constexpr std::int32_t nanosecondScale = 1'000'000'000;

} // namespace

std::shared_ptr<VideoDecoder> VideoDecoder::make(std::string path)
{
    return std::shared_ptr<VideoDecoder>(new VideoDecoder(std::move(path)));
}

VideoDecoder::VideoDecoder(std::string path)
    : path_(std::move(path))
    , decodeQueue_(std::make_unique<platform::SerialExecutor>(QStringLiteral("video.decoder.queue")))
{
}

VideoDecoder::~VideoDecoder()
{
    isRunning_.store(false);
    disposeQueue(std::move(decodeQueue_));
}

void VideoDecoder::start()
{
    if (isRunning_.exchange(true))
        return;
    decodeQueue_->post([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->runPass();
    });
}

void VideoDecoder::stop()
{
    isRunning_.store(false);
}

void VideoDecoder::seek(platform::MediaTime time)
{
    const double seconds = time.seconds();
    const std::int64_t nanoseconds = std::isfinite(seconds) ? std::int64_t(std::llround(seconds * 1e9)) : 0;
    decodeQueue_->post([weak = weak_from_this(), nanoseconds] {
        auto self = weak.lock();
        if (!self)
            return;
        self->startNanoseconds_.store(std::max<std::int64_t>(0, nanoseconds));
        self->isRunning_.store(true);
        self->runPass();
    });
}

void VideoDecoder::runPass()
{
    // Every end of a pass leaves the decoder idle.
    struct Idle {
        std::atomic<bool>& running;
        ~Idle() { running.store(false); }
    } idle {isRunning_};

    const auto fail = [this](platform::MediaError error) {
        log().error("decoding failed: {}", platform::logPublic(platform::mediaErrorText(error)));
        if (onError)
            onError(error);
    };
    auto container = platform::MediaContainer::open(path_);
    if (!container)
        return fail(container.error());
    const int videoIndex = (*container)->videoStreamIndex();
    if (videoIndex < 0)
        return fail(platform::MediaError::noVideoTrack);
    auto decoder = platform::VideoStreamDecoder::make((*container)->stream(videoIndex));
    if (!decoder)
        return fail(decoder.error());

    const std::int64_t start = startNanoseconds_.load();
    if (start > 0)
        (*container)->seek(start);
    const double rate = (*container)->nominalFrameRate();
    const std::int64_t frameNanoseconds = rate > 0 ? std::int64_t(1e9 / rate) : 0;

    // False when the pass must end with an error.
    const auto deliver = [&]() -> bool {
        for (;;) {
            auto received = (*decoder)->receive();
            if (!received) {
                fail(received.error());
                return false;
            }
            if (!*received)
                return true;
            if ((*received)->presentationNanoseconds + frameNanoseconds < start)
                continue;
            if (onFrame)
                onFrame((*received)->buffer, platform::MediaTime((*received)->presentationNanoseconds, nanosecondScale));
        }
    };

    platform::PacketPointer packet = platform::makePacket();
    bool reachedEnd = false;
    while (isRunning_.load()) {
        auto read = (*container)->readPacket(packet.get());
        if (!read) {
            // The reader failed while reading: the pass ends as finished, as at the end of the data.
            log().error("reading stopped early: {}", platform::logPublic(platform::mediaErrorText(read.error())));
            reachedEnd = true;
            break;
        }
        if (!*read) {
            reachedEnd = true;
            break;
        }
        if (packet->stream_index == videoIndex) {
            if (auto sent = (*decoder)->send(packet.get()); !sent) {
                av_packet_unref(packet.get());
                return fail(sent.error());
            }
            av_packet_unref(packet.get());
            if (!deliver())
                return;
        } else {
            av_packet_unref(packet.get());
        }
    }
    if (!reachedEnd)
        return;
    // Outstanding pictures first, then the end.
    (void)(*decoder)->send(nullptr);
    if (!deliver())
        return;
    if (onFinished)
        onFinished();
}

} // namespace tessaroy::video
