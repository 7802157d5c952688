// Running one effect on a texture to completion, and small synthetic pictures, for the effect tests.
#pragma once

#include "Effects/VideoEffect.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "TestEffects.h"

#include <functional>

namespace tessaroy::effects::sample {

// The picture helpers live with the test effect kinds.
using sample::Bgra;
using sample::makeSolidTexture;
using sample::pixelAt;

// The effect's result after its command buffer has run.
inline platform::SharedTexture run(const VideoEffect& effect, const platform::SharedTexture& input,
    const platform::SharedTexture& offered = nullptr)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    auto buffer = queue->makeCommandBuffer();
    platform::SharedTexture result = effect.apply(input, offered, *buffer, *device);
    (void)buffer->commit();
    buffer->waitUntilCompleted();
    return result;
}

// A picture whose pixels `color(x, y)` gives.
inline platform::SharedTexture makeTexture(int width, int height, const std::function<Bgra(int, int)>& color)
{
    platform::SharedTexture texture = makeSolidTexture(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Bgra c = color(x, y);
            std::copy(c.begin(), c.end(), texture->mutableRow(y) + 4 * x);
        }
    return texture;
}

// The largest difference of any channel of any pixel.
inline int maxDifference(const platform::Texture& a, const platform::Texture& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(a.row(y)[x]) - int(b.row(y)[x])));
    return largest;
}

} // namespace tessaroy::effects::sample
