// The pictures of a keyer's background video on their way from the player to the renders. Each render
// asks for the newest picture due now; it is converted to BGRA on that render's own command buffer,
// ahead of the key that reads it, into a texture of a small ring. A ring texture that anyone else still
// holds (an earlier frame's commands, a render state, a caller) is never written again; the ring is made
// anew when the video's size changes. Without a new picture nothing is encoded and the last one stays.
//
// Made by the keyer on the main thread, which keeps the player; shared with every render state of that
// video. Thread-safe (one mutex): renders on any thread, and the main thread, may call it at once.
// Renders that share a picture are ordered by their queue, as any reader of a texture being written.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Media/MediaPlayerVideoOutput.h"

#include <QImage>

#include <expected>
#include <memory>
#include <mutex>
#include <vector>

namespace tessaroy::effects {

class BackgroundVideoFrames {
public:
    // `kernelNotFound` when the conversion kernel is missing.
    static std::expected<std::shared_ptr<BackgroundVideoFrames>, platform::GfxError> make(
        std::shared_ptr<platform::MediaPlayerVideoOutput> output, std::shared_ptr<platform::Device> device);

    // Encodes the newest due picture onto `commandBuffer`; returns the texture that holds (or, once the
    // buffer has run, will hold) the newest picture, null before the first.
    platform::SharedTexture refresh(platform::CommandBuffer& commandBuffer);
    // The texture of the newest picture encoded so far; null before the first.
    platform::SharedTexture latest() const;

    // One picture as an image of its own, converted at once: for a still preview.
    QImage imageOf(const platform::SharedPixelBuffer& picture) const;

private:
    BackgroundVideoFrames(std::shared_ptr<platform::MediaPlayerVideoOutput> output,
        std::shared_ptr<platform::Device> device, platform::NV12ToBGRAConverter converter);

    // A ring texture of that size that nobody else holds; null when the ring is full of held ones.
    platform::SharedTexture takeRingTexture(int width, int height);

    const std::shared_ptr<platform::MediaPlayerVideoOutput> output_;
    const std::shared_ptr<platform::Device> device_;
    const platform::NV12ToBGRAConverter converter_;

    mutable std::mutex mutex_;
    std::vector<platform::SharedTexture> ring_;
    platform::SharedTexture latest_;
};

} // namespace tessaroy::effects
