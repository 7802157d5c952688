// The picture of a synthetic camera: a grey ramp, a bar that moves with every frame and the
// frame number, written as 32 black or white cells across the top so tests can read it back
// after any conversion; or, for a camera painted one colour, that colour under the frame number,
// so tests can tell cameras apart by pixel. Keeps the ramp of each size drawn; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaroy::platform {

class FakeCameraPattern {
public:
    struct SolidColour {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };

    // Smallest size whose counter cells survive 4:2:0 chroma and 8x8 JPEG blocks.
    static constexpr int32_t minimumWidth = 256;
    static constexpr int32_t minimumHeight = 16;
    // The counter's rows along the top; below them the picture depends only on its background.
    static constexpr int32_t counterRows = 16;

    static std::vector<uint8_t> bgra(
        int32_t width, int32_t height, uint64_t frameNumber, std::optional<SolidColour> solid = std::nullopt);
    // The same picture into `pixels`, reusing its memory.
    static void draw(std::vector<uint8_t>& pixels, int32_t width, int32_t height, uint64_t frameNumber,
        std::optional<SolidColour> solid = std::nullopt);
    // The same picture in a camera format (see CameraPixelFormat); empty for a format it cannot
    // produce. A camera making a frame after another keeps a FakeCameraEncoder instead.
    static std::vector<uint8_t> encoded(uint32_t pixelFormatCode, int32_t width, int32_t height,
        uint64_t frameNumber, std::optional<SolidColour> solid = std::nullopt);
    // Which picture lies under the counter of the frame: the same for frames that differ only there.
    static uint64_t background(int32_t width, uint64_t frameNumber, std::optional<SolidColour> solid);
    // The frame number drawn into a BGRA picture, or none if the counter is unreadable.
    static std::optional<uint32_t> frameNumber(
        const uint8_t* bgra, int32_t bytesPerRow, int32_t width, int32_t height);

private:
    // The ramp alone, under the bar and the counter, into `pixels`.
    static void drawRamp(std::vector<uint8_t>& pixels, int32_t width, int32_t height);
};

} // namespace tessaroy::platform
