// The routing section of a project, stored as "routing.json": the inputs, the preview/program
// mapping and the buses. Identifiers inside refer to inputs of the same routing, unchecked, so a
// stale one is kept and written back. A plain value; the open document keeps it on the main
// thread and storage works on copies.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/BusConfiguration.h"
#include "Project/InputSource.h"
#include "Project/PreviewProgramMapping.h"

#include <QList>

namespace tessaroy::project {

struct ProjectRouting {
    QList<InputSource> inputSources;
    PreviewProgramMapping previewProgramMapping;
    BusConfiguration busConfiguration;

    bool operator==(const ProjectRouting&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("inputSources", &ProjectRouting::inputSources),
            jsonField("previewProgramMapping", &ProjectRouting::previewProgramMapping),
            jsonField("busConfiguration", &ProjectRouting::busConfiguration)};
    }
};

} // namespace tessaroy::project
