// A named set of stored effect parameters, keyed by parameter name. A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/ProjectEffectParameter.h"

#include <QMap>
#include <QString>

namespace tessaroy::project {

struct EffectParameterSet {
    QMap<QString, ProjectEffectParameter> parameters;

    bool operator==(const EffectParameterSet&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("parameters", &EffectParameterSet::parameters)};
    }
};

} // namespace tessaroy::project
