// The small pictures the media library tiles show: a frame of a video, a
// reduced copy of a still image, or a symbol placeholder for audio and for a
// file whose picture cannot be had. Finished thumbnails are kept in a bounded
// in-memory cache by the file's URL; a placeholder that stands for a failure is
// not kept, so asking again tries the file again. Video frames (8-bit or 10-bit,
// turned upright) and photos (by their EXIF orientation) are decoded on a worker
// thread, never on the caller's; placeholders are drawn on the main thread.
//
// Main thread only; one per production, owned by its production manager.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Runtime/Task.h"
#include "Production/ThumbnailCache.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <optional>

namespace tessaroy::production {

class MediaThumbnailManager final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    static constexpr QSize thumbnailSize {120, 68};
    static constexpr std::size_t defaultCacheCapacity = 256;

    explicit MediaThumbnailManager(std::size_t cacheCapacity = defaultCacheCapacity);

    // Always an image: the thumbnail, or the placeholder of the file's kind.
    QCoro::Task<std::optional<QImage>> getThumbnail(media::MediaFile mediaFile);
    void clearCache();
    void removeThumbnail(const media::MediaFile& mediaFile);

private:
    // A null image stands for the placeholder, which only the main thread draws (its symbol comes from
    // the icon theme). `failed` marks a picture that could not be had.
    struct Made {
        QImage image;
        bool failed = false;
    };

    QCoro::Task<Made> generateThumbnail(media::MediaFile mediaFile);
    static Made generateVideoThumbnail(const QString& path);
    static Made generateImageThumbnail(const QString& path);
    static QImage generatePlaceholderThumbnail(media::MediaFileType type);

    ThumbnailCache thumbnailCache_;
};

} // namespace tessaroy::production
