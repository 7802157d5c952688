// What the built-in effect kinds share: their parameter tables written as literal lists, the choice of
// the texture an effect writes, and the image path on a command buffer. Stateless; any thread.
#pragma once

#include "Effects/ColorOperations.h"
#include "Effects/EffectImage.h"
#include "Effects/EffectParameter.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <opencv2/core.hpp>

#include <functional>
#include <initializer_list>

namespace tessaroy::effects {

class BuiltInEffectSupport {
public:
    BuiltInEffectSupport() = delete;

    struct Entry {
        const char* key;
        const char* label;
        float defaultValue;
        EffectParameter::Range range;
        float step;
    };

    static EffectParameterTable parameterTable(std::initializer_list<Entry> entries);

    // The offered texture when it is not the input, has the input's size and format and can be written (a
    // pooled texture saves an allocation per frame), else a new one; null when none can be made.
    static platform::SharedTexture destination(const platform::Texture& input,
        const platform::SharedTexture& offered, const platform::Device& device);

    // The texture's pixels as an 8-bit four-channel matrix, without a copy; empty for other formats. The
    // writable form is empty for read-only textures.
    static cv::Mat pixelsOf(const platform::Texture& texture);
    static cv::Mat writablePixelsOf(platform::Texture& texture);

    // The image path: the input as an image, `stages` on it, rendered into a destination (as above) on
    // the command buffer, rows in parallel; the input when it cannot be read or no texture can be made.
    static platform::SharedTexture encodeImageStages(const platform::SharedTexture& input,
        const platform::SharedTexture& offered, const std::function<EffectImage(EffectImage)>& stages,
        platform::CommandBuffer& commandBuffer, const platform::Device& device);

    // A pass straight on the pixels: `pass(input, output)` on the input's and a destination's pixels (as
    // above) when the command buffer runs; the input when it is not 8-bit four-channel colour or no
    // texture can be made.
    using PixelPass = std::function<void(const cv::Mat& input, cv::Mat& output)>;
    static platform::SharedTexture encodePixelPass(const platform::SharedTexture& input,
        const platform::SharedTexture& offered, PixelPass pass, platform::CommandBuffer& commandBuffer,
        const platform::Device& device);

    // Colour stages on the input: as one ColorMatrixTransform where they fold into one, else through
    // the image path.
    static platform::SharedTexture encodeColorStages(const platform::SharedTexture& input,
        const platform::SharedTexture& offered, std::vector<ColorStage> stages,
        platform::CommandBuffer& commandBuffer, const platform::Device& device);
};

} // namespace tessaroy::effects
