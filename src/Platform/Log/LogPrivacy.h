// Marks log arguments public or private. A private argument prints "<private>" unless private
// values are revealed for debugging (TESSAROY_LOG_PRIVATE=1 in the environment, read once, or
// setLogRevealsPrivate). An unmarked argument follows the system-log rule: numbers, booleans
// and enumerations are public, text, URLs and every other type are private. Wrappers refer to
// their argument: build them inside the log call. Any thread.
#pragma once

#include "Platform/Log/QtFormatters.h"

#include <fmt/format.h>

#include <type_traits>

namespace tessaroy::platform {

bool logRevealsPrivate();
void setLogRevealsPrivate(bool reveal);

template<typename T>
using LogHeld = std::conditional_t<std::is_class_v<T>, const T&, T>;

template<typename T>
struct PrivateLogArgument {
    LogHeld<T> value;
};

template<typename T>
struct PublicLogArgument {
    LogHeld<T> value;
};

template<typename T>
PrivateLogArgument<std::decay_t<const T>> logPrivate(const T& value)
{
    return {value};
}

template<typename T>
PublicLogArgument<std::decay_t<const T>> logPublic(const T& value)
{
    return {value};
}

template<typename T>
inline constexpr bool isLogPrivacyMarked = false;
template<typename T>
inline constexpr bool isLogPrivacyMarked<PrivateLogArgument<T>> = true;
template<typename T>
inline constexpr bool isLogPrivacyMarked<PublicLogArgument<T>> = true;

template<typename T>
decltype(auto) withDefaultLogPrivacy(const T& value)
{
    using Decayed = std::decay_t<const T>;
    if constexpr (isLogPrivacyMarked<Decayed> || std::is_arithmetic_v<Decayed> || std::is_enum_v<Decayed>)
        return (value);
    else
        return logPrivate(value);
}

// The type an argument is formatted as, once its privacy is settled.
template<typename T>
using LogArgument
    = std::remove_cvref_t<decltype(withDefaultLogPrivacy(std::declval<const std::remove_cvref_t<T>&>()))>;

} // namespace tessaroy::platform

template<typename T>
struct fmt::formatter<tessaroy::platform::PublicLogArgument<T>> : fmt::formatter<T> {
    auto format(const tessaroy::platform::PublicLogArgument<T>& argument, fmt::format_context& context) const
    {
        return fmt::formatter<T>::format(argument.value, context);
    }
};

template<typename T>
struct fmt::formatter<tessaroy::platform::PrivateLogArgument<T>> : fmt::formatter<T> {
    auto format(const tessaroy::platform::PrivateLogArgument<T>& argument, fmt::format_context& context) const
    {
        if (!tessaroy::platform::logRevealsPrivate())
            return fmt::format_to(context.out(), "<private>");
        return fmt::formatter<T>::format(argument.value, context);
    }
};
