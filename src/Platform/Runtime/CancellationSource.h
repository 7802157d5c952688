// The cancelling side: the owner of some cancellable work keeps the source and hands its tokens out.
// cancel() runs the registered callbacks on the calling thread. Safe from any thread.
#pragma once

#include "Platform/Runtime/CancellationToken.h"

#include <stop_token>

namespace tessaroy::platform {

class CancellationSource {
public:
    CancellationSource() = default;

    // Idempotent: callbacks run only on the first call.
    void cancel() { source_.request_stop(); }
    bool isCancelled() const { return source_.stop_requested(); }
    CancellationToken token() const { return CancellationToken(source_.get_token()); }

private:
    std::stop_source source_;
};

} // namespace tessaroy::platform
