#include "Platform/Media/StillImageReader.h"

#include "Platform/Media/MediaFileInput.h"

#include <QFile>
#include <QImageReader>

#include <unistd.h>

namespace tessaroy::platform {

std::expected<QImage, MediaError> StillImageReader::read(const std::string& path, QSize fitInside)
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
    const QSize bound = turned ? fitInside.transposed() : fitInside;
    if (stored.isValid() && (stored.width() > bound.width() || stored.height() > bound.height()))
        reader.setScaledSize(stored.scaled(bound, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    // A format that decodes only whole pictures meets Qt's bound on one picture's memory.
    const double wholeMegabytes = double(stored.width()) * double(stored.height()) * 4.0 / double(1 << 20);
    if (stored.isValid() && QImageReader::allocationLimit() > 0
        && wholeMegabytes > QImageReader::allocationLimit())
        return std::unexpected(MediaError::pictureTooLargeToDecode);
    return std::unexpected(MediaError::notAnImage);
}

} // namespace tessaroy::platform
