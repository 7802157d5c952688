#include "Video/FramesInFlight.h"

namespace tessaroy::video {

bool FramesInFlight::tryBegin()
{
    if (count_.fetch_add(1) < maximum_)
        return true;
    skip();
    return false;
}

void FramesInFlight::skip()
{
    count_.fetch_sub(1);
    skipped_.fetch_add(1);
}

void FramesInFlight::endOnCompletion(platform::CommandBuffer& commandBuffer)
{
    commandBuffer.addCompletedHandler(
        [self = shared_from_this()](const platform::CommandBuffer&) { self->count_.fetch_sub(1); });
}

} // namespace tessaroy::video
