// The audio and video buses of the routing. A plain value kept in the document on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/AudioBus.h"
#include "Project/VideoBus.h"

#include <QList>

namespace tessaroy::project {

struct BusConfiguration {
    QList<AudioBus> audioBuses;
    QList<VideoBus> videoBuses;

    bool operator==(const BusConfiguration&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("audioBuses", &BusConfiguration::audioBuses),
            jsonField("videoBuses", &BusConfiguration::videoBuses)};
    }
};

} // namespace tessaroy::project
