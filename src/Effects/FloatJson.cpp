#include "Effects/FloatJson.h"

#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonValues.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tessaroy::effects {

nlohmann::json floatToJson(float value)
{
    if (!std::isfinite(value))
        return double(value);
    // Integers of this size are exact in a float, so they read back unchanged.
    // -0 stays a double, so its sign comes back.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f && !(value == 0 && std::signbit(value)))
        return std::int64_t(value);
    // The double nearest the float's shortest text, which the JSON writer prints as that same text.
    const std::string text = fmt::format("{}", value);
    double shortest = 0;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    // The shortest text of the largest floats lies beyond them; the exact value reads everywhere.
    if (std::fabs(shortest) > double(std::numeric_limits<float>::max()))
        return double(value);
    return shortest;
}

std::expected<float, platform::JsonDecodeError> floatFromJson(
    const nlohmann::json& value, const platform::JsonKeyPath& path)
{
    auto number = platform::doubleFromJson(value, path);
    if (!number)
        return std::unexpected(number.error());
    // Halfway between the largest float and the next power of two: from there on a number rounds to
    // infinity; below it, to a finite float.
    constexpr double firstOutOfRange = 0x1.ffffffp+127;
    if (!(std::fabs(*number) < firstOutOfRange))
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
