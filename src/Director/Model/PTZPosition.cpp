/*
 * Gives camera poses their arithmetic and their JSON form. Encoding widens each float to a double
 * and decoding narrows it through the range-checked reader, so a finite pose survives the round
 * trip unchanged.
 */
#include "Director/Model/PTZPosition.h"

#include "Director/Model/ModelJson.h"

#include <cmath>

namespace tessaroy::director {

const PTZPosition& PTZPosition::home()
{
    static const PTZPosition position {0, 0, 0};
    return position;
}

float PTZPosition::distance(const PTZPosition& other) const
{
    const float panOffset = other.pan - pan;
    const float tiltOffset = other.tilt - tilt;
    const float zoomOffset = other.zoom - zoom;
    // All three axes weigh the same: from {0, 0, 0} to {0.3, 0.4, 0} is 0.5.
    return std::sqrt(panOffset * panOffset + tiltOffset * tiltOffset + zoomOffset * zoomOffset);
}

PTZPosition PTZPosition::lerp(const PTZPosition& other, float t) const
{
    // At t = 0.25 a pan going from -1 to 1 reads -0.5; a t above 1 runs past the other pose.
    return {pan + (other.pan - pan) * t, tilt + (other.tilt - tilt) * t, zoom + (other.zoom - zoom) * t};
}

} // namespace tessaroy::director

namespace tessaroy::platform {

nlohmann::json JsonCodec<director::PTZPosition>::encode(const director::PTZPosition& position)
{
    nlohmann::json object = nlohmann::json::object();
    object["pan"] = double(position.pan);
    object["tilt"] = double(position.tilt);
    object["zoom"] = double(position.zoom);
    return object;
}

std::expected<director::PTZPosition, JsonDecodeError> JsonCodec<director::PTZPosition>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    // The first field that fails ends the decode, so no half-filled pose gets out.
    auto pan = director::requireFloatField(json, "pan", path);
    if (!pan)
        return std::unexpected(pan.error());
    auto tilt = director::requireFloatField(json, "tilt", path);
    if (!tilt)
        return std::unexpected(tilt.error());
    auto zoom = director::requireFloatField(json, "zoom", path);
    if (!zoom)
        return std::unexpected(zoom.error());
    return director::PTZPosition {*pan, *tilt, *zoom};
}

} // namespace tessaroy::platform
