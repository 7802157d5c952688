/*
 * Gives callers one shared, default-built status, created on the first call.
 */
#include "Streaming/StreamingStatus.h"

namespace tessaroy::streaming {

const StreamingStatus& StreamingStatus::disconnected()
{
    static const StreamingStatus status;
    return status;
}

} // namespace tessaroy::streaming
