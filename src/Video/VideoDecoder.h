// Decodes the video track of one media file without a player, as fast as the owner takes pictures:
// each decoded picture reaches `onFrame` as a bi-planar pixel buffer (range and matrix from the stream)
// with its presentation time in the file's timeline. Every pass, stop and seek runs in order on the
// decoder's own queue "video.decoder.queue"; a pass occupies it until it ends. A file that cannot be set
// up for decoding ends the pass through `onError`; a damaged sample is told through `onError` with the
// decoder's status and skipped.
//
// Owned by one playback. Set the callbacks before `start`; they run on the decoder's queue.
// `start`, `stop` and `seek` may be called from any thread.
#pragma once

#include "Video/VideoDecoderError.h"

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/MediaTime.h"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tessaroy::video {

class VideoDecoder : public std::enable_shared_from_this<VideoDecoder> {
public:
    static std::shared_ptr<VideoDecoder> make(std::string path);
    ~VideoDecoder();

    std::function<void(const platform::SharedPixelBuffer&, platform::MediaTime)> onFrame;
    std::function<void()> onFinished;
    std::function<void(const VideoDecoderError&)> onError;

    const std::string& path() const { return path_; }
    // Nothing while a pass runs.
    void start();
    // The running pass ends before its next sample, without `onFinished`.
    void stop();
    // Queued behind a running pass; then decodes from `time` on (times stay file times).
    void seek(platform::MediaTime time);
    bool isRunning() const { return isRunning_.load(); }

private:
    explicit VideoDecoder(std::string path);
    void runPass();
    // True once every picture of the pass is delivered, false when stopped first.
    std::expected<bool, VideoDecoderError> decodePass();

    const std::string path_;
    std::atomic<bool> isRunning_ {false};
    std::atomic<std::int64_t> startNanoseconds_ {0};
    std::unique_ptr<platform::SerialExecutor> decodeQueue_;
};

} // namespace tessaroy::video
