#include "Platform/Media/StillImageReader.h"

#include "Platform/Media/MediaFileInput.h"

#include <QFile>
#include <QImageReader>

#include <cmath>

#include <unistd.h>

namespace tessaroy::platform {

namespace {

// What Qt lets one decoded picture take, in bytes; none when it sets no bound.
std::optional<double> decodeLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0)
        return std::nullopt;
    return double(megabytes) * double(1 << 20);
}

double wholeBytes(QSize size, QImage::Format format)
{
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return double(size.width()) * double(size.height()) * std::max(bits, 32) / 8.0;
}

// The largest size of the picture's shape that is decoded whole; the picture's own when it is.
QSize mostDecodedWhole(QSize stored, QImage::Format format)
{
    const auto limit = decodeLimitBytes();
    const double bytes = wholeBytes(stored, format);
    if (!limit || bytes <= *limit)
        return stored;
    // A little under the bound, for the padding of each line.
    const double scale = std::sqrt(*limit / bytes) * 0.99;
    return QSize(int(stored.width() * scale), int(stored.height() * scale)).expandedTo({1, 1});
}

} // namespace

std::expected<StillImageReader::Picture, MediaError> StillImageReader::readWhole(const std::string& path)
{
    return decode(path, std::nullopt);
}

std::expected<StillImageReader::Picture, MediaError> StillImageReader::read(
    const std::string& path, QSize bound, Qt::AspectRatioMode mode)
{
    return decode(path, Bound {bound, mode});
}

std::expected<StillImageReader::Picture, MediaError> StillImageReader::decode(
    const std::string& path, std::optional<Bound> bound)
{
    const auto descriptor = MediaFileInput::openRegularFile(path);
    if (!descriptor)
        return std::unexpected(descriptor.error());
    QFile file;
    if (!file.open(*descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(*descriptor);
        return std::unexpected(MediaError::openFailed);
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.width() > largestSide || stored.height() > largestSide)
        return std::unexpected(MediaError::pictureTooLarge);
    // The scaled size is of the picture as stored, before its orientation turns it.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (stored.isValid()) {
        const QSize target = bound
            ? stored.scaled(turned ? bound->size.transposed() : bound->size, bound->mode)
            : mostDecodedWhole(stored, reader.imageFormat());
        if (target.width() < stored.width() || target.height() < stored.height())
            reader.setScaledSize(target.expandedTo({1, 1}));
    }
    const QSize fullSize = turned ? stored.transposed() : stored;
    QImage image = reader.read();
    if (!image.isNull())
        return Picture {std::move(image), fullSize};
    if (reader.error() == QImageReader::DeviceError)
        return std::unexpected(MediaError::readFailed);
    // A format that decodes only whole pictures meets Qt's bound on one picture's memory.
    const auto limit = decodeLimitBytes();
    if (stored.isValid() && limit && wholeBytes(stored, reader.imageFormat()) > *limit)
        return std::unexpected(MediaError::pictureTooLargeToDecode);
    return std::unexpected(MediaError::notAnImage);
}

} // namespace tessaroy::platform
