/*
 * Converts between nlohmann::json values and the Qt and plain values that stored documents use. A
 * reader checks the JSON type first and the content second: a wrong type ends in wrongTypeError,
 * the right type with unusable content in corruptDataError, and both carry the key path as text.
 * The readers of strings share stdStringFromJson, while dates and rectangles go through
 * doubleFromJson, so one place refuses non-finite numbers. Dates are written with secondsOf and
 * matched against the same function when read, which lets milliseconds survive a round trip. No
 * state is kept between calls.
 */
#include "Platform/Json/JsonValues.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace tessaroy::platform {

namespace {

// Seconds from the Unix epoch to 2001-01-01T00:00:00Z, the origin of stored dates.
constexpr qint64 referenceDateMSecsSinceEpoch = 978'307'200'000;

bool isCanonicalUuidText(const std::string& text)
{
    // 32 hex digits and 4 hyphens. This already refuses the braced form (38 characters) and the
    // form without hyphens (32).
    if (text.size() != 36)
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const bool hyphenPlace = index == 8 || index == 13 || index == 18 || index == 23;
        const char c = text[index];
        const bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        // A hyphen is required at its four places and refused elsewhere, so a digit at index 8
        // fails just as a hyphen at index 9 does.
        if (hyphenPlace ? c != '-' : !isHex)
            return false;
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; callers must test for -1 before doing
// arithmetic with the result.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stored dates are read only this far from the reference date (some 278,000 years): up to here the
// doubles lie less than a millisecond apart, so each millisecond has a seconds value of its own.
constexpr double dateLimitSeconds = 8'796'093'022'208.0; // 2^43

// Writing and reading must share this exact division, since millisecondsOf compares its results
// with ==. Below dateLimitSeconds the millisecond count stays under 2^53, so its conversion to
// double is exact.
double secondsOf(qint64 milliseconds)
{
    return double(milliseconds) / 1000.0;
}

// The millisecond whose seconds value is `seconds`, if there is one, else the nearest: far from the
// reference date the rounded product is a millisecond off, which each save would carry further.
qint64 millisecondsOf(double seconds)
{
    const auto nearest = qint64(std::llround(seconds * 1000.0));
    // The rounded product is tried first, then its neighbours. A value with a finer fraction
    // matches none of them: 0.1234 gives 123, and neither 0.123, 0.122 nor 0.124 equals it, so 123
    // is returned.
    for (const qint64 candidate : {nearest, nearest - 1, nearest + 1})
        if (secondsOf(candidate) == seconds)
            return candidate;
    return nearest;
}

std::expected<std::string, JsonDecodeError> stdStringFromJson(
    const nlohmann::json& value, const JsonKeyPath& path)
{
    if (!value.is_string())
        return std::unexpected(wrongTypeError(value, path, "a string"));
    return value.get<std::string>();
}

} // namespace

JsonDecodeError wrongTypeError(const nlohmann::json& value, const JsonKeyPath& path, const char* expected)
{
    // For a number where text was due this reads "expected a string, found number"; only the type
    // is named, not the value.
    return {JsonDecodeError::Kind::wrongType, path.toString(),
        fmt::format("expected {}, found {}", expected, value.type_name())};
}

JsonDecodeError corruptDataError(const JsonKeyPath& path, std::string detail)
{
    return {JsonDecodeError::Kind::corruptData, path.toString(), std::move(detail)};
}

nlohmann::json uuidToJson(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::expected<QUuid, JsonDecodeError> uuidFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    auto text = stdStringFromJson(value, path);
    if (!text)
        return std::unexpected(text.error());
    // Checked before Qt parses the text, because QUuid::fromString also takes braces and answers
    // unparsable text with a null UUID instead of an error.
    if (!isCanonicalUuidText(*text))
        return std::unexpected(corruptDataError(path, "not a UUID"));
    return QUuid::fromString(QString::fromStdString(*text));
}

nlohmann::json dateToJson(const QDateTime& date)
{
    if (!date.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // Half past the first second of 2001 UTC is stored as 1.5; earlier dates come out negative.
    return secondsOf(date.toMSecsSinceEpoch() - referenceDateMSecsSinceEpoch);
}

std::expected<QDateTime, JsonDecodeError> dateFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    auto seconds = doubleFromJson(value, path);
    if (!seconds)
        return std::unexpected(seconds.error());
    // Must precede the rounding: under 2^43 seconds the product with 1000 stays below 8.8e15, well
    // inside qint64, and adding the epoch offset cannot overflow. The limit itself is refused,
    // since from there on doubles lie 2^-9 s, nearly 2 ms, apart.
    if (!(std::abs(*seconds) < dateLimitSeconds))
        return std::unexpected(corruptDataError(path, "date out of range"));
    const qint64 msecs = millisecondsOf(*seconds) + referenceDateMSecsSinceEpoch;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    if (!date.isValid())
        return std::unexpected(corruptDataError(path, "date out of range"));
    return date;
}

nlohmann::json bytesToJson(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

std::expected<QByteArray, JsonDecodeError> bytesFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    auto text = stdStringFromJson(value, path);
    if (!text)
        return std::unexpected(text.error());
    // Without the abort option Qt skips characters outside the Base64 alphabet and returns
    // whatever is left, so damaged text would pass as shorter data.
    auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(*text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::unexpected(corruptDataError(path, "not Base64"));
    return std::move(decoded.decoded);
}

nlohmann::json rectToJson(const QRectF& rect)
{
    return nlohmann::json::array(
        {nlohmann::json::array({rect.x(), rect.y()}), nlohmann::json::array({rect.width(), rect.height()})});
}

std::expected<QRectF, JsonDecodeError> rectFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    const auto isPair = [](const nlohmann::json& pair) {
        return pair.is_array() && pair.size() == 2 && pair[0].is_number() && pair[1].is_number();
    };
    // The whole shape is settled here, so the indexing below cannot leave an array. A mismatch is
    // reported at the rectangle's own path, not at the element that caused it.
    if (!value.is_array() || value.size() != 2 || !isPair(value[0]) || !isPair(value[1]))
        return std::unexpected(wrongTypeError(value, path, "[[x, y], [width, height]]"));
    double numbers[4] = {};
    for (std::size_t index = 0; index < 4; ++index) {
        // The index splits into pair and place: 0 and 1 are x and y, 2 is value[1][0], the width,
        // and 3 the height. A non-finite number is reported with the path of that very element.
        auto number = doubleFromJson(value[index / 2][index % 2], path.child(index / 2).child(index % 2));
        if (!number)
            return std::unexpected(number.error());
        numbers[index] = *number;
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

nlohmann::json colorToJson(RgbColor color)
{
    // Two digits per channel, zero-padded, keep the length at the 7 characters colorFromJson
    // demands: 26, 255, 0 becomes "#1AFF00".
    return fmt::format("#{:02X}{:02X}{:02X}", color.red, color.green, color.blue);
}

std::expected<RgbColor, JsonDecodeError> colorFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    auto text = stdStringFromJson(value, path);
    if (!text)
        return std::unexpected(text.error());
    // The length is tested first, so the digit reads below, up to index 6, stay inside the text.
    // Short forms such as "#FFF" are refused.
    if (text->size() != 7 || (*text)[0] != '#')
        return std::unexpected(corruptDataError(path, "not a #RRGGBB colour"));
    std::uint8_t channels[3] = {};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // Channel 0 reads characters 1 and 2, channel 1 reads 3 and 4, channel 2 reads 5 and 6.
        // "1A" gives 1 * 16 + 10 = 26.
        const int high = hexDigitValue((*text)[1 + 2 * channel]);
        const int low = hexDigitValue((*text)[2 + 2 * channel]);
        if (high < 0 || low < 0)
            return std::unexpected(corruptDataError(path, "not a #RRGGBB colour"));
        channels[channel] = std::uint8_t(high * 16 + low);
    }
    return RgbColor {channels[0], channels[1], channels[2]};
}

std::expected<bool, JsonDecodeError> boolFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    if (!value.is_boolean())
        return std::unexpected(wrongTypeError(value, path, "a Boolean"));
    return value.get<bool>();
}

std::expected<qint64, JsonDecodeError> integerFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    // Unsigned values come first because is_number_integer is true for them as well. The
    // comparison is made unsigned, before the cast: 9223372036854775807 passes, while one more
    // would turn negative.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::unexpected(corruptDataError(path, "integer out of range"));
        return qint64(value.get<std::uint64_t>());
    }
    // Numbers held as floating point are refused even when whole, so 3.0 is no integer here.
    if (!value.is_number_integer())
        return std::unexpected(wrongTypeError(value, path, "an integer"));
    return qint64(value.get<std::int64_t>());
}

std::expected<double, JsonDecodeError> doubleFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    if (!value.is_number())
        return std::unexpected(wrongTypeError(value, path, "a number"));
    // Integers beyond 2^53 may be rounded to the nearest double: 9007199254740993 reads as
    // 9007199254740992.
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return std::unexpected(corruptDataError(path, "number out of range"));
    return number;
}

std::expected<QString, JsonDecodeError> stringFromJson(const nlohmann::json& value, const JsonKeyPath& path)
{
    auto text = stdStringFromJson(value, path);
    if (!text)
        return std::unexpected(text.error());
    return QString::fromStdString(*text);
}

} // namespace tessaroy::platform
