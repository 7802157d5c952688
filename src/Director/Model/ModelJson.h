// Readers of the number fields that the director's records share in their JSON form: 32-bit floats
// and 16-bit ports, refused when they do not fit. Pure; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <cstdint>
#include <optional>

namespace tessaroy::director {

std::expected<float, platform::JsonDecodeError> requireFloatField(
    const nlohmann::json& object, std::string_view key, const platform::JsonKeyPath& path);
// Missing or null gives none; a number outside 0 to 65535 is refused.
std::expected<std::optional<std::uint16_t>, platform::JsonDecodeError> optionalPortField(
    const nlohmann::json& object, std::string_view key, const platform::JsonKeyPath& path);

} // namespace tessaroy::director
