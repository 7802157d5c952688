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
    QString name {};
    QString sourceID {};
    bool isPTZ = false;
    std::optional<QString> ptzAddress {};
    std::optional<std::uint16_t> ptzPort {};
    std::optional<PTZPosition> homePosition {};
    std::int64_t priority = 1;
    bool isEnabled = true;

    bool operator==(const CameraConfig&) const = default;
};

} // namespace tessaroy::director

namespace tessaroy::platform {

// "id", "name", "sourceID", "isPTZ", "priority", "isEnabled" required; "ptzAddress" and "ptzPort"
// written only when present. The home pose is never written and reads back absent.
template<>
struct JsonCodec<director::CameraConfig> {
    static nlohmann::json encode(const director::CameraConfig& config);
    static std::expected<director::CameraConfig, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
