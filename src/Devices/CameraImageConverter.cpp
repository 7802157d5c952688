#include "Devices/CameraImageConverter.h"

#include <libyuv.h>

namespace tessaroy::devices {

CameraImageConverter::CameraImageConverter()
    : m_executor(QStringLiteral("CameraImageConverter"))
{
}

QSize CameraImageConverter::previewSize(int width, int height)
{
    const int longSide = std::max(width, height);
    const double scale = longSide > maxPreviewDimension ? double(maxPreviewDimension) / longSide : 1.0;
    return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

QImage CameraImageConverter::convert(const platform::SharedPixelBuffer& pixelBuffer)
{
    if (!pixelBuffer || pixelBuffer->format() != platform::PixelBufferFormat::bgra8)
        return {};
    const auto source = pixelBuffer->plane(0);
    const QSize target = previewSize(pixelBuffer->width(), pixelBuffer->height());
    // BGRA in memory is what QImage calls ARGB32 on little-endian machines.
    if (target == QSize(pixelBuffer->width(), pixelBuffer->height())) {
        // Same size: the image shares the frame's memory and keeps the frame alive.
        auto* keep = new platform::SharedPixelBuffer(pixelBuffer);
        return QImage(
            source.data, target.width(), target.height(), qsizetype(source.bytesPerRow),
            QImage::Format_ARGB32_Premultiplied,
            [](void* frame) { delete static_cast<platform::SharedPixelBuffer*>(frame); }, keep);
    }
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    if (libyuv::ARGBScale(source.data, int(source.bytesPerRow), pixelBuffer->width(), pixelBuffer->height(),
            image.bits(), int(image.bytesPerLine()), target.width(), target.height(), libyuv::kFilterBox)
        != 0)
        return {};
    return image;
}

QCoro::Task<QImage> CameraImageConverter::makeImages(platform::SharedPixelBuffer pixelBuffer)
{
    co_return co_await m_executor.run([&pixelBuffer] { return convert(pixelBuffer); });
}

} // namespace tessaroy::devices
