// Bilinear resampling of a BGRA texture to the size of another, for pictures whose samples are not
// square (anamorphic PAL and NTSC). Rounds to nearest, so flat areas keep their exact levels (libyuv's
// filtered ARGB scaler loses up to two levels). Writes every destination pixel; any thread on distinct
// destinations.
#pragma once

#include "Platform/Gfx/Texture.h"

namespace tessaroy::video {

void resampleBgra(const platform::Texture& source, platform::Texture& destination);

} // namespace tessaroy::video
