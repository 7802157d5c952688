#include "Platform/Capture/fake/FakeCameraPattern.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <libyuv.h>
#include <turbojpeg.h>

#include <map>
#include <mutex>

namespace tessaroy::platform {

namespace {

constexpr int counterBits = 32;
constexpr int counterRows = 16;

int cellWidth(int32_t width)
{
    // Cells a multiple of 8 wide keep their edges on chroma and JPEG block boundaries.
    return (width / counterBits) & ~7;
}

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
    if (solid) {
        pixels.resize(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                fill(pixels, width, x, y, solid->blue, solid->green, solid->red);
    } else {
        pixels = ramp(width, height);
        const int barWidth = std::max(8, width / 16);
        const int barX = int((frameNumber * 8) % uint64_t(width));
        for (int y = 0; y < height; ++y) {
            for (int x = barX; x < std::min(width, barX + barWidth); ++x)
                fill(pixels, width, x, y, 40, 200, 240);
        }
    }
    const int cell = cellWidth(width);
    for (int y = 0; y < std::min(height, counterRows) && cell > 0; ++y) {
        for (int x = 0; x < std::min(width, cell * counterBits); ++x) {
            const bool bit = (uint32_t(frameNumber) >> (counterBits - 1 - x / cell)) & 1u;
            const uint8_t v = bit ? 235 : 16;
            fill(pixels, width, x, y, v, v, v);
        }
    }
    return pixels;
}

std::vector<uint8_t> FakeCameraPattern::ramp(int32_t width, int32_t height)
{
    // Drawn once per size, each size kept (cameras of two sizes would otherwise redraw it every
    // frame): at 30 frames a second the ramp cost more than the camera it stands for.
    static std::mutex mutex;
    static std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> drawnBySize;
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
    return drawn;
}

std::vector<uint8_t> FakeCameraPattern::encoded(uint32_t pixelFormatCode, int32_t width, int32_t height,
    uint64_t frameNumber, std::optional<SolidColour> solid)
{
    const auto picture = bgra(width, height, frameNumber, solid);
    const int stride = width * 4;
    std::vector<uint8_t> out;
    switch (pixelFormatCode) {
    case CameraPixelFormat::bgra:
        return picture;
    case CameraPixelFormat::yuyv:
        out.resize(size_t(width) * height * 2);
        libyuv::ARGBToYUY2(picture.data(), stride, out.data(), width * 2, width, height);
        return out;
    case CameraPixelFormat::uyvy:
        out.resize(size_t(width) * height * 2);
        libyuv::ARGBToUYVY(picture.data(), stride, out.data(), width * 2, width, height);
        return out;
    case CameraPixelFormat::nv12VideoRange:
        out.resize(size_t(width) * height + size_t(width) * ((height + 1) / 2));
        libyuv::ARGBToNV12(picture.data(), stride, out.data(), width, out.data() + size_t(width) * height,
            width, width, height);
        return out;
    case CameraPixelFormat::nv21:
        out.resize(size_t(width) * height + size_t(width) * ((height + 1) / 2));
        libyuv::ARGBToNV21(picture.data(), stride, out.data(), width, out.data() + size_t(width) * height,
            width, width, height);
        return out;
    case CameraPixelFormat::i420: {
        const int chromaWidth = (width + 1) / 2;
        const size_t chromaSize = size_t(chromaWidth) * ((height + 1) / 2);
        out.resize(size_t(width) * height + 2 * chromaSize);
        uint8_t* cb = out.data() + size_t(width) * height;
        libyuv::ARGBToI420(picture.data(), stride, out.data(), width, cb, chromaWidth, cb + chromaSize,
            chromaWidth, width, height);
        return out;
    }
    case CameraPixelFormat::motionJpeg:
    case CameraPixelFormat::jpeg: {
        tjhandle compressor = tjInitCompress();
        if (!compressor)
            return {};
        unsigned char* jpeg = nullptr;
        unsigned long jpegSize = 0;
        if (tjCompress2(compressor, picture.data(), width, stride, height, TJPF_BGRA, &jpeg, &jpegSize,
                TJSAMP_422, 90, TJFLAG_FASTDCT)
            == 0)
            out.assign(jpeg, jpeg + jpegSize);
        tjFree(jpeg);
        tjDestroy(compressor);
        return out;
    }
    default:
        return {};
    }
}

std::optional<uint32_t> FakeCameraPattern::frameNumber(
    const uint8_t* bgra, int32_t bytesPerRow, int32_t width, int32_t height)
{
    const int cell = cellWidth(width);
    if (cell == 0 || height < counterRows)
        return std::nullopt;
    uint32_t value = 0;
    const uint8_t* row = bgra + size_t(counterRows / 2) * bytesPerRow;
    for (int bit = 0; bit < counterBits; ++bit) {
        const uint8_t* p = row + size_t(bit * cell + cell / 2) * 4;
        const int luma = (p[0] + p[1] + p[2]) / 3;
        if (luma > 96 && luma < 160)
            return std::nullopt;
        value = (value << 1) | (luma >= 160 ? 1u : 0u);
    }
    return value;
}

} // namespace tessaroy::platform
