// Enumerations stored as fixed strings. An enumeration takes part by declaring, beside itself,
//   constexpr std::array<RawValue<E>, N> rawValueTable(E) { return {{{E::a, "a"}, ...}}; }
// listing every case in declaration order; the functions below find it by argument lookup.
// Pure and constant; any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tessaroy::platform {

template<class E>
struct RawValue {
    E value;
    std::string_view text;
};

template<class E>
concept HasRawValues = std::is_enum_v<E> && requires(E e)
{
    rawValueTable(e);
};

template<HasRawValues E>
constexpr std::string_view rawValue(E value)
{
    for (const auto& entry : rawValueTable(E {})) {
        if (entry.value == value)
            return entry.text;
    }
    return {};
}

// The case whose raw value equals the text exactly (case-sensitive).
template<HasRawValues E>
constexpr std::optional<E> fromRawValue(std::string_view text)
{
    for (const auto& entry : rawValueTable(E {})) {
        if (entry.text == text)
            return entry.value;
    }
    return std::nullopt;
}

// Every case in declaration order.
template<HasRawValues E>
constexpr auto allCases()
{
    constexpr auto table = rawValueTable(E {});
    std::array<E, table.size()> cases {};
    for (std::size_t index = 0; index < table.size(); ++index)
        cases[index] = table[index].value;
    return cases;
}

} // namespace tessaroy::platform
