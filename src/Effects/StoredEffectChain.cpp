/*
 * Turns an effect chain into JSON and back. Writing walks the chain and stores each effect under
 * its name, which reading hands to the registry to make the effect again. Reading checks the
 * chain's own fields, then builds the effects one by one, and the first error ends it. The chain
 * is made and the caller's list extended only after all effects were read, so a failure leaves
 * nothing half done.
 */
#include "Effects/StoredEffectChain.h"

#include "Effects/EffectRegistry.h"
#include "Effects/FloatJson.h"
#include "Platform/Json/JsonCodec.h"

namespace tessaroy::effects {

namespace {

// The name doubles as the stored kind, so an effect whose name was changed would be looked up
// under the new name on reading.
nlohmann::json effectToJson(const BaseVideoEffect& effect)
{
    nlohmann::json parameters = nlohmann::json::object();
    for (auto entry = effect.parameters->cbegin(); entry != effect.parameters->cend(); ++entry)
        parameters[entry.key().toStdString()] = floatToJson(entry->value);
    return nlohmann::json {{"type", effect.name->toStdString()}, {"isEnabled", effect.isEnabled.get()},
        {"parameters", std::move(parameters)}};
}

std::expected<SharedBaseVideoEffect, platform::JsonDecodeError> effectFromJson(
    const nlohmann::json& document, const platform::JsonKeyPath& path, QStringList& unknownKinds)
{
    auto type = platform::requireField<QString>(document, "type", path);
    if (!type)
        return std::unexpected(type.error());
    auto enabled = platform::requireField<bool>(document, "isEnabled", path);
    if (!enabled)
        return std::unexpected(enabled.error());
    const auto parameters = document.find("parameters");
    const platform::JsonKeyPath parametersPath = path.child("parameters");
    // An absent key and a value of another type are reported as different errors, both with the
    // full path. An empty object passes and leaves the table as the effect was made with it.
    if (parameters == document.end() || !parameters->is_object())
        return std::unexpected(parameters == document.end()
                ? platform::JsonDecodeError {platform::JsonDecodeError::Kind::missingKey,
                    parametersPath.toString(), "not found"}
                : platform::wrongTypeError(*parameters, parametersPath, "an object"));

    SharedBaseVideoEffect effect = EffectRegistry::shared().createEffect(*type);
    const bool known = effect != nullptr;
    if (!known) {
        effect = makeEffect<BaseVideoEffect>(*type, EffectCategory::stylize, QStringLiteral("questionmark"));
        unknownKinds.append(*type);
    }
    // The edits go to a copy, since a write to the published field renews the render state and
    // notifies listeners. Assigning the table once after the loop does that a single time for all
    // values.
    EffectParameterTable table = effect->parameters;
    for (const auto& [key, stored] : parameters->items()) {
        // Each value must decode, even one whose key is dropped below, or the whole chain is
        // refused. It is not held to the parameter's range here.
        auto value = floatFromJson(stored, parametersPath.child(key));
        if (!value)
            return std::unexpected(value.error());
        const QString name = QString::fromStdString(key);
        if (known) {
            // Values of keys this kind no longer has are dropped; its own keep their defaults.
            if (const auto found = table.find(name); found != table.end())
                found->value = *value;
        } else {
            // No range is known for this key, so both limits are the stored value: 0.7 gets the
            // range 0.7 to 0.7.
            table.insert(name, EffectParameter(name, *value, {*value, *value}));
        }
    }
    effect->parameters = std::move(table);
    effect->isEnabled = *enabled;
    return effect;
}

} // namespace

nlohmann::json storedChainToJson(const EffectChain& chain)
{
    nlohmann::json effects = nlohmann::json::array();
    for (const SharedBaseVideoEffect& effect : chain.effects.get())
        effects.push_back(effectToJson(*effect));
    return nlohmann::json {{"name", chain.name->toStdString()}, {"isEnabled", chain.isEnabled.get()},
        {"opacity", floatToJson(chain.opacity)}, {"effects", std::move(effects)}};
}

std::expected<SharedEffectChain, platform::JsonDecodeError> storedChainFromJson(
    const nlohmann::json& document, QStringList& unknownKinds)
{
    if (!document.is_object())
        return std::unexpected(platform::wrongTypeError(document, {}, "an object"));
    auto name = platform::requireField<QString>(document, "name");
    if (!name)
        return std::unexpected(name.error());
    auto enabled = platform::requireField<bool>(document, "isEnabled");
    if (!enabled)
        return std::unexpected(enabled.error());
    auto opacity = requireFloatField(document, "opacity");
    if (!opacity)
        return std::unexpected(opacity.error());
    const platform::JsonKeyPath root;
    const platform::JsonKeyPath effectsPath = root.child("effects");
    const auto effects = document.find("effects");
    if (effects == document.end() || !effects->is_array())
        return std::unexpected(effects == document.end()
                ? platform::JsonDecodeError {platform::JsonDecodeError::Kind::missingKey, "effects",
                    "not found"}
                : platform::wrongTypeError(*effects, effectsPath, "an array"));

    // Names gather in a local list, so the caller's stays untouched if a later effect fails. Two
    // effects of the same unknown kind add the name twice.
    QStringList unknown;
    std::vector<SharedBaseVideoEffect> made;
    for (std::size_t index = 0; index < effects->size(); ++index) {
        // The index becomes part of the path, so an error tells which effect it came from.
        auto effect = effectFromJson((*effects)[index], effectsPath.child(index), unknown);
        if (!effect)
            return std::unexpected(effect.error());
        made.push_back(std::move(*effect));
    }
    auto chain = EffectChain::make(std::move(*name));
    chain->isEnabled = *enabled;
    chain->opacity = *opacity;
    // Added in array order, which is the order they were written in; the pointers in the vector
    // are moved out and not used again.
    for (SharedBaseVideoEffect& effect : made)
        chain->addEffect(std::move(effect));
    unknownKinds += unknown;
    return chain;
}

} // namespace tessaroy::effects
