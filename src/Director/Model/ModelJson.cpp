/*
 * Narrows JSON numbers to the smaller types the director's records hold. Each is read wide and
 * range-checked before the cast, so an oversized value becomes an error at its key.
 */
#include "Director/Model/ModelJson.h"

#include <cmath>
#include <limits>

namespace tessaroy::director {

std::expected<float, platform::JsonDecodeError> requireFloatField(
    const nlohmann::json& object, std::string_view key, const platform::JsonKeyPath& path)
{
    auto number = platform::requireField<double>(object, key, path);
    if (!number)
        return std::unexpected(number.error());
    // Checked first because casting a double beyond the float range is undefined: 1e39 is refused,
    // 0.1 merely loses precision.
    if (std::abs(*number) > double(std::numeric_limits<float>::max()))
        return std::unexpected(platform::corruptDataError(path.child(key), "number out of range"));
    return float(*number);
}

std::expected<std::optional<std::uint16_t>, platform::JsonDecodeError> optionalPortField(
    const nlohmann::json& object, std::string_view key, const platform::JsonKeyPath& path)
{
    auto number = platform::optionalField<qint64>(object, key, path);
    if (!number)
        return std::unexpected(number.error());
    if (!*number)
        return std::optional<std::uint16_t> {};
    // Without this test 65536 would wrap to port 0.
    if (**number < 0 || **number > std::numeric_limits<std::uint16_t>::max())
        return std::unexpected(platform::corruptDataError(path.child(key), "port out of range"));
    return std::optional<std::uint16_t> {std::uint16_t(**number)};
}

} // namespace tessaroy::director
