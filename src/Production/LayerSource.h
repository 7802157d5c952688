// What a layer shows: a live camera (by feed id), a media file (a copy of its record) or a title. Its
// `id` is "camera-", "media-" or "title-" followed by the upper-case canonical UUID of the feed, the file
// or the title. Media sources compare by the file's id only. A plain value; any thread.
#pragma once

#include "Media/MediaFile.h"
#include "Production/TitleOverlay.h"

#include <QString>
#include <QUuid>

#include <variant>

namespace tessaroy::production {

class LayerSource {
public:
    static LayerSource camera(QUuid feedID) { return LayerSource(feedID); }
    static LayerSource media(media::MediaFile file) { return LayerSource(std::move(file)); }
    static LayerSource title(TitleOverlay title) { return LayerSource(std::move(title)); }

    const QUuid* cameraFeedID() const { return std::get_if<QUuid>(&value_); }
    const media::MediaFile* mediaFile() const { return std::get_if<media::MediaFile>(&value_); }
    const TitleOverlay* titleOverlay() const { return std::get_if<TitleOverlay>(&value_); }
    TitleOverlay* titleOverlay() { return std::get_if<TitleOverlay>(&value_); }

    QString id() const;
    bool operator==(const LayerSource&) const = default;

private:
    template<class T>
    explicit LayerSource(T value)
        : value_(std::move(value))
    {
    }

    std::variant<QUuid, media::MediaFile, TitleOverlay> value_;
};

} // namespace tessaroy::production
