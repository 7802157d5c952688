// A rectangle of texels, top-left origin. Plain value type.
#pragma once

namespace tessaroy::platform {

struct TextureRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TextureRegion&) const = default;
};

} // namespace tessaroy::platform
