// The JSON forms of the value kinds our files share: identifiers as upper-case UUID strings,
// points in time as seconds since 2001-01-01T00:00:00Z, byte strings as Base64, rectangles as
// [[x, y], [width, height]] and colours as "#RRGGBB". Readers name the key path in their errors.
// Pure functions; any thread.
#pragma once

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonKeyPath.h"
#include "Platform/Json/RgbColor.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::platform {

nlohmann::json uuidToJson(const QUuid& uuid);
// Only the 36-character hyphenated form, in either case.
std::expected<QUuid, JsonDecodeError> uuidFromJson(const nlohmann::json& value, const JsonKeyPath& path = {});

// An invalid date becomes NaN, which the encoder then refuses. A date within some 278,000 years of
// 2001 reads back to the millisecond it was written with; a farther one is refused when read.
nlohmann::json dateToJson(const QDateTime& date);
std::expected<QDateTime, JsonDecodeError> dateFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});

nlohmann::json bytesToJson(const QByteArray& bytes);
std::expected<QByteArray, JsonDecodeError> bytesFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});

nlohmann::json rectToJson(const QRectF& rect);
std::expected<QRectF, JsonDecodeError> rectFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});

// Written in upper case, read in either case.
nlohmann::json colorToJson(RgbColor color);
std::expected<RgbColor, JsonDecodeError> colorFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});

std::expected<bool, JsonDecodeError> boolFromJson(const nlohmann::json& value, const JsonKeyPath& path = {});
// A JSON integer within the signed 64-bit range.
std::expected<qint64, JsonDecodeError> integerFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});
// Any finite JSON number, integers included.
std::expected<double, JsonDecodeError> doubleFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});
std::expected<QString, JsonDecodeError> stringFromJson(
    const nlohmann::json& value, const JsonKeyPath& path = {});

// The error for a value of another JSON type than the one expected ("a string", "an array").
JsonDecodeError wrongTypeError(const nlohmann::json& value, const JsonKeyPath& path, const char* expected);
JsonDecodeError corruptDataError(const JsonKeyPath& path, std::string detail);

} // namespace tessaroy::platform
