// Starts a renderer's frames and bounds how many it has on its queue: a frame takes a slot, a drawable
// and a command buffer whose completion gives the slot back and presents the drawable (when the work
// ran without error). A frame that finds every slot taken, or no drawable, is skipped and counted, so
// the drawing thread never waits for the queue. Kept in a shared_ptr, which completions hold, so they
// may come after the renderer is gone; any thread.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Texture.h"
#include "Video/DrawableLayer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tessaroy::video {

class FramesInFlight : public std::enable_shared_from_this<FramesInFlight> {
public:
    static constexpr int defaultMaximum = 3;

    struct Frame {
        platform::SharedTexture drawable;
        platform::SharedCommandBuffer commandBuffer;
    };

    explicit FramesInFlight(int maximum = defaultMaximum)
        : maximum_(maximum)
    {
    }

    // The caller encodes into the frame's command buffer and commits it.
    std::optional<Frame> beginFrame(DrawableLayer& layer, platform::CommandQueue& queue, std::string label);

    int count() const { return count_.load(); }
    std::uint64_t skippedCount() const { return skipped_.load(); }

private:
    const int maximum_;
    std::atomic<int> count_ {0};
    std::atomic<std::uint64_t> skipped_ {0};
};

} // namespace tessaroy::video
