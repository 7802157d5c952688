// One mechanism for reading and writing every stored record as JSON.
//
// JsonCodec<T> knows the JSON form of T. It covers the shared value kinds, lists (arrays),
// string-keyed maps (objects), enumerations with a rawValueTable (their raw string) and records
// that describe their fields with a static jsonFields():
//
//   static constexpr auto jsonFields()
//   {
//       return std::tuple {jsonField("name", &Layer::name), jsonField("opacity", &Layer::opacity)};
//   }
//
// Every field is required on reading except those of type std::optional, which are written
// only when they hold a value and read as empty when the key is missing or null. Unknown keys
// are ignored. Errors carry the key path of the offending value. Pure; any thread.
#pragma once

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonKeyPath.h"
#include "Platform/Json/JsonText.h"
#include "Platform/Json/JsonValues.h"
#include "Platform/Json/RawValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace tessaroy::platform {

template<class T>
struct JsonCodec;

// One described field of a record: its key and where it lives.
template<class Record, class Member>
struct JsonField {
    std::string_view key;
    Member Record::*member;
};

template<class Record, class Member>
constexpr JsonField<Record, Member> jsonField(std::string_view key, Member Record::*member)
{
    return {key, member};
}

template<class T>
concept JsonRecord = requires
{
    T::jsonFields();
};

template<class T>
nlohmann::json toJson(const T& value)
{
    return JsonCodec<T>::encode(value);
}

template<class T>
std::expected<T, JsonDecodeError> fromJson(const nlohmann::json& value, const JsonKeyPath& path = {})
{
    return JsonCodec<T>::decode(value, path);
}

// The value under key of a JSON object; a missing key or null is a missing key.
template<class T>
std::expected<T, JsonDecodeError> requireField(
    const nlohmann::json& object, std::string_view key, const JsonKeyPath& path = {})
{
    if (!object.is_object())
        return std::unexpected(wrongTypeError(object, path, "an object"));
    const JsonKeyPath fieldPath = path.child(key);
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::unexpected(JsonDecodeError {JsonDecodeError::Kind::missingKey, fieldPath.toString(),
            found == object.end() ? "not found" : "null"});
    return fromJson<T>(*found, fieldPath);
}

// The value under key of a JSON object, or no value when the key is missing or null.
template<class T>
std::expected<std::optional<T>, JsonDecodeError> optionalField(
    const nlohmann::json& object, std::string_view key, const JsonKeyPath& path = {})
{
    if (!object.is_object())
        return std::unexpected(wrongTypeError(object, path, "an object"));
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::optional<T> {};
    auto value = fromJson<T>(*found, path.child(key));
    if (!value)
        return std::unexpected(value.error());
    return std::optional<T> {std::move(*value)};
}

// The record or value as compact JSON text; a non-finite number anywhere is refused.
template<class T>
std::expected<QByteArray, JsonEncodeError> encodeAsJson(const T& value)
{
    return encodeJson(toJson(value));
}

template<class T>
std::expected<T, JsonDecodeError> decodeFromJson(QByteArrayView text, const CancellationToken& cancel = {})
{
    auto document = decodeJson(text, cancel);
    if (!document)
        return std::unexpected(document.error());
    return fromJson<T>(*document);
}

// Value kinds with helpers of their own.
template<class T, auto encoder, auto decoder>
struct JsonValueCodec {
    static nlohmann::json encode(const T& value) { return encoder(value); }
    static std::expected<T, JsonDecodeError> decode(const nlohmann::json& json, const JsonKeyPath& path)
    {
        return decoder(json, path);
    }
};

template<class T>
nlohmann::json plainJson(const T& value)
{
    return value;
}

inline nlohmann::json stringToJson(const QString& text)
{
    return text.toStdString();
}

