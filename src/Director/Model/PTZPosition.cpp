#include "Director/Model/PTZPosition.h"

#include <cmath>
#include <limits>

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
    return std::sqrt(panOffset * panOffset + tiltOffset * tiltOffset + zoomOffset * zoomOffset);
}

PTZPosition PTZPosition::lerp(const PTZPosition& other, float t) const
{
    return {pan + (other.pan - pan) * t, tilt + (other.tilt - tilt) * t, zoom + (other.zoom - zoom) * t};
}

} // namespace tessaroy::director

namespace tessaroy::platform {

namespace {

std::expected<float, JsonDecodeError> floatField(
    const nlohmann::json& object, std::string_view key, const JsonKeyPath& path)
{
    auto number = requireField<double>(object, key, path);
    if (!number)
        return std::unexpected(number.error());
    if (std::abs(*number) > double(std::numeric_limits<float>::max()))
        return std::unexpected(corruptDataError(path.child(key), "number out of range"));
    return float(*number);
}

} // namespace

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
    auto pan = floatField(json, "pan", path);
    if (!pan)
        return std::unexpected(pan.error());
    auto tilt = floatField(json, "tilt", path);
    if (!tilt)
        return std::unexpected(tilt.error());
    auto zoom = floatField(json, "zoom", path);
    if (!zoom)
        return std::unexpected(zoom.error());
    return director::PTZPosition {*pan, *tilt, *zoom};
}

} // namespace tessaroy::platform
