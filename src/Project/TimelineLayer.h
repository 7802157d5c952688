// A layer of the timeline: visibility, opacity, blend mode and transform. A plain value kept in
// the document's timeline on the main thread; files keep it unchanged.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Project/LayerTransform.h"

#include <QString>
#include <QUuid>

namespace tessaroy::project {

struct TimelineLayer {
    TimelineLayer() = default;
    explicit TimelineLayer(QString name)
        : name(std::move(name))
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    bool isVisible = true;
    double opacity = 1.0;
    QString blendMode = QStringLiteral("normal");
    LayerTransform transform;

    bool operator==(const TimelineLayer&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &TimelineLayer::m_id), jsonField("name", &TimelineLayer::name),
            jsonField("isVisible", &TimelineLayer::isVisible), jsonField("opacity", &TimelineLayer::opacity),
            jsonField("blendMode", &TimelineLayer::blendMode),
            jsonField("transform", &TimelineLayer::transform)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
