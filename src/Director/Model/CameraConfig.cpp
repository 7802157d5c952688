/*
 * Stores a camera's configuration as a JSON object and rebuilds it, reporting the first field that
 * cannot be read.
 */
#include "Director/Model/CameraConfig.h"

#include "Director/Model/ModelJson.h"

namespace tessaroy::platform {

using director::CameraConfig;

nlohmann::json JsonCodec<CameraConfig>::encode(const CameraConfig& config)
{
    nlohmann::json object = nlohmann::json::object();
    object["id"] = toJson(config.id);
    object["name"] = toJson(config.name);
    object["sourceID"] = toJson(config.sourceID);
    object["isPTZ"] = config.isPTZ;
    // An absent address or port leaves its key out instead of writing null.
    if (config.ptzAddress)
        object["ptzAddress"] = toJson(*config.ptzAddress);
    if (config.ptzPort)
        object["ptzPort"] = *config.ptzPort;
    object["priority"] = config.priority;
    object["isEnabled"] = config.isEnabled;
    return object;
}

std::expected<CameraConfig, JsonDecodeError> JsonCodec<CameraConfig>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    auto id = requireField<QUuid>(json, "id", path);
    auto name = requireField<QString>(json, "name", path);
    auto sourceID = requireField<QString>(json, "sourceID", path);
    auto isPTZ = requireField<bool>(json, "isPTZ", path);
    auto address = optionalField<QString>(json, "ptzAddress", path);
    auto port = director::optionalPortField(json, "ptzPort", path);
    auto priority = requireField<qint64>(json, "priority", path);
    auto isEnabled = requireField<bool>(json, "isEnabled", path);
    // All fields have been read by now, and the first error in this list wins: if both the name
    // and the priority are bad, the name is reported.
    for (const JsonDecodeError* error : {id ? nullptr : &id.error(), name ? nullptr : &name.error(),
             sourceID ? nullptr : &sourceID.error(), isPTZ ? nullptr : &isPTZ.error(),
             address ? nullptr : &address.error(), port ? nullptr : &port.error(),
             priority ? nullptr : &priority.error(), isEnabled ? nullptr : &isEnabled.error()}) {
        if (error)
            return std::unexpected(*error);
    }
    // The loop has shown that every result holds a value, so each may be dereferenced; address and
    // port may still be empty optionals. Values are matched by position, and the nullopt fills a
    // member that encode() does not write.
    return CameraConfig {*id, *name, *sourceID, *isPTZ, *address, *port, std::nullopt, *priority, *isEnabled};
}

} // namespace tessaroy::platform
