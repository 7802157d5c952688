// The JSON form of a media file record, also the payload of a media tile dragged out of the
// library: {"id", "name", "url", "duration", "fileType"}, written in that order, "duration" only
// when it is a finite number. A record read back is outside input: its "url" must be a local file
// URL (an empty text reads as the file URL of an empty path), "fileType" one of "video", "audio",
// "image" exactly, and "id" a UUID; unknown keys are ignored. Pure functions; any thread.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Json/JsonDecodeError.h"

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::media {

nlohmann::ordered_json mediaFileToJson(const MediaFile& file);
QByteArray encodeMediaFile(const MediaFile& file);

std::expected<MediaFile, platform::JsonDecodeError> mediaFileFromJson(const nlohmann::json& object);
std::expected<MediaFile, platform::JsonDecodeError> decodeMediaFile(QByteArrayView text);

} // namespace tessaroy::media
