/*
 * Turns a preset into JSON and back, in two layers: `toJson` and `fromJson` work on the JSON
 * value, `encode` and `decode` add the step to and from bytes. Reading checks one member after
 * another and returns the first error, so a caller gets a complete preset or none. Only the five
 * known names are looked up; other members are ignored and are gone after the next write.
 */
#include "Effects/Preset.h"

#include "Effects/FloatJson.h"
#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonText.h"

namespace tessaroy::effects {

nlohmann::json Preset::toJson() const
{
    // Made an array explicitly: a default JSON value is null, and a preset without effects would
    // then be written as null, which `fromJson` refuses.
    nlohmann::json list = nlohmann::json::array();
    for (const PresetEffect& effect : effects)
        list.push_back(effect.toJson());
    return nlohmann::json {
        {"id", id.toStdString()},
        {"name", name.toStdString()},
        {"effects", std::move(list)},
        {"blurAmount", floatToJson(blurAmount)},
        {"isBlurEnabled", isBlurEnabled},
    };
}

std::expected<Preset, platform::JsonDecodeError> Preset::fromJson(const nlohmann::json& value)
{
    if (!value.is_object())
        return std::unexpected(platform::wrongTypeError(value, {}, "an object"));
    Preset preset;
    auto id = platform::requireField<QString>(value, "id");
    if (!id)
        return std::unexpected(id.error());
    preset.id = std::move(*id);
    auto name = platform::requireField<QString>(value, "name");
    if (!name)
        return std::unexpected(name.error());
    preset.name = std::move(*name);
    // Looked up by hand, as the list needs a path for each element. An absent member and a null
    // one give the same error kind, told apart by the detail text.
    const auto effects = value.find("effects");
    if (effects == value.end() || effects->is_null())
        return std::unexpected(platform::JsonDecodeError {platform::JsonDecodeError::Kind::missingKey,
            "effects", effects == value.end() ? "not found" : "null"});
    // The root is named: a path refers to its parent, so a temporary root would die under it.
    const platform::JsonKeyPath root;
    const platform::JsonKeyPath effectsPath = root.child("effects");
    if (!effects->is_array())
        return std::unexpected(platform::wrongTypeError(*effects, effectsPath, "an array"));
    for (std::size_t index = 0; index < effects->size(); ++index) {
        // The index goes into the path, so an error inside an entry tells which one it was. One
        // bad entry refuses the whole preset.
        auto effect = PresetEffect::fromJson((*effects)[index], effectsPath.child(index));
        if (!effect)
            return std::unexpected(effect.error());
        preset.effects.append(std::move(*effect));
    }
    auto blurAmount = requireFloatField(value, "blurAmount");
    if (!blurAmount)
        return std::unexpected(blurAmount.error());
    preset.blurAmount = *blurAmount;
    auto isBlurEnabled = platform::requireField<bool>(value, "isBlurEnabled");
    if (!isBlurEnabled)
        return std::unexpected(isBlurEnabled.error());
    preset.isBlurEnabled = *isBlurEnabled;
    return preset;
}

std::expected<QByteArray, platform::JsonEncodeError> Preset::encode() const
{
    return platform::encodeJson(toJson());
}

std::expected<Preset, platform::JsonDecodeError> Preset::decode(QByteArrayView data)
{
    auto document = platform::decodeJson(data);
    if (!document)
        return std::unexpected(document.error());
    return fromJson(*document);
}

} // namespace tessaroy::effects
