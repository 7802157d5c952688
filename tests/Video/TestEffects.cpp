/*
 * Fills the whole output with one byte value taken from "level", using the input only to obtain a
 * matching target.
 */
#include "Video/TestEffects.h"

#include <cstring>

namespace tessaroy::test {

SolidFillEffect::SolidFillEffect()
    : BaseVideoEffect(QStringLiteral("Solid Fill"), effects::EffectCategory::color, QStringLiteral("paintbrush"))
{
    // The table is a copy, so the new entry counts only once it is assigned back.
    auto table = parameters.get();
    table.insert(QStringLiteral("level"), effects::EffectParameter {QStringLiteral("Level"), 0.5f, {0.0f, 1.0f}});
    parameters = table;
}

platform::SharedTexture SolidFillEffect::encode(const effects::EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    platform::SharedTexture target = getOutputTexture(*input, output, device);
    if (!target)
        return nullptr;
    // Adding 0.5 rounds to nearest: 0.5 gives 128 and 1.0 gives 255. Levels beyond 0 to 1 would
    // not fit a byte.
    const auto level = std::uint8_t(state.value(QStringLiteral("level"), 0.5f) * 255.0f + 0.5f);
    commandBuffer.encode([target, level]() -> std::expected<void, platform::GfxError> {
        for (int y = 0; y < target->height(); ++y) {
            std::uint8_t* row = target->mutableRow(y);
            // Alpha gets the same value as the colours.
            std::memset(row, level, std::size_t(target->width()) * 4);
        }
        return {};
    });
    return target;
}

} // namespace tessaroy::test
