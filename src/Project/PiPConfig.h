// A stored picture-in-picture placement of a routing input: position as fractions of the frame,
// border and corners. A plain value kept in the document's effects on the main thread; the live
// effects do not read it.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QRectF>
#include <QString>
#include <QUuid>

namespace tessaroy::project {

struct PiPConfig {
    PiPConfig() = default;
    PiPConfig(QString name, QUuid sourceId)
        : name(std::move(name))
        , sourceId(sourceId)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    QUuid sourceId;
    QRectF position {0.7, 0.7, 0.25, 0.25};
    double borderWidth = 2.0;
    QString borderColor = QStringLiteral("#FFFFFF"); // kept as read: any text is accepted
    double cornerRadius = 8.0;
    bool isEnabled = true;

    bool operator==(const PiPConfig&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &PiPConfig::m_id), jsonField("name", &PiPConfig::name),
            jsonField("sourceId", &PiPConfig::sourceId), jsonField("position", &PiPConfig::position),
            jsonField("borderWidth", &PiPConfig::borderWidth),
            jsonField("borderColor", &PiPConfig::borderColor),
            jsonField("cornerRadius", &PiPConfig::cornerRadius),
            jsonField("isEnabled", &PiPConfig::isEnabled)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
