// One entry of an effect preset: an adjustment's type key ("blur", "colorGrading", any text) and its
// amount. Stored as {"type", "amount"}, both required. Plain value type; any thread.
#pragma once

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonKeyPath.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::effects {

struct PresetEffect {
    // The type keys the system names.
    struct EffectType {
        static constexpr const char* blur = "blur";
        static constexpr const char* brightness = "brightness";
        static constexpr const char* contrast = "contrast";
        static constexpr const char* saturation = "saturation";
        static constexpr const char* hue = "hue";
        static constexpr const char* colorGrading = "colorGrading";
        static constexpr const char* lut = "lut";
        static constexpr const char* chromaKey = "chromaKey";
        static constexpr const char* motionBlur = "motionBlur";
        static constexpr const char* particleSystem = "particleSystem";
    };

    QString type;
    float amount = 0;

    // "Color Grading" for "colorGrading", ...; another type with each word capitalised ("Glow").
    QString displayName() const;

    nlohmann::json toJson() const;
    static std::expected<PresetEffect, platform::JsonDecodeError> fromJson(
        const nlohmann::json& value, const platform::JsonKeyPath& path = {});

    bool operator==(const PresetEffect&) const = default;
};

} // namespace tessaroy::effects
