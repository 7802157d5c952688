// An open libavcodec decoder for one stream of a media file, with the tolerance a damaged file needs: a
// packet or frame the decoder rejects is skipped, and only damage that persists ends the stream with an
// error. Owned and used by one thread.
#pragma once

#include "Platform/Media/MediaError.h"

#include <cstdint>
#include <expected>
#include <memory>

extern "C" {
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
}

namespace tessaroy::platform {

class StreamCodec {
public:
    // `threadCount` 0 gives one thread per core with frame threading; 1 decodes on the caller's thread.
    static std::expected<std::unique_ptr<StreamCodec>, MediaError> open(
        const AVStream* stream, int threadCount);
    ~StreamCodec();
    StreamCodec(const StreamCodec&) = delete;
    StreamCodec& operator=(const StreamCodec&) = delete;

    // A null packet starts draining.
    std::expected<void, MediaError> send(const AVPacket* packet);
    // True with the next frame in `frame()`, valid until the next call; false when the decoder needs more
    // input or is drained.
    std::expected<bool, MediaError> receive();
    const AVFrame* frame() const { return frame_; }
    // Of `frame()`, in the file's timeline; 0 when the frame carries no time.
    std::int64_t presentationNanoseconds() const;
    void flush();

    const AVCodecContext* context() const { return codec_; }

private:
    StreamCodec() = default;

    const AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    int consecutiveErrors_ = 0;
};

} // namespace tessaroy::platform
