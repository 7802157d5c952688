// A named moment of the timeline that triggers an action. A plain value kept in the document's
// timeline on the main thread; files keep it unchanged.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <array>

namespace tessaroy::project {

struct CuePoint {
    enum class CueAction { switchCamera, applyEffect, startTransition, changeScene };

    CuePoint() = default;
    CuePoint(QString name, double timestamp, CueAction action)
        : name(std::move(name))
        , timestamp(timestamp)
        , action(action)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    double timestamp = 0;
    CueAction action = CueAction::switchCamera;
    QMap<QString, QString> parameters;

    bool operator==(const CuePoint&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &CuePoint::m_id), jsonField("name", &CuePoint::name),
            jsonField("timestamp", &CuePoint::timestamp), jsonField("action", &CuePoint::action),
            jsonField("parameters", &CuePoint::parameters)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

constexpr std::array<platform::RawValue<CuePoint::CueAction>, 4> rawValueTable(CuePoint::CueAction)
{
    using enum CuePoint::CueAction;
    return {{{switchCamera, "switchCamera"}, {applyEffect, "applyEffect"},
        {startTransition, "startTransition"}, {changeScene, "changeScene"}}};
}

} // namespace tessaroy::project
