// A stored set of simple adjustments: an id (also its file's name), a display name, typed amounts in
// order, and a blur amount with its own switch. Stored as one JSON object with all five members
// required. Plain value type; any thread.
#pragma once

#include "Effects/PresetEffect.h"
#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonEncodeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::effects {

struct Preset {
    QString id;
    QString name;
    QList<PresetEffect> effects;
    float blurAmount = 0;
    bool isBlurEnabled = false;

    nlohmann::json toJson() const;
    static std::expected<Preset, platform::JsonDecodeError> fromJson(const nlohmann::json& value);

    // Compact UTF-8 JSON; refused when an amount is not a finite number.
    std::expected<QByteArray, platform::JsonEncodeError> encode() const;
    static std::expected<Preset, platform::JsonDecodeError> decode(QByteArrayView data);

    bool operator==(const Preset&) const = default;
};

} // namespace tessaroy::effects
