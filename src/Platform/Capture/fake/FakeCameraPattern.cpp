/*
 * Paints the synthetic picture into a BGRA buffer and reads its frame number back. Drawing goes
 * from back to front: a solid colour, or the ramp with the bar over it, then the counter, which
 * nothing may cover. The bar's left edge also serves the JPEG encoder as the key of a stored
 * picture. Writer and reader share the cell width and counter rows, so a change to the layout has
 * to reach both. The ramps are the only state kept between calls, under a lock.
 */
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include "Platform/Capture/fake/FakeCameraEncoder.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tessaroy::platform {

namespace {

constexpr int counterBits = 32;

// Gives 0 below a width of 256, which means no counter is drawn and none can be read. At 640, 640
// / 32 = 20 rounds down to 16, so the counter spans 512 pixels.
int cellWidth(int32_t width)
{
    // Cells a multiple of 8 wide keep their edges on chroma and JPEG block boundaries.
    return (width / counterBits) & ~7;
}

// Does no bounds check: the buffer must already hold the whole picture, with x and y inside it.
void fill(std::vector<uint8_t>& pixels, int32_t width, int x, int y, uint8_t b, uint8_t g, uint8_t r)
{
    uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = 255;
}

} // namespace

std::vector<uint8_t> FakeCameraPattern::bgra(
    int32_t width, int32_t height, uint64_t frameNumber, std::optional<SolidColour> solid)
{
    std::vector<uint8_t> pixels;
    draw(pixels, width, height, frameNumber, solid);
    return pixels;
}

void FakeCameraPattern::draw(std::vector<uint8_t>& pixels, int32_t width, int32_t height,
    uint64_t frameNumber, std::optional<SolidColour> solid)
{
    if (solid) {
        pixels.resize(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                fill(pixels, width, x, y, solid->blue, solid->green, solid->red);
    } else {
        drawRamp(pixels, width, height);
        const int barWidth = std::max(8, width / 16);
        const int barX = int(background(width, frameNumber, std::nullopt));
        for (int y = 0; y < height; ++y) {
            // The bar is cut off at the right edge, not wrapped: at width 640 it is 40 wide, and
            // from 632 only 8 columns show.
            for (int x = barX; x < std::min(width, barX + barWidth); ++x)
                fill(pixels, width, x, y, 40, 200, 240);
        }
    }
    const int cell = cellWidth(width);
    for (int y = 0; y < std::min(height, counterRows) && cell > 0; ++y) {
        for (int x = 0; x < std::min(width, cell * counterBits); ++x) {
            // The leftmost cell is bit 31, so frame 5 lights cells 29 and 31. Higher bits of the
            // frame number are dropped.
            const bool bit = (uint32_t(frameNumber) >> (counterBits - 1 - x / cell)) & 1u;
            const uint8_t v = bit ? 235 : 16;
            fill(pixels, width, x, y, v, v, v);
        }
    }
}

void FakeCameraPattern::drawRamp(std::vector<uint8_t>& pixels, int32_t width, int32_t height)
{
    // Drawn once per size, each size kept (cameras of two sizes would otherwise redraw it every
    // frame): at 30 frames a second the ramp cost more than the camera it stands for.
    static std::mutex mutex;
    static std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> drawnBySize;
    // Held until the copy at the end is done, so nobody copies a ramp that is still being painted.
    std::lock_guard lock(mutex);
    std::vector<uint8_t>& drawn = drawnBySize[{width, height}];
    if (drawn.empty()) {
        drawn.assign(size_t(width) * height * 4, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto level = uint8_t(48 + (x * 128) / std::max(1, width));
                fill(drawn, width, x, y, level, uint8_t(level / 2 + 32), uint8_t(96 + (y * 64) / height));
            }
        }
    }
    pixels.assign(drawn.begin(), drawn.end());
}

uint64_t FakeCameraPattern::background(int32_t width, uint64_t frameNumber, std::optional<SolidColour> solid)
{
    // The bar's place, or the colour above every place.
    if (solid)
        return (uint64_t(1) << 32) | (uint64_t(solid->red) << 16) | (uint64_t(solid->green) << 8)
            | solid->blue;
    // Eight pixels per frame, starting over at the width: at 640, frame 79 gives 632 and frame 80
    // gives 0.
    return (frameNumber * 8) % uint64_t(std::max(1, width));
}

std::vector<uint8_t> FakeCameraPattern::encoded(uint32_t pixelFormatCode, int32_t width, int32_t height,
    uint64_t frameNumber, std::optional<SolidColour> solid)
{
    std::vector<uint8_t> out;
    // A temporary encoder has no stored JPEGs, so a JPEG frame is encoded whole here.
    FakeCameraEncoder().encode(out, pixelFormatCode, width, height, frameNumber, solid);
    return out;
}

std::optional<uint32_t> FakeCameraPattern::frameNumber(
    const uint8_t* bgra, int32_t bytesPerRow, int32_t width, int32_t height)
{
    const int cell = cellWidth(width);
    if (cell == 0 || height < counterRows)
        return std::nullopt;
    uint32_t value = 0;
    // One pixel in the middle of each cell is sampled, as far as possible from edges that
    // conversion may have blurred.
    const uint8_t* row = bgra + size_t(counterRows / 2) * bytesPerRow;
    for (int bit = 0; bit < counterBits; ++bit) {
        const uint8_t* p = row + size_t(bit * cell + cell / 2) * 4;
        const int luma = (p[0] + p[1] + p[2]) / 3;
        // Cells are drawn at 16 or 235; a mean from 97 to 159 is neither, so the whole reading is
        // refused instead of guessing a bit.
        if (luma > 96 && luma < 160)
            return std::nullopt;
        value = (value << 1) | (luma >= 160 ? 1u : 0u);
    }
    return value;
}

} // namespace tessaroy::platform
