// One open trace interval from Signpost::begin; `end()` closes it. Trace points are compiled to
// nothing for now, so they cost nothing per frame. A plain value; any thread.
#pragma once

namespace tessaroy::platform {

class SignpostInterval {
public:
    constexpr void end() const noexcept { }
};

} // namespace tessaroy::platform
