#include "Effects/FloatJson.h"

#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonValues.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>

namespace tessaroy::effects {

nlohmann::json floatToJson(float value)
{
    if (!std::isfinite(value))
        return double(value);
    // Integers of this size are exact in a float, so they read back unchanged.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f)
        return std::int64_t(value);
    // The double nearest the float's shortest text, which the JSON writer prints as that same text.
    return std::stod(fmt::format("{}", value));
}

std::expected<float, platform::JsonDecodeError> floatFromJson(
    const nlohmann::json& value, const platform::JsonKeyPath& path)
{
    auto number = platform::doubleFromJson(value, path);
    if (!number)
        return std::unexpected(number.error());
    if (std::fabs(*number) > double(std::numeric_limits<float>::max()))
        return std::unexpected(platform::corruptDataError(path, "number out of range"));
    return float(*number);
}

std::expected<float, platform::JsonDecodeError> requireFloatField(
    const nlohmann::json& object, std::string_view key, const platform::JsonKeyPath& path)
{
    auto number = platform::requireField<double>(object, key, path);
    if (!number)
        return std::unexpected(number.error());
    return floatFromJson(*number, path.child(key));
}

} // namespace tessaroy::effects
