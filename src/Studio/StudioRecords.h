// Two small records of the studio area with a fixed JSON form: a named studio description and the
// drag payload that names a camera feed. Plain values; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>
#include <QUuid>

namespace tessaroy::studio {

// {"id", "name", "description", "icon"}, all four strings and required.
struct Studio {
    QString id;
    QString name;
    QString description;
    QString icon;

    static constexpr auto jsonFields()
    {
        return std::tuple {platform::jsonField("id", &Studio::id), platform::jsonField("name", &Studio::name),
            platform::jsonField("description", &Studio::description), platform::jsonField("icon", &Studio::icon)};
    }
    bool operator==(const Studio&) const = default;
};

// {"id", "feedId", "name"}; the payload's own id is new whenever an item comes into being, so
// reading ignores any "id" and gives the item a fresh one.
struct CameraFeedDragItem {
    CameraFeedDragItem(QUuid feedId, QString name);

    QUuid id = QUuid::createUuid();
    QUuid feedId;
    QString name;
};

} // namespace tessaroy::studio

namespace tessaroy::platform {

template<>
struct JsonCodec<studio::CameraFeedDragItem> {
    static nlohmann::json encode(const studio::CameraFeedDragItem& item);
    static std::expected<studio::CameraFeedDragItem, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
