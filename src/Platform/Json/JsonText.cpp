#include "Platform/Json/JsonText.h"

#include "Platform/Json/JsonKeyPath.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace tessaroy::platform {

namespace {

// Far deeper than any record; bounds the recursion of the checks below on hostile input.
constexpr int maximumDepth = 128;

struct NonFiniteNumber {
    std::string keyPath;
    std::string value;
};

std::optional<NonFiniteNumber> findNonFiniteNumber(const nlohmann::json& value, const JsonKeyPath& path)
{
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number))
            return std::nullopt;
        return NonFiniteNumber {path.toString(),
            std::isnan(number) ? "NaN"
                : number > 0   ? "Infinity"
                               : "-Infinity"};
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (auto found = findNonFiniteNumber(member, path.child(key)))
                return found;
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (auto found = findNonFiniteNumber(value[index], path.child(index)))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::expected<nlohmann::json, JsonDecodeError> decodeJson(QByteArrayView text)
{
    bool tooDeep = false;
    const auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maximumDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(JsonDecodeError {JsonDecodeError::Kind::corruptData, {}, error.what()});
    }
    if (tooDeep)
        return std::unexpected(JsonDecodeError {JsonDecodeError::Kind::corruptData, {}, "nested too deeply"});
    return document;
}

std::expected<QByteArray, JsonEncodeError> encodeJson(const nlohmann::json& document)
{
    // nlohmann would write NaN as null, which reads back as a missing value: refuse instead.
    if (auto found = findNonFiniteNumber(document, {}))
        return std::unexpected(
            JsonEncodeError {JsonEncodeError::Kind::nonFiniteNumber, found->keyPath, found->value});
    try {
        return QByteArray::fromStdString(document.dump());
    } catch (const nlohmann::json::exception&) {
        return std::unexpected(JsonEncodeError {JsonEncodeError::Kind::invalidText, {}});
    }
}

std::string formatNumberCLocale(double value)
{
    // fmt ignores the process locale unless asked, and prints the shortest round-trip form.
    return fmt::format("{}", value);
}

} // namespace tessaroy::platform
