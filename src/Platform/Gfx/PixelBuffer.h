// A picture in memory: one to two planes (NV12 8- or 16-bit, or BGRA8), each with its own stride.
// The producer fills a writable buffer (`std::shared_ptr<PixelBuffer>`), then hands it on as a
// `SharedPixelBuffer`; from then on nobody writes it, so any thread may read it. The plane memory is
// reference counted and lives as long as the last buffer or texture that uses it.
#pragma once

#include "Platform/Gfx/ColorSpace.h"
#include "Platform/Gfx/GfxError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>

namespace tessaroy::platform {

constexpr std::uint32_t fourCharCode(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
        | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// Four-character codes, big-endian as the capture and decode side reports them.
enum class PixelBufferFormat : std::uint32_t {
    nv12VideoRange = fourCharCode("420v"), // 8-bit bi-planar 4:2:0, video range
    nv12FullRange = fourCharCode("420f"), // 8-bit bi-planar 4:2:0, full range
    p010VideoRange = fourCharCode("x420"), // 16-bit samples (10 significant, high bits), video range
    p010FullRange = fourCharCode("xf20"), // 16-bit samples (10 significant, high bits), full range
    bgra8 = fourCharCode("BGRA"),
};

class PixelBuffer {
public:
    // One plane; `width` and `height` count elements (a chroma element is a Cb,Cr pair).
    struct Plane {
        std::uint8_t* data = nullptr;
        std::size_t bytesPerRow = 0;
        int width = 0;
        int height = 0;
        int bytesPerElement = 0;
    };
    struct ConstPlane {
        const std::uint8_t* data = nullptr;
        std::size_t bytesPerRow = 0;
        int width = 0;
        int height = 0;
        int bytesPerElement = 0;
    };
    // Where the planes of a buffer of this format and size lie in one block of `byteCount` bytes.
    struct Layout {
        int planeCount = 0;
        std::array<std::size_t, 2> offsets {};
        std::array<Plane, 2> planes {}; // data pointers left empty
        std::size_t byteCount = 0;
    };

    static std::expected<Layout, GfxError> layoutFor(PixelBufferFormat format, int width, int height);

    // A new buffer with its own memory, rows aligned for vector loads, contents zero.
    static std::expected<std::shared_ptr<PixelBuffer>, GfxError> make(
        PixelBufferFormat format, int width, int height);
    // A buffer over memory someone else owns (a decoder frame, a pool block); `owner` keeps it alive.
    // `planes` must match the format's plane count and sizes; strides may be larger than needed.
    static std::expected<std::shared_ptr<PixelBuffer>, GfxError> wrap(PixelBufferFormat format, int width,
        int height, std::span<const Plane> planes, std::shared_ptr<void> owner);

    PixelBufferFormat format() const { return format_; }
    std::uint32_t formatCode() const { return static_cast<std::uint32_t>(format_); }
    int width() const { return width_; }
    int height() const { return height_; }
    int planeCount() const { return planeCount_; }
    bool isBiPlanar() const { return planeCount_ == 2; }
    bool hasSixteenBitSamples() const;

    ConstPlane plane(int index) const;
    Plane mutablePlane(int index);

    // Range follows from the format: '420v' and 'x420' are video range, every other format full range.
    ColorRange colorRange() const;
    YCbCrMatrix ycbcrMatrix() const { return ycbcrMatrix_; }
    void setYCbCrMatrix(YCbCrMatrix matrix) { ycbcrMatrix_ = matrix; }

    std::int64_t hostTimeNanoseconds() const { return hostTimeNanoseconds_; }
    void setHostTimeNanoseconds(std::int64_t time) { hostTimeNanoseconds_ = time; }

    // The memory owner, for views (textures, images) that must keep the planes alive.
    const std::shared_ptr<void>& memoryOwner() const { return owner_; }

private:
    PixelBuffer() = default;

    PixelBufferFormat format_ = PixelBufferFormat::bgra8;
    int width_ = 0;
    int height_ = 0;
    int planeCount_ = 0;
    std::array<Plane, 2> planes_ {};
    std::shared_ptr<void> owner_;
    YCbCrMatrix ycbcrMatrix_ = YCbCrMatrix::unspecified;
    std::int64_t hostTimeNanoseconds_ = 0;
};

using SharedPixelBuffer = std::shared_ptr<const PixelBuffer>;

} // namespace tessaroy::platform
