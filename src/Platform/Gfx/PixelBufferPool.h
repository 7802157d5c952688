// Recycles the memory of pixel buffers of one format and size, for a capture or decode loop. A buffer's
// memory comes back to the pool when the last buffer, texture or image using it lets go, so a buffer
// still held anywhere is never handed out again: the pool grows instead, up to `maximumBufferCount`
// (0 = no limit), and past that refuses with `poolExhausted` so the producer skips the frame.
// Any thread; the pool may go away before its buffers.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/PixelBuffer.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <vector>

namespace tessaroy::platform {

struct PixelBufferPoolStats {
    int bufferCount = 0; // blocks made and not dropped
    int buffersInUse = 0;
    std::size_t bytes = 0;
    std::size_t refusedCount = 0;

    bool operator==(const PixelBufferPoolStats&) const = default;
};

class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
public:
    static std::expected<std::shared_ptr<PixelBufferPool>, GfxError> make(
        PixelBufferFormat format, int width, int height, int maximumBufferCount = 0);

    PixelBufferFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // A writable buffer nobody else holds; its contents are left from earlier use.
    std::expected<std::shared_ptr<PixelBuffer>, GfxError> makePixelBuffer();
    // Frees the memory of the buffers not in use.
    void flush();
    PixelBufferPoolStats stats() const;

private:
    PixelBufferPool(PixelBufferFormat format, int width, int height, PixelBuffer::Layout layout, int maximum);
    void recycle(std::shared_ptr<std::uint8_t> block);

    const PixelBufferFormat format_;
    const int width_;
    const int height_;
    const PixelBuffer::Layout layout_;
    const int maximumBufferCount_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<std::uint8_t>> idle_;
    int bufferCount_ = 0;
    std::size_t refusedCount_ = 0;
};

} // namespace tessaroy::platform
