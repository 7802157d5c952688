// A program picture as the encoders take it: a read-only I420 frame of the picture's own size, whose
// memory belongs to its converter's pool, and its timing (no decode time). Plain value type; any thread.
#pragma once

#include "Platform/Time/MediaTime.h"

#include <memory>

extern "C" {
struct AVFrame;
}

namespace tessaroy::platform {

struct ConvertedPicture {
    std::shared_ptr<const AVFrame> frame;
    MediaTime presentationTime;
    MediaTime duration;
};

} // namespace tessaroy::platform
