// One decoded video picture: a shared read-only bi-planar pixel buffer and its presentation time in the
// file's timeline. Plain value type; any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

#include <cstdint>

namespace tessaroy::platform {

struct DecodedPicture {
    SharedPixelBuffer buffer;
    std::int64_t presentationNanoseconds = 0;
};

} // namespace tessaroy::platform
