/*
 * Reads, writes and bounds a stored stage set. Reading passes three gates in order: a count on the
 * raw JSON, the record codec for the form, then the rules that hold between fields; the first
 * fault refuses the whole set. Values beyond the stage's bounds are no fault: `fromJson` hands
 * them on as stored, and only a separate call of `bringWithinBounds` clamps them.
 */
#include "Studio/StudioSet.h"

#include "Studio/StudioBounds.h"

#include "Platform/Json/JsonRecordCodec.h"
#include "Platform/Log/Logger.h"

#include <QSet>

#include <algorithm>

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
        // The index joins the path, so a bad y is reported at element 1 of the vector.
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

const platform::Logger& studioSetLog()
{
    static const platform::Logger log("com.tessaroy", "StudioSet");
    return log;
}

// A missing key, or one that holds no array, counts as 0 here; judging the form is left to the
// codec.
qsizetype storedCount(const nlohmann::json& json, const char* key)
{
    const auto list = json.is_object() ? json.find(key) : json.end();
    return list != json.end() && list->is_array() ? qsizetype(list->size()) : 0;
}

// Told before a single object is read: a hostile set may hold tens of thousands.
std::optional<std::string> oversizeFault(const nlohmann::json& json)
{
    // The limit holds for both lists together, and a set of exactly that many items still passes.
    const qsizetype count = storedCount(json, "objects") + storedCount(json, "cameras");
    if (count <= StudioBounds::largestItemCount)
        return std::nullopt;
    return "a set of " + std::to_string(count) + " objects and cameras, more than the "
        + std::to_string(StudioBounds::largestItemCount) + " a stage holds";
}

bool clampInto(double& value, double lowest, double highest)
{
    const double clamped = std::clamp(value, lowest, highest);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

bool clampInto(osg::Vec3d& vector, double lowest, double highest)
{
    bool changed = false;
    // The clamp stands left of `||` so that it runs for every axis; the other way round, the first
    // changed axis would leave the later ones unclamped.
    for (int axis = 0; axis < 3; ++axis)
        changed = clampInto(vector[axis], lowest, highest) || changed;
    return changed;
}

bool clampPosition(osg::Vec3d& position)
{
    return clampInto(position, -StudioBounds::positionLimit, StudioBounds::positionLimit);
}

// Returns the first fault found, or nothing for a sound set. The cameras come before the buses,
// whose check needs the ids gathered from them.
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
        // Written as a negation so that a NaN is refused along with zero and negative lengths.
        if (!(camera.focalLength > 0))
            return "a camera lens of no length";
        cameras.insert(camera.id);
    }
    for (const auto& bus : {set.previewCameraID, set.programCameraID}) {
        // An empty bus is fine, and both buses may show the same camera.
        if (bus && !cameras.contains(*bus))
            return "a bus camera that is not on the stage";
    }
    return std::nullopt;
}

} // namespace

std::expected<StudioSet, platform::JsonDecodeError> StudioSet::fromJson(const nlohmann::json& json)
{
    if (auto fault = oversizeFault(json))
        return std::unexpected(platform::corruptDataError({}, std::move(*fault)));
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

QStringList StudioSet::bringWithinBounds()
{
    QStringList changed;
    const auto note = [&](const QString& name) {
        studioSetLog().notice("Brought {} within the stage's bounds", name);
        changed.append(name);
    };
    for (Object& object : objects) {
        const bool moved = clampPosition(object.position);
        // The clamp comes first so that it runs even when the position has moved. An object with
        // both changed is noted once.
        if (clampInto(object.scale, StudioBounds::smallestScale, StudioBounds::largestScale) || moved)
            note(object.name);
    }
    for (Camera& camera : cameras) {
        const bool moved = clampPosition(camera.position);
        if (clampInto(camera.focalLength, StudioBounds::shortestFocalLength, StudioBounds::longestFocalLength)
            || moved)
            note(camera.name);
    }
    return changed;
}

} // namespace tessaroy::studio
