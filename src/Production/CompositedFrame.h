// One picture of a bus as every output sees it: the bus source with its layers drawn over it, a
// premultiplied BGRA texture that nobody writes again, stamped with the host time of the tick that
// made it and a sequence number that grows by one per composited picture. A plain value; any thread.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <cstdint>

namespace tessaroy::production {

struct CompositedFrame {
    platform::SharedTexture texture;
    std::int64_t hostTimeNanoseconds = 0;
    std::uint64_t sequence = 0;
};

} // namespace tessaroy::production
