/*
 * Ties callbacks to a stop token, each wrapped in runGuarded.
 */
#include "Platform/Runtime/CancellationToken.h"

#include "Platform/Runtime/GuardedWork.h"

namespace tessaroy::platform {

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const
{
    // No stop can ever come, so the callback is dropped unrun.
    if (!token_.stop_possible())
        return {};
    return CancellationRegistration(std::make_unique<CancellationRegistration::Callback>(
        token_, [callback = std::move(callback)] { runGuarded("Cancellation", callback); }));
}

} // namespace tessaroy::platform
