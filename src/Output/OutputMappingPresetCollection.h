// The root of every presets document (the presets file, its export copy, an imported file): the
// presets in list order with the format and application versions and the moment of writing.
// A plain value; any thread.
#pragma once

#include "Output/OutputMappingPreset.h"

#include <QList>

namespace tessaroy::output {

struct OutputMappingPresetCollection {
    QList<OutputMappingPreset> presets;
    QString version = QStringLiteral("1.0");
    QDateTime exportedAt = QDateTime::currentDateTimeUtc();
    QString appVersion = QStringLiteral("1.0");

    static constexpr auto jsonFields()
    {
        return std::tuple {platform::jsonField("presets", &OutputMappingPresetCollection::presets),
            platform::jsonField("version", &OutputMappingPresetCollection::version),
            platform::jsonField("exportedAt", &OutputMappingPresetCollection::exportedAt),
            platform::jsonField("appVersion", &OutputMappingPresetCollection::appVersion)};
    }
};

} // namespace tessaroy::output
