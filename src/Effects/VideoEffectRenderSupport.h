// What the filter-based effects share: turning a texture into an `EffectImage`, rendering an image into a
// new texture on the caller's command buffer, and three image operations (a colour matrix, additive
// compositing and an RGB channel offset). Stateless: every member is static. Any thread.
#pragma once

#include "Effects/EffectImage.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <opencv2/core.hpp>

#include <optional>

namespace tessaroy::effects {

class VideoEffectRenderSupport {
public:
    VideoEffectRenderSupport() = delete;

    // A new texture of the model's size and format that shaders may read, write and render to; null
    // when the device cannot make one.
    static platform::SharedTexture outputTexture(
        const platform::Texture& model, const platform::Device& device);

    // The texture as an image with the extent (0, 0, width, height); read when the image is evaluated.
    // None for formats other than 8-bit BGRA and RGBA.
    static std::optional<EffectImage> inputImage(const platform::SharedTexture& texture);

    // Encodes the rendering of the part of `image` inside (0, 0, model width, model height) into a new
    // texture of the model's size and format; what the image does not cover is transparent black.
    // Null, with nothing encoded, when no texture can be made. The texture holds the picture once the
    // command buffer has run.
    static platform::SharedTexture render(const EffectImage& image, const platform::Texture& model,
        const platform::Device& device, platform::CommandBuffer& commandBuffer);

    // New red, green and blue from dot products of (R, G, B, A) with the three vectors; alpha passes
    // through and there is no bias. Works on premultiplied values, which is exact for opaque pictures.
    static EffectImage colorMatrix(
        const EffectImage& image, cv::Vec4f redVector, cv::Vec4f greenVector, cv::Vec4f blueVector);
    // The sum of the two images over the union of their extents.
    static EffectImage additionComposite(const EffectImage& top, const EffectImage& background);
    // The red channel moved by `redOffsetX`, the blue by `blueOffsetX` (pixels, whole pixels), green in
    // place, summed and cut to the input's extent.
    static EffectImage rgbChannelOffsetImage(const EffectImage& image, double redOffsetX, double blueOffsetX);
};

} // namespace tessaroy::effects
