// What the built-in effect kinds share: their parameter tables written as literal lists, the choice of
// the texture an effect writes, and the colour-stage pass on a command buffer. Stateless; any thread.
#pragma once

#include "Effects/ColorOperations.h"
#include "Effects/EffectParameter.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <opencv2/core.hpp>

#include <initializer_list>
#include <vector>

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

    // The offered texture when it has the input's size and format and can be written (a pooled texture
    // saves an allocation per frame), else a new one; null when none can be made.
    static platform::SharedTexture destination(const platform::Texture& input,
        const platform::SharedTexture& offered, const platform::Device& device);

    // The texture's pixels as an 8-bit four-channel matrix, without a copy; empty for other formats. The
    // writable form is empty for read-only textures.
    static cv::Mat pixelsOf(const platform::Texture& texture);
    static cv::Mat writablePixelsOf(platform::Texture& texture);

    // Encodes `stages` from `input` into a destination; the input when it cannot.
    static platform::SharedTexture encodeColorStages(const platform::SharedTexture& input,
        const platform::SharedTexture& offered, std::vector<ColorStage> stages,
        platform::CommandBuffer& commandBuffer, const platform::Device& device);
};

} // namespace tessaroy::effects
