// One stored numeric effect parameter with its range and default, kept exactly as given (no
// clamping). A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>

namespace tessaroy::project {

struct ProjectEffectParameter {
    QString name;
    double value = 0;
    double minValue = 0;
    double maxValue = 0;
    double defaultValue = 0;

    bool operator==(const ProjectEffectParameter&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("name", &ProjectEffectParameter::name),
            jsonField("value", &ProjectEffectParameter::value),
            jsonField("minValue", &ProjectEffectParameter::minValue),
            jsonField("maxValue", &ProjectEffectParameter::maxValue),
            jsonField("defaultValue", &ProjectEffectParameter::defaultValue)};
    }
};

} // namespace tessaroy::project
