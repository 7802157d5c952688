// Draws the small picture of one media item that the media library stores in a project's
// "thumbnails" folder, 320 by 180 for every kind: a video's frame at one second (decoded with
// FFmpeg, 8-bit or 10-bit, turned upright as the file's rotation says, converted and stretched to the
// size with libyuv), a still picture fitted inside with
// transparent bands, or a blue card with a decorative wave for a sound. Stateless; any thread
// (decoding blocks, so the media library calls it on its own executor).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QSize>
#include <QString>

#include <expected>
#include <cstdint>
#include <optional>

namespace tessaroy::media {

class MediaThumbnailMaker {
public:
    static constexpr QSize thumbnailSize {320, 180};
    // Where the frame of a video is taken: one second, as 600/600.
    static constexpr std::int64_t videoFrameTimeValue = 600;
    static constexpr std::int32_t videoFrameTimescale = 600;

    MediaThumbnailMaker() = delete;

    // The frame at 1 s (the last one of a shorter video), upright, stretched to the size; an error
    // with the decoder's text for a file it cannot read as video or a picture layout it cannot convert.
    static std::expected<std::optional<QImage>, QString> videoThumbnail(const QString& path);
    // None when the file cannot be read as a picture.
    static std::optional<QImage> imageThumbnail(const QString& path);
    // Does not read the file; two cards differ by the wave's random term.
    static QImage audioThumbnail();
    // Where a picture of `pictureSize` lies on the canvas: as wide as it when wider than 16:9,
    // otherwise as high, centred.
    static QRectF fittedRect(QSizeF pictureSize);
    // The PNG bytes of the image; none when it cannot be encoded.
    static std::optional<QByteArray> pngData(const QImage& image);
};

} // namespace tessaroy::media
