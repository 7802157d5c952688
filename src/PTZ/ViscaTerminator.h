// The byte that ends every VISCA message, sent or received.
#pragma once

#include <cstdint>

namespace tessaroy::ptz {

inline constexpr std::uint8_t viscaTerminator = 0xFF;

} // namespace tessaroy::ptz
