// Decodes one video stream with libavcodec (frame threading, as many threads as the stream's size and
// rate need) into bi-planar pixel buffers: '420v'/'420f' for 8-bit material, 'x420'/'xf20' for deeper
// material, the range taken from the stream and the matrix attached from its colour space (untagged
// material as BT.601); RGB and grey sources become full-range BT.601, converted and tagged with the
// same matrix. Interlaced pictures are field-blended. Buffers come from pools that never hand out memory
// still held by a consumer; 8-bit 4:2:0 pictures keep the decoder's luma plane as is. Owned and used by
// one thread.
#pragma once

#include "Platform/Gfx/PixelBufferPool.h"
#include "Platform/Media/DecodedPicture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/PlaneBlockPool.h"
#include "Platform/Media/StreamCodec.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

extern "C" {
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
}

namespace tessaroy::platform {

class VideoStreamDecoder {
public:
    // `threadCount` 0 gives as many threads as the stream's size and rate need.
    static std::expected<std::unique_ptr<VideoStreamDecoder>, MediaError> make(
        const AVStream* stream, int threadCount = 0);
    ~VideoStreamDecoder();
    VideoStreamDecoder(const VideoStreamDecoder&) = delete;
    VideoStreamDecoder& operator=(const VideoStreamDecoder&) = delete;

    // A null packet starts draining. A packet the decoder rejects as damaged is counted and skipped;
    // an error is returned only once damage persists, so one bad packet does not end a file.
    std::expected<void, MediaError> send(const AVPacket* packet);
    // The next picture, none when the decoder needs more input or is drained.
    std::expected<std::optional<DecodedPicture>, MediaError> receive();
    // After a seek.
    void flush();
    // Told the library's status of each packet or picture rejected as damaged, on the decoding thread.
    void setRejectionHandler(std::function<void(int status)> handler);

    int width() const;
    int height() const;

    // The pixel buffer for a decoded frame, converted or wrapped without a copy.
    std::expected<SharedPixelBuffer, MediaError> makePixelBuffer(const AVFrame* frame);

private:
    VideoStreamDecoder() = default;
    std::expected<std::shared_ptr<PixelBuffer>, MediaError> pooledBuffer(
        PixelBufferFormat format, int width, int height);

    std::unique_ptr<StreamCodec> codec_;
    SwsContext* scaler_ = nullptr;
    std::shared_ptr<PixelBufferPool> pool_;
    std::shared_ptr<PlaneBlockPool> chromaPool_;
};

} // namespace tessaroy::platform