// clang-format off
template<> struct JsonCodec<bool> : JsonValueCodec<bool, plainJson<bool>, boolFromJson> {};
template<> struct JsonCodec<qint64> : JsonValueCodec<qint64, plainJson<qint64>, integerFromJson> {};
template<> struct JsonCodec<double> : JsonValueCodec<double, plainJson<double>, doubleFromJson> {};
template<> struct JsonCodec<QString> : JsonValueCodec<QString, stringToJson, stringFromJson> {};
template<> struct JsonCodec<QUuid> : JsonValueCodec<QUuid, uuidToJson, uuidFromJson> {};
template<> struct JsonCodec<QDateTime> : JsonValueCodec<QDateTime, dateToJson, dateFromJson> {};
template<> struct JsonCodec<QByteArray> : JsonValueCodec<QByteArray, bytesToJson, bytesFromJson> {};
template<> struct JsonCodec<QRectF> : JsonValueCodec<QRectF, rectToJson, rectFromJson> {};
template<> struct JsonCodec<RgbColor> : JsonValueCodec<RgbColor, colorToJson, colorFromJson> {};
// clang-format on

template<HasRawValues E>
struct JsonCodec<E> {
    static nlohmann::json encode(E value) { return std::string(rawValue(value)); }

    static std::expected<E, JsonDecodeError> decode(const nlohmann::json& json, const JsonKeyPath& path)
    {
        if (!json.is_string())
            return std::unexpected(wrongTypeError(json, path, "a string"));
        const auto& text = json.get_ref<const std::string&>();
        if (auto value = fromRawValue<E>(text))
            return *value;
        return std::unexpected(corruptDataError(path, "unknown value \"" + text + "\""));
    }
};

template<class T>
struct JsonCodec<QList<T>> {
    static nlohmann::json encode(const QList<T>& list)
    {
        nlohmann::json array = nlohmann::json::array();
        for (const T& element : list)
            array.push_back(toJson(element));
        return array;
    }

    static std::expected<QList<T>, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path)
    {
        if (!json.is_array())
            return std::unexpected(wrongTypeError(json, path, "an array"));
        QList<T> list;
        list.reserve(qsizetype(json.size()));
        for (std::size_t index = 0; index < json.size(); ++index) {
            auto element = fromJson<T>(json[index], path.child(index));
            if (!element)
                return std::unexpected(element.error());
            list.append(std::move(*element));
        }
        return list;
    }
};

template<class T>
struct JsonCodec<QMap<QString, T>> {
    static nlohmann::json encode(const QMap<QString, T>& map)
    {
        nlohmann::json object = nlohmann::json::object();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            object[entry.key().toStdString()] = toJson(entry.value());
        return object;
    }

    static std::expected<QMap<QString, T>, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path)
    {
        if (!json.is_object())
            return std::unexpected(wrongTypeError(json, path, "an object"));
        QMap<QString, T> map;
        for (const auto& [key, member] : json.items()) {
            auto value = fromJson<T>(member, path.child(key));
            if (!value)
                return std::unexpected(value.error());
            map.insert(QString::fromStdString(key), std::move(*value));
        }
        return map;
    }
};

template<class M>
inline constexpr bool isOptional = false;
template<class M>
inline constexpr bool isOptional<std::optional<M>> = true;

// Declared here and defined in JsonRecordCodec.h, so that each record's codec (and every codec of
// the records it holds) is compiled once, in the file that instantiates it for its record types
// (`template struct platform::JsonRecordCodec<Record>;`), not in every file that reads or writes
// one. A class of its own because GCC 12 gives the members that a constrained partial
// specialization only declares internal linkage when another one has the same form.
template<class T>
struct JsonRecordCodec {
    static nlohmann::json encode(const T& record);
    static std::expected<T, JsonDecodeError> decode(const nlohmann::json& json, const JsonKeyPath& path);

private:
    template<class Member>
    static void encodeField(nlohmann::json& object, const T& record, const JsonField<T, Member>& field);

    template<class Member>
    static bool decodeField(const nlohmann::json& object, const JsonKeyPath& path, T& record,
        const JsonField<T, Member>& field, std::optional<JsonDecodeError>& error);
};

template<JsonRecord T>
struct JsonCodec<T> : JsonRecordCodec<T> {
};

} // namespace tessaroy::platform
