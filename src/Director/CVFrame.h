// One frame inside the director: its source, the shared picture, the publisher's times and its
// number within the source, counting from 1. A plain value; any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Time/MediaTime.h"

#include <QString>

#include <cstdint>

namespace tessaroy::director {

struct CVFrame {
    QString sourceID {};
    platform::SharedPixelBuffer pixelBuffer {};
    platform::MediaTime presentationTime {};
    std::uint64_t hostTime = 0;
    std::uint64_t frameNumber = 0;

    int width() const { return pixelBuffer ? pixelBuffer->width() : 0; }
    int height() const { return pixelBuffer ? pixelBuffer->height() : 0; }
};

} // namespace tessaroy::director
