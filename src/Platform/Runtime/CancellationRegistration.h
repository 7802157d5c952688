// Keeps a cancellation callback registered; destroying it unregisters the callback, waiting for it
// to finish if it is running on another thread. Move-only; owned by whoever registered.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>

namespace tessaroy::platform {

class CancellationRegistration {
public:
    using Callback = std::stop_callback<std::function<void()>>;

    CancellationRegistration() = default;
    explicit CancellationRegistration(std::unique_ptr<Callback> callback)
        : callback_(std::move(callback))
    {
    }

private:
    std::unique_ptr<Callback> callback_;
};

} // namespace tessaroy::platform
