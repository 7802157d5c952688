// The hook through which renderers report each frame they put on screen; the performance
// monitor's frame rate is the growth of this count. Process-wide; any thread, lock-free.
#pragma once

#include <atomic>
#include <cstdint>

namespace tessaroy::platform {

class RenderedFrameCounter {
public:
    RenderedFrameCounter() = delete;

    static void frameRendered() { s_frames.fetch_add(1, std::memory_order_relaxed); }
    static std::uint64_t total() { return s_frames.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> s_frames {0};
};

} // namespace tessaroy::platform
