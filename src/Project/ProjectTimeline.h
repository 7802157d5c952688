// The timeline section of a project, stored as "timeline.json": sequences, layers, transitions
// and cue points, in the order they were added or read. A plain value; the open document keeps
// it on the main thread and storage works on copies.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/CuePoint.h"
#include "Project/TimelineLayer.h"
#include "Project/TimelineSequence.h"
#include "Project/TimelineTransition.h"

#include <QList>

namespace tessaroy::project {

struct ProjectTimeline {
    QList<TimelineSequence> sequences;
    QList<TimelineLayer> layers;
    QList<TimelineTransition> transitions;
    QList<CuePoint> cueList;

    bool operator==(const ProjectTimeline&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("sequences", &ProjectTimeline::sequences),
            jsonField("layers", &ProjectTimeline::layers),
            jsonField("transitions", &ProjectTimeline::transitions),
            jsonField("cueList", &ProjectTimeline::cueList)};
    }
};

} // namespace tessaroy::project
