// One audio bus of the stored mixer: level, mute, solo and effect chain. A plain value kept in
// the document's mixer on the main thread; the live mix does not read it.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace tessaroy::project {

struct AudioBusConfig {
    AudioBusConfig() = default;
    explicit AudioBusConfig(QString name)
        : name(std::move(name))
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    double level = 0.75;
    bool isMuted = false;
    bool isSolo = false;
    QList<QString> effectChain;

    bool operator==(const AudioBusConfig&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &AudioBusConfig::m_id), jsonField("name", &AudioBusConfig::name),
            jsonField("level", &AudioBusConfig::level), jsonField("isMuted", &AudioBusConfig::isMuted),
            jsonField("isSolo", &AudioBusConfig::isSolo),
            jsonField("effectChain", &AudioBusConfig::effectChain)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
