// A decoded video picture as an image that stands the way the file says it is shown: 8-bit or
// 10-bit 4:2:0 converted to 32-bit ARGB, then turned clockwise by the file's rotation. Stateless;
// any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

#include <QImage>

namespace tessaroy::media {

class UprightVideoFrame {
public:
    UprightVideoFrame() = delete;

    // Null for a layout other than bi-planar 4:2:0. `rotationDegrees` is 0, 90, 180 or 270.
    static QImage of(const platform::SharedPixelBuffer& picture, int rotationDegrees);
};

} // namespace tessaroy::media
