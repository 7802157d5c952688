// One stored filter with its numeric parameters, optionally tied to a source. A plain value kept
// in the document's effects on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace tessaroy::project {

struct FilterConfig {
    enum class FilterType { blur, sharpen, colorCorrection, exposure, saturation, contrast, vignette };

    FilterConfig() = default;
    FilterConfig(QString name, FilterType type)
        : name(std::move(name))
        , type(type)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    FilterType type = FilterType::blur;
    std::optional<QUuid> sourceId;
    QMap<QString, double> parameters;
    bool isEnabled = true;

    // The private id takes part: two filters built from the same name and type differ, while a
    // copy equals its original.
    bool operator==(const FilterConfig&) const = default;

    // Pairs each stored key with its member, the private id included. A member added to the struct
    // but not listed here would still count in operator==, yet be absent from these fields.
    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &FilterConfig::m_id), jsonField("name", &FilterConfig::name),
            jsonField("type", &FilterConfig::type), jsonField("sourceId", &FilterConfig::sourceId),
            jsonField("parameters", &FilterConfig::parameters),
            jsonField("isEnabled", &FilterConfig::isEnabled)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

// The unnamed parameter only selects the overload by enum type. A new filter type needs its own
// row and a larger array size; an eighth row in an array of seven does not compile.
constexpr std::array<platform::RawValue<FilterConfig::FilterType>, 7> rawValueTable(FilterConfig::FilterType)
{
    using enum FilterConfig::FilterType;
    return {{{blur, "blur"}, {sharpen, "sharpen"}, {colorCorrection, "colorCorrection"},
        {exposure, "exposure"}, {saturation, "saturation"}, {contrast, "contrast"}, {vignette, "vignette"}}};
}

} // namespace tessaroy::project
