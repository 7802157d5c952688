// A named transition of the timeline; its kind is also what the routing's preview/program
// mapping switches with. A plain value kept in the document on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <array>

namespace tessaroy::project {

struct TimelineTransition {
    enum class TransitionType { cut, fade, dissolve, slide, wipe };

    TimelineTransition() = default;
    TimelineTransition(QString name, TransitionType type, double duration)
        : name(std::move(name))
        , type(type)
        , duration(duration)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    TransitionType type = TransitionType::cut;
    double duration = 0;
    QMap<QString, double> parameters;

    bool operator==(const TimelineTransition&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &TimelineTransition::m_id),
            jsonField("name", &TimelineTransition::name), jsonField("type", &TimelineTransition::type),
            jsonField("duration", &TimelineTransition::duration),
            jsonField("parameters", &TimelineTransition::parameters)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

constexpr std::array<platform::RawValue<TimelineTransition::TransitionType>, 5> rawValueTable(
    TimelineTransition::TransitionType)
{
    using enum TimelineTransition::TransitionType;
    return {{{cut, "cut"}, {fade, "fade"}, {dissolve, "dissolve"}, {slide, "slide"}, {wipe, "wipe"}}};
}

} // namespace tessaroy::project
