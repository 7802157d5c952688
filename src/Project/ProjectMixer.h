// The mixer section of a project, stored as "mixer.json": audio buses, named levels and meters.
// A plain value; the open document keeps it on the main thread and storage works on copies.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/AudioBusConfig.h"
#include "Project/MeterConfig.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tessaroy::project {

struct ProjectMixer {
    QList<AudioBusConfig> audioBuses;
    QMap<QString, double> levels;
    QList<MeterConfig> meterConfigs;

    bool operator==(const ProjectMixer&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("audioBuses", &ProjectMixer::audioBuses),
            jsonField("levels", &ProjectMixer::levels),
            jsonField("meterConfigs", &ProjectMixer::meterConfigs)};
    }
};

} // namespace tessaroy::project
