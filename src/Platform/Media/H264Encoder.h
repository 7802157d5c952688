// Encodes BGRA pictures to H.264 with libx264 at one fixed picture size: each picture is converted
// at its own size, and one of another size is then fitted into the encoder's on black, so a stream's
// size never changes under it. Times go in as nanoseconds from the stream's start and come out in
// `timeBase()`; each picture must be later than the one before. With `globalHeader` the parameter
// sets go into the codec's extradata (`codecContext()`), as mov, mp4 and flv want them. One per
// stream; one thread at a time.
#pragma once

#include "Platform/Gfx/Texture.h"
#include "Platform/Media/BgraToI420Converter.h"
#include "Platform/Media/EncodedPacket.h"
#include "Platform/Media/EncoderError.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/rational.h>
struct AVCodecContext;
struct AVFrame;
}

namespace tessaroy::platform {

struct H264EncoderOptions {
    int width = 1920;
    int height = 1080;
    // The expected rate; rate control and the keyframe interval are measured in it.
    double framesPerSecond = 30.0;
    std::int64_t bitrate = 16'000'000; // bits per second, average
    // When positive, a VBV cap (constant-rate streams); zero leaves the rate to average out.
    std::int64_t maxBitrate = 0;
    std::int64_t bufferSize = 0; // bits
    std::string preset = "veryfast";
    std::string tune; // empty, or "zerolatency", "film", ...
    std::string profile = "high";
    int keyframeIntervalFrames = 60;
    int maxBFrames = 0;
    bool globalHeader = true;
    // Never left to libx264, which gives each encoder 1.5 threads a core for itself.
    int threads = 1;

    // The threads of one of `encodersSideBySide` encoders on a machine of `cores`: half the cores go to
    // the encoders, shared equally, the other half to what makes their pictures; two at least, as one
    // thread of the recording's preset falls short of 1080p30.
    static int threadShare(int encodersSideBySide, int cores = int(std::thread::hardware_concurrency()));
    // The threads of a frame-threaded encoder (one without `tune` "zerolatency", whose threads share
    // each picture): each thread holds pictures of its own, about 18 MiB at 1080p, so it gets as many as
    // its pixels a second need, a thread per 1080p30's worth and one to spare, within its share.
    static int frameThreadsFor(
        double pixelsPerSecond, int encodersSideBySide, int cores = int(std::thread::hardware_concurrency()));
};

class H264Encoder {
public:
    static constexpr AVRational nanosecondTimeBase {1, 1'000'000'000};

    static std::expected<std::unique_ptr<H264Encoder>, EncoderError> make(const H264EncoderOptions& options);
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    // Appends the packets that are ready to `out`. Once `cancel` is requested the picture is not
    // converted.
    std::expected<void, EncoderError> encode(const Texture& picture, std::int64_t nanosecondsFromStart,
        EncodedPackets& out, std::stop_token cancel = {});
    // The last picture again at a later time, as it was converted: the caller need not keep it.
    std::expected<void, EncoderError> repeat(std::int64_t nanosecondsFromStart, EncodedPackets& out);
    // The packets still held by the encoder; no picture may follow.
    std::expected<void, EncoderError> finish(EncodedPackets& out);

    const AVCodecContext& codecContext() const { return *context_; }
    AVRational timeBase() const;
    const H264EncoderOptions& options() const { return options_; }

private:
    H264Encoder(const H264EncoderOptions& options, AVCodecContext* context, AVFrame* fitted, AVFrame* sent,
        std::unique_ptr<BgraToI420Converter> converter);
    // The converted picture as the encoder takes it into `sent_`: itself, or fitted into `fitted_`.
    bool take(const AVFrame& converted);
    std::expected<std::int64_t, EncoderError> laterPts(std::int64_t nanosecondsFromStart) const;
    std::expected<void, EncoderError> sendAt(std::int64_t pts, EncodedPackets& out);
    std::expected<void, EncoderError> collect(const AVFrame* frame, EncodedPackets& out);

    H264EncoderOptions options_;
    AVCodecContext* context_;
    // Of the encoder's size; holds the fitted picture on black, for pictures of another size.
    AVFrame* fitted_;
    int fittedFromWidth_ = 0;
    int fittedFromHeight_ = 0;
    // The frame last handed to the encoder, referring to the converted or fitted picture.
    AVFrame* sent_;
    std::unique_ptr<BgraToI420Converter> converter_;
    // Of one frame at the expected rate, so the last packet of a stream has a length too.
    const std::int64_t frameDuration_;
    std::int64_t lastPts_ = 0;
    bool sentAny_ = false;
    // `sent_` holds the last converted picture whole.
    bool hasPicture_ = false;
};

} // namespace tessaroy::platform
