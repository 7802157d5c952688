// An open libavcodec decoder for one stream of a media file, with the tolerance a damaged file needs: a
// packet or frame the decoder rejects is skipped, and only damage that persists ends the stream with an
// error. Pictures the decoder marks as damaged, and those before the first key frame after opening or
// a flush (their references are missing when a stream was cut into), are not handed out. Owned and used by
// one thread.
#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/VideoPacketQueue.h"

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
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
    // `threadCount` 0 gives a video stream frame threading with as many threads as its size and rate
    // need; 1 decodes on the caller's thread.
    static std::expected<std::unique_ptr<StreamCodec>, MediaError> open(
        const AVStream* stream, int threadCount);
    ~StreamCodec();
    StreamCodec(const StreamCodec&) = delete;
    StreamCodec& operator=(const StreamCodec&) = delete;

    // A null packet starts draining. A packet the decoder cannot take yet (its output is full) is kept
    // and given to it by `receive` once frames have made room.
    std::expected<void, MediaError> send(const AVPacket* packet);
    // True with the next frame in `frame()`, valid until the next call; false when the decoder needs more
    // input or is drained.
    std::expected<bool, MediaError> receive();
    const AVFrame* frame() const { return frame_; }
    // Of `frame()`, in the file's timeline. A frame without a time follows the one before it by its
    // duration.
    std::int64_t presentationNanoseconds() const { return presentationNanoseconds_; }
    void flush();

    const AVCodecContext* context() const { return codec_; }

    // Told the library's status of each packet or picture the decoder rejects, skipped or not.
    std::function<void(int status)> onRejected;

private:
    StreamCodec() = default;
    // False when the decoder wants its frames taken first.
    std::expected<bool, MediaError> submit(const AVPacket* packet);
    std::expected<void, MediaError> submitWaiting();
    void stampFrame();
    bool beforeFirstKeyFrame();

    const AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    int consecutiveErrors_ = 0;
    // Packets the decoder has not taken yet, in order; an empty pointer stands for the drain.
    std::deque<PacketPointer> waiting_;
    bool keyFrameSeen_ = false;
    int picturesBeforeKeyFrame_ = 0;
    std::int64_t presentationNanoseconds_ = 0;
    std::int64_t nextPresentationNanoseconds_ = 0;
};

} // namespace tessaroy::platform
