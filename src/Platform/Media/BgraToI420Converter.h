// Turns a BGRA picture of any size into an I420 picture of one fixed size (libyuv): a picture of
// another size is scaled to fit and centred on black, so a stream's size never changes under its
// encoder. BT.601 video range, as `colorSpace()` says. One per stream; one thread at a time.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <cstdint>
#include <vector>

extern "C" {
struct AVFrame;
}

namespace tessaroy::platform {

class BgraToI420Converter {
public:
    BgraToI420Converter(int width, int height);

    // `frame` is a writable yuv420p frame of the converter's size. False for a texture that is not
    // 8-bit BGRA or has no pixels.
    bool convert(const Texture& picture, AVFrame& frame);

private:
    const int width_;
    const int height_;
    // The fitted picture on black, for pictures of another size.
    std::vector<std::uint8_t> letterboxed_;
    int letterboxedFromWidth_ = 0;
    int letterboxedFromHeight_ = 0;
};

} // namespace tessaroy::platform
