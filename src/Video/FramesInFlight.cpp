/*
 * Reserves a slot for each frame by counting up first and undoing it when the frame cannot start.
 */
#include "Video/FramesInFlight.h"

namespace tessaroy::video {

std::optional<FramesInFlight::Frame> FramesInFlight::beginFrame(
    DrawableLayer& layer, platform::CommandQueue& queue, std::string label)
{
    // Counting before comparing keeps two threads from sharing the last slot. With a maximum of 3
    // and three frames pending, the fourth reads 3 and is refused.
    if (count_.fetch_add(1) < maximum_) {
        Frame frame {layer.nextDrawable(), nullptr};
        frame.commandBuffer = frame.drawable ? queue.makeCommandBuffer() : nullptr;
        if (frame.commandBuffer) {
            frame.commandBuffer->setLabel(std::move(label));
            // The slot returns only on completion, so a caller must commit every frame it gets.
            frame.commandBuffer->addCompletedHandler(
                [self = shared_from_this()](const platform::CommandBuffer&) { self->count_.fetch_sub(1); });
            layer.present(*frame.commandBuffer, frame.drawable);
            return frame;
        }
    }
    count_.fetch_sub(1);
    skipped_.fetch_add(1);
    return std::nullopt;
}

} // namespace tessaroy::video
