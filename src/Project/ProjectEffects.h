// The effects section of a project, stored as "effects.json": picture-in-picture placements,
// chroma keys, filters and named parameter sets. A plain value; the open document keeps it on
// the main thread and storage works on copies.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/ChromaKeyConfig.h"
#include "Project/EffectParameterSet.h"
#include "Project/FilterConfig.h"
#include "Project/PiPConfig.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tessaroy::project {

struct ProjectEffects {
    QList<PiPConfig> pipConfigs;
    QList<ChromaKeyConfig> chromaKeyConfigs;
    QList<FilterConfig> filterConfigs;
    QMap<QString, EffectParameterSet> effectParameters;

    bool operator==(const ProjectEffects&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("pipConfigs", &ProjectEffects::pipConfigs),
            jsonField("chromaKeyConfigs", &ProjectEffects::chromaKeyConfigs),
            jsonField("filterConfigs", &ProjectEffects::filterConfigs),
            jsonField("effectParameters", &ProjectEffects::effectParameters)};
    }
};

} // namespace tessaroy::project
