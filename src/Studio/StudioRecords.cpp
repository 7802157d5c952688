/*
 * Gives the camera feed's drag payload its JSON form and compiles the codec of the studio record.
 */
#include "Studio/StudioRecords.h"

#include "Platform/Json/JsonRecordCodec.h"

namespace tessaroy::studio {

// The id is no parameter: its default initialiser draws a new one for each item built here, while
// a copy keeps the id of its source.
CameraFeedDragItem::CameraFeedDragItem(QUuid feedId, QString name)
    : feedId(feedId)
    , name(std::move(name))
{
}

} // namespace tessaroy::studio

namespace tessaroy::platform {

nlohmann::json JsonCodec<studio::CameraFeedDragItem>::encode(const studio::CameraFeedDragItem& item)
{
    nlohmann::json object = nlohmann::json::object();
    object["id"] = toJson(item.id);
    object["feedId"] = toJson(item.feedId);
    object["name"] = toJson(item.name);
    return object;
}

std::expected<studio::CameraFeedDragItem, JsonDecodeError> JsonCodec<studio::CameraFeedDragItem>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    // The first field that fails ends the reading with its own error: a payload lacking both
    // fields reports `feedId`.
    auto feedId = requireField<QUuid>(json, "feedId", path);
    if (!feedId)
        return std::unexpected(feedId.error());
    auto name = requireField<QString>(json, "name", path);
    if (!name)
        return std::unexpected(name.error());
    return studio::CameraFeedDragItem(*feedId, *name);
}

} // namespace tessaroy::platform

// The studio record's JSON codec, compiled here once for every file that reads or writes studios.
template struct tessaroy::platform::JsonRecordCodec<tessaroy::studio::Studio>;
