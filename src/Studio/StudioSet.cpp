#include "Studio/StudioSet.h"

#include "Platform/Json/JsonRecordCodec.h"

#include <QSet>

namespace tessaroy::platform {

nlohmann::json JsonCodec<osg::Vec3d>::encode(const osg::Vec3d& vector)
{
    return nlohmann::json::array({vector.x(), vector.y(), vector.z()});
}

std::expected<osg::Vec3d, JsonDecodeError> JsonCodec<osg::Vec3d>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    if (!json.is_array() || json.size() != 3)
        return std::unexpected(wrongTypeError(json, path, "an array of three numbers"));
    osg::Vec3d vector;
    for (std::size_t index = 0; index < 3; ++index) {
        auto number = doubleFromJson(json[index], path.child(index));
        if (!number)
            return std::unexpected(number.error());
        vector[int(index)] = *number;
    }
    return vector;
}

template struct JsonRecordCodec<studio::StudioCatalogEntry>;
template struct JsonRecordCodec<studio::StudioSet::Object>;
template struct JsonRecordCodec<studio::StudioSet::Camera>;
template struct JsonRecordCodec<studio::StudioSet>;

} // namespace tessaroy::platform

namespace tessaroy::studio {

namespace {

std::optional<std::string> studioSetFault(const StudioSet& set)
{
    if (set.version < 1 || set.version > StudioSet::currentVersion)
        return "a set of version " + std::to_string(set.version) + ", which this version cannot read";
    for (const StudioSet::Object& object : set.objects) {
        if (object.feedDeviceID && object.kind != StudioTool::ledWall)
            return "a camera feed on an object that is no LED wall";
    }
    QSet<QUuid> cameras;
    for (const StudioSet::Camera& camera : set.cameras) {
        if (camera.id.isNull() || cameras.contains(camera.id))
            return "a camera without an id of its own";
        if (!(camera.focalLength > 0))
            return "a camera lens of no length";
        cameras.insert(camera.id);
    }
    for (const auto& bus : {set.previewCameraID, set.programCameraID}) {
        if (bus && !cameras.contains(*bus))
            return "a bus camera that is not on the stage";
    }
    return std::nullopt;
}

} // namespace

std::expected<StudioSet, platform::JsonDecodeError> StudioSet::fromJson(const nlohmann::json& json)
{
    auto set = platform::fromJson<StudioSet>(json);
    if (!set)
        return set;
    if (auto fault = studioSetFault(*set))
        return std::unexpected(platform::corruptDataError({}, std::move(*fault)));
    return set;
}

nlohmann::json StudioSet::toJson() const
{
    return platform::toJson(*this);
}

} // namespace tessaroy::studio
