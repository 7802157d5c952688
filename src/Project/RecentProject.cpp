/*
 * Converts URLs and sizes to and from JSON for the fields of a recent-projects entry, and stamps
 * new entries. The decoders check shape before content and return the first error they meet, with
 * the key path it belongs to.
 */
#include "Project/RecentProject.h"

namespace tessaroy::platform {

nlohmann::json JsonCodec<QUrl>::encode(const QUrl& url)
{
    // Percent-encoded, so a space in a path is written as %20 and the strict parsing in decode
    // accepts it again.
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::expected<QUrl, JsonDecodeError> JsonCodec<QUrl>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    const auto text = stringFromJson(json, path);
    if (!text)
        return std::unexpected(text.error());
    const QUrl url(*text, QUrl::StrictMode);
    // A bare path such as "/shows/a" parses as a valid URL but has no scheme, so the second test
    // is what refuses it.
    if (!url.isValid() || url.isRelative())
        return std::unexpected(corruptDataError(path, "not an absolute URL"));
    return url;
}

nlohmann::json JsonCodec<QSizeF>::encode(const QSizeF& size)
{
    return nlohmann::json::array({size.width(), size.height()});
}

std::expected<QSizeF, JsonDecodeError> JsonCodec<QSizeF>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    if (!json.is_array())
        return std::unexpected(wrongTypeError(json, path, "an array"));
    // Must come before json[0] and json[1] are read: indexing a constant array past its end is
    // undefined.
    if (json.size() != 2)
        return std::unexpected(corruptDataError(path, "a size needs a width and a height"));
    const auto width = doubleFromJson(json[0], path);
    if (!width)
        return std::unexpected(width.error());
    const auto height = doubleFromJson(json[1], path);
    if (!height)
        return std::unexpected(height.error());
    return QSizeF(*width, *height);
}

} // namespace tessaroy::platform

namespace tessaroy::project {

// The entry's own id is new each time, so two entries for one project differ in id and match only
// in projectId.
RecentProject::RecentProject(QUuid projectId, QString title, QUrl projectURL)
    : id(QUuid::createUuid())
    , projectId(projectId)
    , title(std::move(title))
    , lastOpenedAt(QDateTime::currentDateTimeUtc())
    , projectURL(std::move(projectURL))
{
}

} // namespace tessaroy::project
