/*
 * Turns a media item into a QImage of the fixed thumbnail size and, as a separate step, encodes an
 * image as PNG bytes in memory. Videos and still pictures are decoded by the platform readers,
 * then scaled or painted here; the sound card is painted without any input. Failures come back as
 * values, and no state is kept between calls.
 */
#include "Media/MediaThumbnailMaker.h"

#include "Media/UprightVideoFrame.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/StillImageReader.h"
#include "Platform/Media/VideoPictureReader.h"
#include "Platform/Time/MediaTime.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <libyuv/scale_argb.h>

#include <cmath>

namespace tessaroy::media {

namespace {

QString errorText(platform::MediaError error)
{
    const std::string_view text = platform::mediaErrorText(error);
    // The view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The result has two levels, and a caller must test both: an error means no usable picture was
// obtained, while a success holding an empty optional means the scaling failed.
std::expected<std::optional<QImage>, QString> MediaThumbnailMaker::videoThumbnail(const QString& path)
{
    auto picture = platform::VideoPictureReader::pictureAt(
        path.toStdString(), platform::MediaTime(videoFrameTimeValue, videoFrameTimescale));
    if (!picture)
        return std::unexpected(errorText(picture.error()));
    // The picture stands as the file says it is shown: a phone's portrait video is turned upright.
    const auto container = platform::MediaContainer::open(path.toStdString());
    // A container that cannot be opened here counts as rotation 0, so the picture already decoded
    // is still used, unturned.
    const QImage frame
        = UprightVideoFrame::of(picture->buffer, container ? (*container)->rotationDegrees() : 0);
    if (frame.isNull())
        return std::unexpected(errorText(platform::MediaError::unsupportedPixelFormat));
    // Given the thumbnail's size whatever its own shape, as the library's other thumbnails are.
    QImage thumbnail(thumbnailSize, QImage::Format_ARGB32);
    // The box filter averages the source pixels under each target pixel: 1920 by 1080 shrinks by 6
    // both ways, so blocks of 6 by 6 are averaged.
    if (libyuv::ARGBScale(frame.constBits(), int(frame.bytesPerLine()), frame.width(), frame.height(),
            thumbnail.bits(), int(thumbnail.bytesPerLine()), thumbnail.width(), thumbnail.height(),
            libyuv::kFilterBox)
        != 0)
        return std::optional<QImage> {};
    return std::optional<QImage> {std::move(thumbnail)};
}

QRectF MediaThumbnailMaker::fittedRect(QSizeF pictureSize)
{
    // Doubles, because 320 / 180 in integers would be 1 instead of about 1.78.
    const double width = thumbnailSize.width();
    const double height = thumbnailSize.height();
    // Also keeps a zero height out of the division below.
    if (pictureSize.isEmpty())
        return QRectF(0, 0, width, height);
    const double aspect = pictureSize.width() / pictureSize.height();
    // A 1000 by 250 picture has aspect 4, so it becomes 320 by 80 at y 50. A 640 by 480 one takes
    // the other path and becomes 240 by 180 at x 40.
    if (aspect > width / height) {
        const double fittedHeight = width / aspect;
        return QRectF(0, (height - fittedHeight) / 2, width, fittedHeight);
    }
    const double fittedWidth = height * aspect;
    return QRectF((width - fittedWidth) / 2, 0, fittedWidth, height);
}

std::optional<QImage> MediaThumbnailMaker::imageThumbnail(const QString& path)
{
    const auto picture = platform::StillImageReader::read(path.toStdString(), thumbnailSize);
    if (!picture)
        return std::nullopt;
    QImage canvas(thumbnailSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show in the bands beside the picture.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fitted by the full size, so the proportions do not depend on the size of the image the
    // reader returned.
    painter.drawImage(fittedRect(QSizeF(picture->fullSize)), picture->image);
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
    // Qt's global generator may be used from several threads at once.
    QRandomGenerator* random = QRandomGenerator::global();
    for (double x = 0; x < width; x += 4) {
        const double jitter = random->generateDouble() * 20.0 - 10.0;
        // The sine swings 20 around the middle and the jitter adds up to 10, so the line stays
        // between 60 and 120; one wave is about 63 pixels long.
        path.lineTo(point(x, middle + 20 * std::sin(0.1 * x) + jitter));
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The painter must release the canvas before it is moved into the result.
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
