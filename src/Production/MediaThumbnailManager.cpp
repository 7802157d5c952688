/*
 * Answers a thumbnail request from the cache or makes the picture: getThumbnail looks the URL up,
 * generateThumbnail chooses the work by file type, and the result is stored unless it failed. The
 * decoding is done by static functions on a worker, which are given only a path and so never touch
 * the manager or its cache. They answer with a Made, whose null image getThumbnail turns into a
 * drawn placeholder once the await is over.
 */
#include "Production/MediaThumbnailManager.h"

#include "Media/UprightVideoFrame.h"
#include "Platform/Log/Console.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/StillImageReader.h"
#include "Platform/Media/VideoPictureReader.h"
#include "Platform/Runtime/BlockingWork.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tessaroy::production {

namespace {

void log(const QString& line)
{
    platform::console(line);
}

// The shortest text that reads back exactly, always with a fractional
// part: 12.5, 10.0.
QString decimal(double value)
{
    // A dot, an exponent or the n of inf and nan means the text is complete as it stands; a bare
    // 120 becomes 120.0.
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".en") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

// The first tenth of the clip, at most its first second, on a timescale of 600.
platform::MediaTime thumbnailTime(std::int64_t durationNanoseconds)
{
    // In units of 1/600 second: a 5 s clip gives 5e9 x 600 / 1e10 = 300, which is 0.5 s. A 30 s
    // clip gives 1800, held to 600, which is 1 s.
    const std::int64_t tenth = std::llround(double(durationNanoseconds) * 600.0 / 1e10);
    return platform::MediaTime(std::clamp<std::int64_t>(tenth, 0, 600), 600);
}

} // namespace

MediaThumbnailManager::MediaThumbnailManager(std::size_t cacheCapacity)
    : thumbnailCache_(cacheCapacity)
{
}

QCoro::Task<std::optional<QImage>> MediaThumbnailManager::getThumbnail(media::MediaFile mediaFile)
{
    // removeThumbnail builds its key with the same encoding; if the two differed, it would miss
    // the entry.
    const QString key = mediaFile.url.toString(QUrl::FullyEncoded);
    log(QStringLiteral("🖼️ ThumbnailManager: Getting thumbnail for: ") + mediaFile.name);
    if (std::optional<QImage> cached = thumbnailCache_.find(key)) {
        log(QStringLiteral("✅ ThumbnailManager: Found cached thumbnail for: ") + mediaFile.name);
        co_return cached;
    }
    log(QStringLiteral("🔄 ThumbnailManager: Generating new thumbnail for: ") + mediaFile.name);
    // The manager may be destroyed while the worker decodes, so after the await only locals and
    // static functions are used until this pointer has been checked.
    QPointer<MediaThumbnailManager> self(this);
    Made made = co_await generateThumbnail(mediaFile);
    // Workers leave the placeholder out: its symbol is drawn here, on the main thread.
    if (made.image.isNull())
        made.image = generatePlaceholderThumbnail(mediaFile.fileType);
    // With the manager gone there is no cache to store into, but the caller still gets its
    // picture.
    if (!self || made.failed)
        co_return made.image;
    thumbnailCache_.store(key, made.image);
    log(QStringLiteral("✅ ThumbnailManager: Successfully generated and cached thumbnail for: ")
        + mediaFile.name);
    co_return made.image;
}

QCoro::Task<MediaThumbnailManager::Made> MediaThumbnailManager::generateThumbnail(media::MediaFile mediaFile)
{
    // Only files on this machine are read; anything else gets the placeholder of
    // its kind.
    if (!mediaFile.url.isLocalFile()) {
        log(QStringLiteral("❌ ThumbnailManager: Failed to access security-scoped "
                           "resource for: ")
            + mediaFile.name);
        co_return Made {QImage(), true};
    }
    log(QStringLiteral("🔓 ThumbnailManager: Security access granted for: ") + mediaFile.name);
    // The work lambdas below copy this path, so the worker depends on neither the manager nor the
    // MediaFile.
    const QString path = mediaFile.url.toLocalFile();
    switch (mediaFile.fileType) {
    case media::MediaFileType::video: {
        // Named before the await: GCC 12 destroys an owning lambda written inside
        // it twice.
        auto work = [path] { return generateVideoThumbnail(path); };
        co_return co_await platform::BlockingWork::run(std::move(work));
    }
    case media::MediaFileType::audio:
        // Having no picture is the normal result for audio and not a failure, so this placeholder
        // does get cached.
        co_return Made {QImage(), false};
    case media::MediaFileType::image: {
        auto work = [path] { return generateImageThumbnail(path); };
        co_return co_await platform::BlockingWork::run(std::move(work));
    }
    }
    co_return Made {QImage(), true};
}

