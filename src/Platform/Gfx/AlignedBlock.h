// Zeroed heap memory aligned for vector loads, owned by a shared pointer. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tessaroy::platform {

inline constexpr std::size_t rowAlignmentBytes = 64;

constexpr std::size_t alignedRowBytes(std::size_t bytes)
{
    return (bytes + rowAlignmentBytes - 1) / rowAlignmentBytes * rowAlignmentBytes;
}

// Null when the memory cannot be had.
std::shared_ptr<std::uint8_t> makeAlignedBlock(std::size_t byteCount);

} // namespace tessaroy::platform
