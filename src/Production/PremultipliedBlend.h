// A premultiplied BGRA span faded by an opacity and laid over another: each channel of the result is
// min(255, source x opacity / 256 + target x (255 - alpha) / 255, rounded), alpha being the faded source
// alpha; where that alpha is 0 the target stays as it is. Pixels are 32-bit words, alpha in the top
// byte. The vector loop and the plain one give the same words. Stateless; any thread.
#pragma once

#include <cstdint>

namespace tessaroy::production {

// `opacity` 0...256 (256 is the source as it is), `count` pixels; AVX2 where the processor has it.
void blendPremultipliedOver(const std::uint32_t* source, std::uint32_t* target, int count, unsigned opacity);

// The same one pixel at a time: the vector loop's tail, and what it is checked against.
void blendPremultipliedOverPlain(
    const std::uint32_t* source, std::uint32_t* target, int count, unsigned opacity);

} // namespace tessaroy::production
