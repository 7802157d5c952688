// A source the automatic director knows: its name, the source id it is switched by, whether it is a
// PTZ camera, where that is reached and its home pose, and its priority. A plain value; any thread.
#pragma once

#include "Director/Model/PTZPosition.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace tessaroy::director {

struct CameraConfig {
    QUuid id = QUuid::createUuid();
    QString name;
    QString sourceID;
    bool isPTZ = false;
    std::optional<QString> ptzAddress;
    std::optional<std::uint16_t> ptzPort;
    std::optional<PTZPosition> homePosition;
    int priority = 1;
    bool isEnabled = true;

    bool operator==(const CameraConfig&) const = default;
};

} // namespace tessaroy::director
