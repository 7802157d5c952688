// Something that turns pushed frames into a texture of the newest one, for a view to read when it draws.
// Implementations say which threads may push and read.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/Texture.h"

namespace tessaroy::video {

class VideoRenderable {
public:
    virtual ~VideoRenderable() = default;

    // Hands over the newest frame.
    virtual void push(platform::SharedPixelBuffer pixelBuffer) = 0;
    // The texture of the newest frame that could be converted; null before the first.
    virtual platform::SharedTexture currentTexture() const = 0;
};

} // namespace tessaroy::video
