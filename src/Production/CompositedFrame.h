// One picture of a bus as every output sees it: the bus source with its layers drawn over it, a
// premultiplied BGRA texture that nobody writes again, stamped with the due time of the program tick
// it stands for and that tick's length, and a sequence number that grows by one per composited picture. A tick whose inputs
// stood still hands the last picture on again with its own stamp and the same sequence; a tick missed
// while a picture was still being drawn does too, and is marked as a repeat. A plain value; any thread.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <cstdint>

namespace tessaroy::production {

struct CompositedFrame {
    platform::SharedTexture texture;
    std::int64_t hostTimeNanoseconds = 0;
    std::uint64_t sequence = 0;
    bool isRepeat = false;
    // 0 where no clock ticked it (a tick drawn by hand).
    std::int64_t durationNanoseconds = 0;
};

} // namespace tessaroy::production
