// 32-bit float values in our JSON documents: written in the shortest decimal form that reads back as
// the same float (whole values without a fractional part: 1, 0.5, 1.2), read from any JSON number that
// fits a float. Non-finite values are left to the encoder, which refuses them. Pure; any thread.
#pragma once

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonKeyPath.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <string_view>

namespace tessaroy::effects {

nlohmann::json floatToJson(float value);
std::expected<float, platform::JsonDecodeError> floatFromJson(
    const nlohmann::json& value, const platform::JsonKeyPath& path = {});
// The float under `key`; a missing key or null is a missing key.
std::expected<float, platform::JsonDecodeError> requireFloatField(
    const nlohmann::json& object, std::string_view key, const platform::JsonKeyPath& path = {});

} // namespace tessaroy::effects
