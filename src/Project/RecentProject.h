// One entry of the recent-projects list: which project, under which title, where its bundle
// lies and when the entry was made. A plain value; main thread (the hub's list).
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tessaroy::platform {

// A URL as its absolute text ("file:///..."); an invalid URL is corrupt data.
template<>
struct JsonCodec<QUrl> {
    static nlohmann::json encode(const QUrl& url);
    static std::expected<QUrl, JsonDecodeError> decode(const nlohmann::json& json, const JsonKeyPath& path);
};

// A size as [width, height].
template<>
struct JsonCodec<QSizeF> {
    static nlohmann::json encode(const QSizeF& size);
    static std::expected<QSizeF, JsonDecodeError> decode(const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform

namespace tessaroy::project {

struct RecentProject {
    RecentProject() = default;
    // A new entry: fresh id, made now, no optional details.
    RecentProject(QUuid projectId, QString title, QUrl projectURL);

    QUuid id;
    QUuid projectId;
    QString title;
    QDateTime lastOpenedAt;
    QUrl projectURL;
    std::optional<QString> thumbnailPath;
    std::optional<QSizeF> resolution; // pixels
    std::optional<double> frameRate; // frames per second
    std::optional<double> duration; // seconds

    bool operator==(const RecentProject&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &RecentProject::id),
            jsonField("projectId", &RecentProject::projectId), jsonField("title", &RecentProject::title),
            jsonField("lastOpenedAt", &RecentProject::lastOpenedAt),
            jsonField("projectURL", &RecentProject::projectURL),
            jsonField("thumbnailPath", &RecentProject::thumbnailPath),
            jsonField("resolution", &RecentProject::resolution),
            jsonField("frameRate", &RecentProject::frameRate),
            jsonField("duration", &RecentProject::duration)};
    }
};

} // namespace tessaroy::project
