// Bounds the frames a renderer has on its queue: a frame takes a slot before it is encoded and gives it
// back when its command buffer has run. A frame that finds every slot taken, or is given up, is skipped
// and counted, so the view's thread never waits for the queue. Kept in a shared_ptr, which completions
// hold, so they may come after the renderer is gone; any thread.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace tessaroy::video {

class FramesInFlight : public std::enable_shared_from_this<FramesInFlight> {
public:
    explicit FramesInFlight(int maximum)
        : maximum_(maximum)
    {
    }

    // False (and the frame counted as skipped) when every slot is taken.
    bool tryBegin();
    // Gives up a frame begun but not committed.
    void skip();
    // The slot comes back when the command buffer has run, whatever its outcome.
    void endOnCompletion(platform::CommandBuffer& commandBuffer);

    int count() const { return count_.load(); }
    std::uint64_t skippedCount() const { return skipped_.load(); }

private:
    const int maximum_;
    std::atomic<int> count_ {0};
    std::atomic<std::uint64_t> skipped_ {0};
};

} // namespace tessaroy::video