MediaThumbnailManager::Made MediaThumbnailManager::generateVideoThumbnail(const QString& path)
{
    log(QStringLiteral("🎬 ThumbnailManager: Generating video thumbnail from: ") + QFileInfo(path).fileName());
    const auto failure = [](std::string_view reason) {
        log(QStringLiteral("❌ ThumbnailManager: Failed to generate video thumbnail: ")
            + QString::fromUtf8(reason.data(), qsizetype(reason.size())));
        return Made {QImage(), true};
    };
    std::int64_t durationNanoseconds = -1;
    bool playable = false;
    int rotationDegrees = 0;
    {
        // The container is only asked for its properties here; the block closes it before
        // VideoPictureReader is given the same path.
        auto container = platform::MediaContainer::open(path.toStdString());
        if (!container)
            return failure(platform::mediaErrorText(container.error()));
        durationNanoseconds = (*container)->durationNanoseconds();
        // Playable means here that the file has a video stream. The rotation is asked for only
        // when there is one.
        playable = (*container)->videoStreamIndex() >= 0;
        rotationDegrees = playable ? (*container)->rotationDegrees() : 0;
    }
    if (durationNanoseconds < 0)
        return failure("The duration of the file is unknown.");
    log(QStringLiteral("🎬 ThumbnailManager: Asset duration: ") + decimal(double(durationNanoseconds) / 1e9)
        + QStringLiteral("s, playable: ") + (playable ? QStringLiteral("true") : QStringLiteral("false")));
    if (!playable) {
        log(QStringLiteral("❌ ThumbnailManager: Asset is not playable"));
        return Made {QImage(), true};
    }
    auto picture
        = platform::VideoPictureReader::pictureAt(path.toStdString(), thumbnailTime(durationNanoseconds));
    if (!picture)
        return failure(platform::mediaErrorText(picture.error()));
    // Turned upright before the size is compared, so the limits apply to the shape as it is shown:
    // a 1080 x 1920 portrait frame comes out 38 x 68.
    QImage frame = media::UprightVideoFrame::of(picture->buffer, rotationDegrees);
    if (frame.isNull())
        return failure(platform::mediaErrorText(platform::MediaError::unsupportedPixelFormat));
    // Fits the frame inside the thumbnail, keeping its shape; never enlarges it.
    if (frame.width() > thumbnailSize.width() || frame.height() > thumbnailSize.height())
        frame = frame.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    log(QStringLiteral("✅ ThumbnailManager: Successfully generated video thumbnail"));
    return Made {frame, false};
}

// Reduces in two stages: the reader is asked for a size that still covers the whole tile, then a
// smooth scaling brings that to the final size.
MediaThumbnailManager::Made MediaThumbnailManager::generateImageThumbnail(const QString& path)
{
    log(QStringLiteral("🖼️ ThumbnailManager: Generating image thumbnail from: ")
        + QFileInfo(path).fileName());
    // Decoded no larger than it is drawn; a photo stands as its EXIF orientation says.
    const auto loaded
        = platform::StillImageReader::read(path.toStdString(), thumbnailSize, Qt::KeepAspectRatioByExpanding);
    if (!loaded) {
        log(QStringLiteral("❌ ThumbnailManager: Failed to load image from URL"));
        return Made {QImage(), true};
    }
    log(QStringLiteral("📏 ThumbnailManager: Original image size: (") + decimal(loaded->fullSize.width())
        + QStringLiteral(", ") + decimal(loaded->fullSize.height()) + QStringLiteral(")"));
    // Gives exactly 120 x 68 whatever the shape of the picture, whereas a video frame keeps its
    // proportions and may be narrower or lower than the tile.
    QImage thumbnail = loaded->image.scaled(thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    log(QStringLiteral("✅ ThumbnailManager: Successfully generated image thumbnail"));
    return Made {thumbnail, false};
}

QImage MediaThumbnailManager::generatePlaceholderThumbnail(media::MediaFileType type)
{
    // A new QImage has undefined pixels, so it is cleared before the translucent grey is blended
    // onto it.
    QImage placeholder(thumbnailSize, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Qt::transparent);
    QPainter painter(&placeholder);
    painter.fillRect(placeholder.rect(), QColor::fromRgbF(0.557f, 0.557f, 0.576f, 0.3f));
    // Kept in a variable because the string_view below points into its bytes.
    const QByteArray symbol = media::icon(type).toUtf8();
    const QIcon icon
        = platform::SymbolIcon::icon(std::string_view(symbol.constData(), std::size_t(symbol.size())));
    // Without an icon for the symbol, the plain grey tile is the placeholder. Otherwise the 32
    // pixel square is centred, starting at (120 - 32) / 2 = 44 across and (68 - 32) / 2 = 18 down.
    if (!icon.isNull()) {
        const QRect square((thumbnailSize.width() - 32) / 2, (thumbnailSize.height() - 32) / 2, 32, 32);
        icon.paint(&painter, square);
    }
    return placeholder;
}

void MediaThumbnailManager::clearCache()
{
    thumbnailCache_.clear();
}

void MediaThumbnailManager::removeThumbnail(const media::MediaFile& mediaFile)
{
    thumbnailCache_.remove(mediaFile.url.toString(QUrl::FullyEncoded));
}

} // namespace tessaroy::production
