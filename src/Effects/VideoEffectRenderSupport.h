// What the image-based effects share: turning a texture into an `EffectImage`, rendering an image into a
// texture on the caller's command buffer, rows in parallel on the shared worker pool, and the RGB channel
// offset. Stateless: every member is static. Any thread.
#pragma once

#include "Effects/EffectImage.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <optional>

namespace tessaroy::effects {

class VideoEffectRenderSupport {
public:
    VideoEffectRenderSupport() = delete;

    // 8-bit BGRA or RGBA (the alpha byte is the fourth in both): what images and blends work on.
    static bool isColorFormat(platform::PixelFormat format);
    // Of those, the ones with red in the first byte.
    static bool isRgbaOrder(platform::PixelFormat format);

    // A new texture of the model's size and format that shaders may read, write and render to; null
    // when the device cannot make one.
    static platform::SharedTexture outputTexture(
        const platform::Texture& model, const platform::Device& device);

    // The texture as an image with the extent (0, 0, width, height); read when the image is evaluated.
    // None for formats other than 8-bit BGRA and RGBA.
    static std::optional<EffectImage> inputImage(const platform::SharedTexture& texture);

    // Encodes the rendering of the part of `image` inside (0, 0, target width, target height) into
    // `target` (a colour format); what the image does not cover is transparent black. The texture holds
    // the picture once the command buffer has run.
    static void render(const EffectImage& image, const platform::SharedTexture& target,
        platform::CommandBuffer& commandBuffer);

    // The red channel moved by `redOffsetX`, the blue by `blueOffsetX` (pixels, rounded to whole pixels),
    // green in place, cut to the input's extent. Alpha is the largest of the three places' alphas, so a
    // translucent picture stays as translucent and every channel stays within its alpha.
    static EffectImage rgbChannelOffsetImage(const EffectImage& image, double redOffsetX, double blueOffsetX);
};

} // namespace tessaroy::effects
