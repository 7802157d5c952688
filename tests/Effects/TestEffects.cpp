/*
 * Records a CPU fill whose flat grey shows a test that the effect ran. Encoding only queues the
 * work: the pixels are written when the command buffer runs, and until then the returned texture
 * holds what it held before. The texture helpers work on the bytes at once, without a command
 * buffer.
 */
#include "TestEffects.h"

#include "Effects/EffectRegistry.h"

#include <mutex>

namespace tessaroy::effects::sample {

platform::SharedTexture FillTestEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled)
        return input;
    platform::SharedTexture target = getOutputTexture(*input, output, device);
    if (!target)
        return input;
    const auto level = std::uint8_t(state.value("level", 200));
    // The lambda holds the texture and the level by value, as it runs after this call has returned
    // and the state may be gone.
    commandBuffer.encode([target, level]() -> std::expected<void, platform::GfxError> {
        for (int y = 0; y < target->height(); ++y) {
            std::uint8_t* row = target->mutableRow(y);
            for (int x = 0; x < target->width(); ++x) {
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = level;
                row[4 * x + 3] = 255;
            }
        }
        return {};
    });
    return target;
}

void registerTestEffects()
{
    static std::once_flag once;
    std::call_once(once, [] {
        EffectRegistry::shared().add<FillTestEffect>(FillTestEffect::displayName);
        EffectRegistry::shared().add<NoOutputTestEffect>("Test Nothing");
    });
}

platform::SharedTexture makeSolidTexture(int width, int height, Bgra color)
{
    platform::TextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.usage = platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite;
    platform::SharedTexture texture = *platform::Texture::make(descriptor);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture->mutableRow(y);
        for (int x = 0; x < width; ++x)
            std::copy(color.begin(), color.end(), row + 4 * x);
    }
    return texture;
}

Bgra pixelAt(const platform::Texture& texture, int x, int y)
{
    // Bytes come back in stored order, so for an RGBA texture the first one is red.
    const std::uint8_t* pixel = texture.row(y) + 4 * x;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

} // namespace tessaroy::effects::sample
