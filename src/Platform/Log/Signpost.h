// Trace points that mark frame processing and playback: `begin(name)` opens an interval, ended
// through the returned SignpostInterval; `event(name)` marks a moment. No-ops with the call
// shape of a tracing backend that may replace them. A plain value; any thread.
#pragma once

#include "Platform/Log/SignpostInterval.h"

#include <string_view>

namespace tessaroy::platform {

class Signpost {
public:
    constexpr Signpost(std::string_view /*subsystem*/, std::string_view /*category*/) noexcept { }

    [[nodiscard]] constexpr SignpostInterval begin(std::string_view /*name*/) const noexcept { return {}; }
    constexpr void event(std::string_view /*name*/) const noexcept { }
};

} // namespace tessaroy::platform
