// How a camera of the project is steered as a PTZ camera: the protocol, and the network address
// and port its control listens on, under the camera's stable id (its capture device's unique
// identifier), so a reopened project finds the same camera. Kept in the project's
// "ptzCameras.json", one entry per camera. A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace tessaroy::project {

struct CameraPTZSettings {
    static constexpr const char* viscaOverIP = "VISCA over IP";
    static constexpr std::uint16_t defaultPort = 52381;

    QString cameraID;
    QString protocol = QString::fromLatin1(viscaOverIP);
    QString address;
    std::uint16_t port = defaultPort;

    // What the operator typed, checked: a protocol this version speaks, a host name or the IP address
    // of one host (no broadcast, multicast or unspecified address), and a port from 1 to 65535. The
    // error is the message to show. Stored entries pass the same check; whether they are steered is
    // for the operator of this machine to confirm (ConfirmedPTZAddresses).
    static std::expected<CameraPTZSettings, QString> fromInput(
        const QString& cameraID, const QString& protocol, const QString& address, const QString& port);

    // A stored entry; nothing when it is not one this version can use.
    static std::optional<CameraPTZSettings> fromJson(const nlohmann::json& entry);
    nlohmann::json toJson() const;

    bool operator==(const CameraPTZSettings&) const = default;
};

} // namespace tessaroy::project
