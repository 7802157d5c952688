/*
 * Gives every effect kind its defaults: a table-driven reset, an encode that hands the input
 * through, and a texture helper that needs no instance.
 */
#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

BaseVideoEffect::BaseVideoEffect(QString name, EffectCategory category, QString icon)
    : VideoEffect(std::move(name), category, std::move(icon))
{
}

void BaseVideoEffect::reset()
{
    // Looping over a copy of the keys keeps the loop independent of the table that
    // setParameterValue edits; each key is looked up again, and one no longer there is skipped.
    const QList<QString> keys = parameters->keys();
    for (const QString& key : keys) {
        const auto found = parameters->constFind(key);
        if (found != parameters->cend())
            setParameterValue(key, found->defaultValue);
    }
    announceChange();
}

platform::SharedTexture BaseVideoEffect::encode(const EffectRenderState&,
    const platform::SharedTexture& input, const platform::SharedTexture&, platform::CommandBuffer&,
    const platform::Device&) const
{
    return input;
}

platform::SharedTexture BaseVideoEffect::getOutputTexture(
    const platform::Texture& model, const platform::SharedTexture& pooled, const platform::Device& device)
{
    if (pooled)
        return pooled;
    platform::TextureDescriptor descriptor;
    descriptor.width = model.width();
    descriptor.height = model.height();
    descriptor.pixelFormat = model.pixelFormat();
    descriptor.usage = platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite
        | platform::TextureUsage::renderTarget;
    auto texture = device.makeTexture(descriptor);
    // A failed allocation becomes null here, so callers test the pointer and see no error value.
    return texture ? *texture : nullptr;
}

} // namespace tessaroy::effects
