/*
 * Writes a media file record as JSON and reads it back. Reading goes in two passes: first each
 * field is fetched with its type, then the file type, URL and length are checked for meaning. The
 * record is filled in only when everything has passed, so a caller gets a whole record or the
 * first error.
 */
#include "Media/MediaFileJson.h"

#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonText.h"

#include <cmath>

namespace tessaroy::media {

using platform::JsonDecodeError;

nlohmann::ordered_json mediaFileToJson(const MediaFile& file)
{
    // The ordered variant keeps keys in the order of insertion, so the assignments below fix the
    // order of the text.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["id"] = file.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    object["name"] = file.name.toStdString();
    object["url"] = file.url.toString(QUrl::FullyEncoded).toStdString();
    // A length that is not a number is no length: the record travels without it.
    if (file.durationSeconds && std::isfinite(*file.durationSeconds))
        object["duration"] = *file.durationSeconds;
    object["fileType"] = rawValue(file.fileType).toStdString();
    return object;
}

QByteArray encodeMediaFile(const MediaFile& file)
{
    return QByteArray::fromStdString(mediaFileToJson(file).dump());
}

std::expected<MediaFile, JsonDecodeError> mediaFileFromJson(const nlohmann::json& object)
{
    auto id = platform::requireField<QUuid>(object, "id");
    if (!id)
        return std::unexpected(id.error());
    auto name = platform::requireField<QString>(object, "name");
    if (!name)
        return std::unexpected(name.error());
    auto urlText = platform::requireField<QString>(object, "url");
    if (!urlText)
        return std::unexpected(urlText.error());
    // Two layers: the outer one holds a read error, the inner one is empty when the record has no
    // duration.
    auto duration = platform::optionalField<double>(object, "duration");
    if (!duration)
        return std::unexpected(duration.error());
    auto typeText = platform::requireField<QString>(object, "fileType");
    if (!typeText)
        return std::unexpected(typeText.error());

    const auto type = mediaFileTypeFromRawValue(*typeText);
    if (!type)
        return std::unexpected(
            JsonDecodeError {JsonDecodeError::Kind::corruptData, "fileType", "not video, audio or image"});
    // Strict parsing refuses malformed text instead of repairing it. An empty text would give an
    // invalid URL, so it is replaced before the check below.
    QUrl url(*urlText, QUrl::StrictMode);
    if (urlText->isEmpty())
        url = QUrl(QStringLiteral("file:"));
    // Whatever dropped it, the record may only point at a file on this machine.
    if (!url.isValid() || !url.isLocalFile())
        return std::unexpected(
            JsonDecodeError {JsonDecodeError::Kind::corruptData, "url", "not a local file URL"});
    // The same rule as in writing: such a length is dropped and the record is kept.
    if (*duration && !std::isfinite(**duration))
        *duration = std::nullopt;

    MediaFile file;
    file.id = *id;
    file.name = std::move(*name);
    file.url = std::move(url);
    file.durationSeconds = *duration;
    file.fileType = *type;
    return file;
}

std::expected<MediaFile, JsonDecodeError> decodeMediaFile(QByteArrayView text)
{
    auto document = platform::decodeJson(text);
    if (!document)
        return std::unexpected(document.error());
    return mediaFileFromJson(*document);
}

} // namespace tessaroy::media
