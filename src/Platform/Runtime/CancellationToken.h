// The observing side of a cancellation: work that can be cancelled takes a token by value and asks
// it, or registers a callback. A default token is never cancelled. Safe from any thread.
#pragma once

#include "Platform/Runtime/CancellationRegistration.h"

#include <functional>
#include <stop_token>

namespace tessaroy::platform {

class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const { return token_.stop_requested(); }
    // Runs `callback` once on the thread that cancels, or at once on this thread when already cancelled.
    // Unregistered when the returned registration is destroyed; that waits for a callback running on
    // another thread to finish. An exception escaping `callback` is logged and goes no further.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::stop_token token)
        : token_(std::move(token))
    {
    }

    std::stop_token token_;
};

} // namespace tessaroy::platform
