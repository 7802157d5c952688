// The codec of records with jsonFields(), for the one file that instantiates it for a set of record
// types; every other file includes only JsonCodec.h and links to those instantiations.
#pragma once

#include "Platform/Json/JsonCodec.h"

namespace tessaroy::platform {

template<class T>
nlohmann::json JsonRecordCodec<T>::encode(const T& record)
{
    // Starts as an object, not null, so a record whose optional fields are all empty still writes
    // {} and can be decoded again.
    nlohmann::json object = nlohmann::json::object();
    std::apply([&](const auto&... field) { (encodeField(object, record, field), ...); }, T::jsonFields());
    return object;
}

template<class T>
std::expected<T, JsonDecodeError> JsonRecordCodec<T>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    // The field helpers check this too, but a record that describes no fields never reaches them.
    if (!json.is_object())
        return std::unexpected(wrongTypeError(json, path, "an object"));
    // Needs a default constructor; members that jsonFields() doesn't name keep their default
    // values.
    T record;
    std::optional<JsonDecodeError> error;
    // The && fold stops at the first field that fails, so the error reported is the first in
    // jsonFields() order.
    std::apply([&](const auto&... field) { (decodeField(json, path, record, field, error) && ...); },
        T::jsonFields());
    if (error)
        return std::unexpected(std::move(*error));
    return record;
}

template<class T>
template<class Member>
void JsonRecordCodec<T>::encodeField(
    nlohmann::json& object, const T& record, const JsonField<T, Member>& field)
{
    const Member& value = record.*field.member;
    if constexpr (isOptional<Member>) {
        if (value)
            object[std::string(field.key)] = toJson(*value);
    } else {
        object[std::string(field.key)] = toJson(value);
    }
}

template<class T>
template<class Member>
bool JsonRecordCodec<T>::decodeField(const nlohmann::json& object, const JsonKeyPath& path, T& record,
    const JsonField<T, Member>& field, std::optional<JsonDecodeError>& error)
{
    // The two helpers return different types; if constexpr drops the other branch, so the lambda
    // has a single return type.
    auto value = [&] {
        if constexpr (isOptional<Member>)
            return optionalField<typename Member::value_type>(object, field.key, path);
        else
            return requireField<Member>(object, field.key, path);
    }();
    if (!value) {
        error = std::move(value.error());
        return false;
    }
    // For an optional field, a missing key arrives here as a successful empty optional, not as an
    // error.
    record.*field.member = std::move(*value);
    return true;
}

} // namespace tessaroy::platform
