/*
 * Keeps an effect's published fields and the immutable state that rendering reads in step. Writes
 * to the switch or the parameters build a new state before listeners are told, while name,
 * category and icon only send the change signal. Both apply forms take the latest state and hand
 * it to the kind's own encoder.
 */
#include "Effects/VideoEffect.h"

namespace tessaroy::effects {

VideoEffect::VideoEffect(QString name, EffectCategory category, QString icon)
    : name(this, std::move(name))
    , category(this, category)
    , icon(this, std::move(icon))
    , isEnabled(this, true)
    , parameters(this, {})
    , id_(QUuid::createUuid())
    , renderState_(std::make_shared<const EffectRenderState>())
{
    // The fields are connected last, so their initial values send nothing and the default state
    // stays until the first write that renews it.
    const auto stored = [this](auto&&...) { changed.emit(); };
    const auto renderInputStored = [this](auto&&...) { publishRenderState(); };
    fieldSubscriptions_ += this->name.didChange.connect(stored);
    fieldSubscriptions_ += this->category.didChange.connect(stored);
    fieldSubscriptions_ += this->icon.didChange.connect(stored);
    fieldSubscriptions_ += isEnabled.didChange.connect(renderInputStored);
    fieldSubscriptions_ += parameters.didChange.connect(renderInputStored);
}

VideoEffect::~VideoEffect() = default;

QString VideoEffect::idText() const
{
    return id_.toString(QUuid::WithoutBraces).toUpper();
}

bool VideoEffect::setParameterValue(const QString& key, float value)
{
    // Checked first because indexing the table with a missing key would insert it.
    if (!parameters->contains(key))
        return false;
    EffectParameterTable table = parameters;
    table[key].value = value;
    parameters = std::move(table);
    return true;
}

platform::SharedTexture VideoEffect::apply(const platform::SharedTexture& input,
    const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
    const platform::Device& device) const
{
    return encode(*renderState(), input, output, commandBuffer, device);
}

platform::SharedTexture VideoEffect::apply(const platform::SharedTexture& input,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    return apply(input, nullptr, commandBuffer, device);
}

void VideoEffect::publishRenderState()
{
    // Renewed before the signal, so a listener that fetches the render state gets the new one.
    renewRenderState();
    changed.emit();
}

void VideoEffect::announceChange()
{
    objectWillChange.emit();
    changed.emit();
}

void VideoEffect::renewRenderState()
{
    // Filled completely before it is stored; a render holding the previous state keeps it
    // unchanged.
    auto state = std::make_shared<EffectRenderState>();
    state->isEnabled = isEnabled;
    state->parameters = parameters;
    state->attachment = renderAttachment();
    renderState_.store(std::move(state));
}

} // namespace tessaroy::effects
