/*
 * Converts one adjustment to and from JSON and derives the name shown for it. Any text is accepted
 * as a type when reading, so `displayName` has to cope with keys outside its table and builds a
 * name from the key itself.
 */
#include "Effects/PresetEffect.h"

#include "Effects/FloatJson.h"
#include "Platform/Json/JsonCodec.h"

#include <array>
#include <utility>

namespace tessaroy::effects {

QString PresetEffect::displayName() const
{
    static const std::array<std::pair<const char*, const char*>, 10> known = {{
        {EffectType::blur, "Blur"},
        {EffectType::brightness, "Brightness"},
        {EffectType::contrast, "Contrast"},
        {EffectType::saturation, "Saturation"},
        {EffectType::hue, "Hue"},
        {EffectType::colorGrading, "Color Grading"},
        {EffectType::lut, "LUT"},
        {EffectType::chromaKey, "Chroma Key"},
        {EffectType::motionBlur, "Motion Blur"},
        {EffectType::particleSystem, "Particle System"},
    }};
    for (const auto& [key, name] : known) {
        // The match is exact, case included: "colorGrading" gives "Color Grading", but
        // "colorgrading" falls through and becomes "Colorgrading".
        if (type == QLatin1String(key))
            return QString::fromLatin1(name);
    }
    // Lowered first, so capitals inside a word are lost: "GLOW edge" becomes "Glow Edge".
    QString capitalized = type.toLower();
    bool wordStart = true;
    for (QChar& character : capitalized) {
        const bool separator
            = character == ' ' || character == '\t' || character == '\n' || character == '\r';
        if (wordStart && !separator)
            character = character.toUpper();
        // Only the four characters above start a new word, so "soft-glow" becomes "Soft-glow".
        wordStart = separator;
    }
    return capitalized;
}

nlohmann::json PresetEffect::toJson() const
{
    return nlohmann::json {{"type", type.toStdString()}, {"amount", floatToJson(amount)}};
}

std::expected<PresetEffect, platform::JsonDecodeError> PresetEffect::fromJson(
    const nlohmann::json& value, const platform::JsonKeyPath& path)
{
    if (!value.is_object())
        return std::unexpected(platform::wrongTypeError(value, path, "an object"));
    // `path` is where this entry sits in the enclosing document; it is passed on so that errors
    // name the member from there.
    auto type = platform::requireField<QString>(value, "type", path);
    if (!type)
        return std::unexpected(type.error());
    auto amount = requireFloatField(value, "amount", path);
    if (!amount)
        return std::unexpected(amount.error());
    return PresetEffect {std::move(*type), *amount};
}

} // namespace tessaroy::effects
