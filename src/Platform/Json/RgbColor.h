// A stored colour of 8-bit red, green and blue, as files hold it ("#RRGGBB").
// A plain value; any thread.
#pragma once

#include <cstdint>

namespace tessaroy::platform {

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const RgbColor&) const = default;
};

} // namespace tessaroy::platform
