// An audio bus of the routing: level, mute and member inputs. A plain value kept in the
// document's routing on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace tessaroy::project {

struct AudioBus {
    AudioBus() = default;
    explicit AudioBus(QString name)
        : name(std::move(name))
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    double level = 0.75;
    bool isMuted = false;
    QList<QUuid> inputSourceIds;

    bool operator==(const AudioBus&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &AudioBus::m_id), jsonField("name", &AudioBus::name),
            jsonField("level", &AudioBus::level), jsonField("isMuted", &AudioBus::isMuted),
            jsonField("inputSourceIds", &AudioBus::inputSourceIds)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
