// Turns camera frames into preview images of at most 1280 pixels on the long side (box filter,
// no upscaling), off the main thread. An actor: one per camera feed, conversions run one at a
// time on its executor. Owned by its feed; destroy it on the main thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <QImage>
#include <QSize>

#include <qcoro/qcorotask.h>

namespace tessaroy::devices {

class CameraImageConverter {
public:
    static constexpr int maxPreviewDimension = 1280;

    CameraImageConverter();

    // A null image when the frame is not BGRA or cannot be scaled.
    QCoro::Task<QImage> makeImages(platform::SharedPixelBuffer pixelBuffer);
    // The preview size of a frame: the aspect kept, each side at least 1, fractions dropped.
    static QSize previewSize(int width, int height);
    // The conversion itself, on the calling thread.
    static QImage convert(const platform::SharedPixelBuffer& pixelBuffer);

private:
    platform::SerialExecutor m_executor;
};

} // namespace tessaroy::devices
