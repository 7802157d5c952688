/*
 * Reads one file's packets, decodes its video track and hands the pictures to callbacks, all on
 * one serial queue. start and seek post a job that calls runPass, which runs decodePass and
 * reports how it ended. Each pass opens the file and builds a decoder of its own, so the passes
 * share only the start position and the running flag. That flag is also how stop reaches a pass:
 * the read loop checks it before each packet.
 */
#include "Video/VideoDecoder.h"

#include "Video/QueueDisposal.h"

#include "Platform/Log/Logger.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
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
    // A running job holds a strong reference, so this is not reached in the middle of a pass. Jobs
    // still queued find their weak reference expired and do nothing.
    isRunning_.store(false);
    disposeQueue(std::move(decodeQueue_));
}

void VideoDecoder::start()
{
    // The exchange tests and sets in one step, so of two threads calling start together only one
    // posts a pass.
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
    // Rounding a value that is not finite has no defined result, so such a time becomes 0, the
    // start of the file. Otherwise 2.5 s becomes 2,500,000,000 ns; negative times are raised to 0
    // in the job.
    const std::int64_t nanoseconds = std::isfinite(seconds) ? std::int64_t(std::llround(seconds * 1e9)) : 0;
    decodeQueue_->post([weak = weak_from_this(), nanoseconds] {
        auto self = weak.lock();
        if (!self)
            return;
        // The position stays set after the pass, so a later start begins from it as well.
        self->startNanoseconds_.store(std::max<std::int64_t>(0, nanoseconds));
        self->isRunning_.store(true);
        self->runPass();
    });
}

// Three endings are told apart: an error goes to onError, true to onFinished, and false, a stopped
// pass, to neither.
void VideoDecoder::runPass()
{
    const auto outcome = decodePass();
    // The pass's file and decoder are closed and the decoder idle before its end is told, so a
    // handler that starts it again begins a new pass.
    isRunning_.store(false);
    if (!outcome) {
        log().error("decoding failed: {}", platform::logPublic(outcome.error().description()));
        if (onError)
            onError(outcome.error());
    } else if (*outcome && onFinished) {
        onFinished();
    }
}

std::expected<bool, VideoDecoderError> VideoDecoder::decodePass()
{
    using Code = VideoDecoderError::Code;
    auto opened = platform::MediaContainer::open(path_);
    if (!opened)
        return std::unexpected(VideoDecoderError::of(opened.error()));
    const std::unique_ptr<platform::MediaContainer>& container = *opened;
    const int videoIndex = container->videoStreamIndex();
    if (videoIndex < 0)
        return std::unexpected(VideoDecoderError::of(Code::failedToLoadVideoTrack));
    const AVStream* track = container->stream(videoIndex);

    // Read once, so the whole pass trims against one position. Zero skips the seek and reads from
    // the beginning.
    const std::int64_t start = startNanoseconds_.load();
    if (start > 0 && !container->seek(start))
        return std::unexpected(VideoDecoderError::of(Code::failedToStartReading));
    // The demuxer could not tell what the samples are.
    if (track->codecpar->codec_id == AV_CODEC_ID_NONE)
        return std::unexpected(VideoDecoderError::of(Code::missingFormatDescription));
    auto made = platform::VideoStreamDecoder::make(track);
    if (!made)
        return std::unexpected(VideoDecoderError::of(made.error()));
    const std::unique_ptr<platform::VideoStreamDecoder>& decoder = *made;
    // A damaged sample is told and skipped; the pass goes on with the next one.
    decoder->setRejectionHandler([this](int status) {
        if (onError)
            onError(VideoDecoderError::decodeFrameFailed(status));
    });
    // Damage that persists is still one refused sample after another, each already told.
    const auto told = [](platform::MediaError error) { return error == platform::MediaError::decodeFailed; };

    const double rate = container->nominalFrameRate();
    const std::int64_t frameNanoseconds = rate > 0 ? std::int64_t(1e9 / rate) : 0;

    const auto deliver = [&]() -> std::expected<void, VideoDecoderError> {
        for (;;) {
            auto received = decoder->receive();
            // Ends this round without ending the pass: the caller goes on to the next packet.
            if (!received && told(received.error()))
                return {};
            if (!received)
                return std::unexpected(VideoDecoderError::of(received.error()));
            if (!*received)
                return {};
            // Drops pictures that are over before the requested start, since reading may resume
            // earlier than asked. At 25 frames per second a frame lasts 40 ms; with a start of
            // 1000 ms, the picture at 920 ms ends at 960 and is skipped, while the one at 960 ends
            // at 1000 and is delivered. With no known rate the length is 0 and only the timestamp
            // counts.
            if ((*received)->presentationNanoseconds + frameNanoseconds < start)
                continue;
            if (onFrame)
                onFrame((*received)->buffer,
                    platform::MediaTime((*received)->presentationNanoseconds, nanosecondScale));
        }
    };

    platform::PacketPointer packet = platform::makePacket();
    bool reachedEnd = false;
    while (isRunning_.load()) {
        auto read = container->readPacket(packet.get());
        if (!read) {
            // The reader failed while reading: the pass ends as finished, as at the end of the data.
            log().error(
                "reading stopped early: {}", platform::logPublic(platform::mediaErrorText(read.error())));
            reachedEnd = true;
            break;
        }
        if (!*read) {
            reachedEnd = true;
            break;
        }
        if (packet->stream_index == videoIndex) {
            auto sent = decoder->send(packet.get());
            // One packet serves every read, so its data is released on both branches, and here
            // before the result can end the pass.
            av_packet_unref(packet.get());
            if (!sent && !told(sent.error()))
                return std::unexpected(VideoDecoderError::of(sent.error()));
            if (auto delivered = deliver(); !delivered)
                return std::unexpected(delivered.error());
        } else {
            av_packet_unref(packet.get());
        }
    }
    // A stopped pass leaves before the flush below, so pictures the decoder still holds are not
    // delivered.
    if (!reachedEnd)
        return false;
    // Outstanding pictures first, then the end.
    (void)decoder->send(nullptr);
    if (auto delivered = deliver(); !delivered)
        return std::unexpected(delivered.error());
    return true;
}

} // namespace tessaroy::video
