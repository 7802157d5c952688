/*
 * Hands out zeroed memory on a 64-byte boundary, released with `std::free` by the last owner.
 */
#include "Platform/Gfx/AlignedBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tessaroy::platform {

std::shared_ptr<std::uint8_t> makeAlignedBlock(std::size_t byteCount)
{
    // Never zero and rounded up to whole 64s: 0 gives 64, 65 gives 128.
    const std::size_t rounded = alignedRowBytes(std::max<std::size_t>(byteCount, 1));
    auto* memory = static_cast<std::uint8_t*>(std::aligned_alloc(rowAlignmentBytes, rounded));
    if (!memory)
        return {};
    std::memset(memory, 0, rounded);
    return std::shared_ptr<std::uint8_t>(memory, [](std::uint8_t* p) { std::free(p); });
}

} // namespace tessaroy::platform
