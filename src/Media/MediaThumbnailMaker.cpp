#include "Media/MediaThumbnailMaker.h"

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/VideoPictureReader.h"
#include "Platform/Time/MediaTime.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

#include <cmath>

namespace tessaroy::media {

namespace {

// The decoded bi-planar frame as 32-bit ARGB at its own size; null for a format we cannot convert.
QImage frameImage(const platform::SharedPixelBuffer& picture)
{
    if (!picture)
        return {};
    const auto format = picture->format();
    if (format != platform::PixelBufferFormat::nv12VideoRange && format != platform::PixelBufferFormat::nv12FullRange)
        return {};
    QImage image(picture->width(), picture->height(), QImage::Format_ARGB32);
    const auto luma = picture->plane(0);
    const auto chroma = picture->plane(1);
    const int failed = format == platform::PixelBufferFormat::nv12FullRange
        ? libyuv::NV12ToARGBMatrix(luma.data, int(luma.bytesPerRow), chroma.data, int(chroma.bytesPerRow),
            image.bits(), int(image.bytesPerLine()), &libyuv::kYuvJPEGConstants, picture->width(),
            picture->height())
        : libyuv::NV12ToARGB(luma.data, int(luma.bytesPerRow), chroma.data, int(chroma.bytesPerRow),
            image.bits(), int(image.bytesPerLine()), picture->width(), picture->height());
    return failed ? QImage() : image;
}

} // namespace

std::expected<std::optional<QImage>, QString> MediaThumbnailMaker::videoThumbnail(const QString& path)
{
    auto picture = platform::VideoPictureReader::pictureAt(
        path.toStdString(), platform::MediaTime(videoFrameTimeValue, videoFrameTimescale));
    if (!picture) {
        const std::string_view text = platform::mediaErrorText(picture.error());
        return std::unexpected(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    const QImage frame = frameImage(picture->buffer);
    if (frame.isNull())
        return std::optional<QImage> {};
    // Given the thumbnail's size whatever its own shape, as the library's other thumbnails are.
    QImage thumbnail(thumbnailSize, QImage::Format_ARGB32);
    if (libyuv::ARGBScale(frame.constBits(), int(frame.bytesPerLine()), frame.width(), frame.height(),
            thumbnail.bits(), int(thumbnail.bytesPerLine()), thumbnail.width(), thumbnail.height(),
            libyuv::kFilterBox)
        != 0)
        return std::optional<QImage> {};
    return std::optional<QImage> {std::move(thumbnail)};
}

QRectF MediaThumbnailMaker::fittedRect(QSizeF pictureSize)
{
    const double width = thumbnailSize.width();
    const double height = thumbnailSize.height();
    if (pictureSize.isEmpty())
        return QRectF(0, 0, width, height);
    const double aspect = pictureSize.width() / pictureSize.height();
    if (aspect > width / height) {
        const double fittedHeight = width / aspect;
        return QRectF(0, (height - fittedHeight) / 2, width, fittedHeight);
    }
    const double fittedWidth = height * aspect;
    return QRectF((width - fittedWidth) / 2, 0, fittedWidth, height);
}

std::optional<QImage> MediaThumbnailMaker::imageThumbnail(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    QImage canvas(thumbnailSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(QSizeF(picture.size())), picture);
    painter.end();
    return canvas;
}

QImage MediaThumbnailMaker::audioThumbnail()
{
    QImage canvas(thumbnailSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0, 122, 255));
    const double width = thumbnailSize.width();
    const double height = thumbnailSize.height();
    const double middle = height / 2;
    // Drawn with y growing upwards from the bottom edge, as the design gives it; flipped on the way.
    const auto point = [height](double x, double y) { return QPointF(x, height - y); };
    QPainterPath path(point(0, middle));
    QRandomGenerator* random = QRandomGenerator::global();
    for (double x = 0; x < width; x += 4) {
        const double jitter = random->generateDouble() * 20.0 - 10.0;
        path.lineTo(point(x, middle + 20 * std::sin(0.1 * x) + jitter));
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.end();
    return canvas;
}

std::optional<QByteArray> MediaThumbnailMaker::pngData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

} // namespace tessaroy::media
