// The monotonic host clock that stamps frames, audio blocks and timed rules.
// Injected by its owner; implementations may be read from any thread.
#pragma once

#include <cstdint>

namespace tessaroy::platform {

class HostClock {
public:
    virtual ~HostClock() = default;

    // Nanoseconds since an arbitrary fixed origin; never goes backwards.
    virtual std::int64_t nowNanoseconds() const = 0;

    double nowSeconds() const { return static_cast<double>(nowNanoseconds()) / 1e9; }
};

} // namespace tessaroy::platform
