// Enumerations whose raw value is their display name: the lookups both ways over one table.
#pragma once

#include <QString>

#include <optional>
#include <span>

namespace tessaroy::studio {

template<typename Case>
struct NamedCase {
    Case value;
    const char* name;
    const char* icon;
};

template<typename Case>
const NamedCase<Case>& namedCaseOf(std::span<const NamedCase<Case>> table, Case value)
{
    for (const auto& each : table) {
        if (each.value == value)
            return each;
    }
    return table.front();
}

template<typename Case, std::size_t count>
QString caseName(const NamedCase<Case> (&table)[count], Case value)
{
    return QString::fromUtf8(namedCaseOf<Case>(table, value).name);
}

template<typename Case, std::size_t count>
QString caseIcon(const NamedCase<Case> (&table)[count], Case value)
{
    return QString::fromUtf8(namedCaseOf<Case>(table, value).icon);
}

// Exact match, case and spaces included.
template<typename Case, std::size_t count>
std::optional<Case> caseNamed(const NamedCase<Case> (&table)[count], const QString& name)
{
    for (const auto& each : table) {
        if (QString::fromUtf8(each.name) == name)
            return each.value;
    }
    return std::nullopt;
}

} // namespace tessaroy::studio
