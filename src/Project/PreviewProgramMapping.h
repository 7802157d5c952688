// Which inputs stand on the preview and program buses, and the transition between them.
// A plain value kept in the document's routing on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/TimelineTransition.h"

#include <QUuid>

#include <optional>

namespace tessaroy::project {

struct PreviewProgramMapping {
    std::optional<QUuid> previewSourceId;
    std::optional<QUuid> programSourceId;
    double transitionDuration = 1.0;
    TimelineTransition::TransitionType transitionType = TimelineTransition::TransitionType::fade;

    bool operator==(const PreviewProgramMapping&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("previewSourceId", &PreviewProgramMapping::previewSourceId),
            jsonField("programSourceId", &PreviewProgramMapping::programSourceId),
            jsonField("transitionDuration", &PreviewProgramMapping::transitionDuration),
            jsonField("transitionType", &PreviewProgramMapping::transitionType)};
    }
};

} // namespace tessaroy::project
