/*
 * Walks down both planes and writes the blend over the rows it reads. Each row is needed unblended
 * by the one below it, so a side buffer keeps its original. The first and last rows serve as
 * neighbours but stay unchanged.
 */
#include "Platform/Media/FieldBlend.h"

#include <libyuv/planar_functions.h>

#include <cstring>
#include <vector>

namespace tessaroy::platform {

namespace {

// `destination` = mean of `first` and `second`, over `bytes` bytes of samples.
void average(const std::uint8_t* first, const std::uint8_t* second, std::uint8_t* destination,
    std::size_t bytes, bool sixteenBit)
{
    // A weight of 128 out of 256 counts both rows equally.
    if (sixteenBit)
        libyuv::InterpolatePlane_16(reinterpret_cast<const std::uint16_t*>(first), 0,
            reinterpret_cast<const std::uint16_t*>(second), 0, reinterpret_cast<std::uint16_t*>(destination),
            0, int(bytes / 2), 1, 128);
    else
        libyuv::InterpolatePlane(first, 0, second, 0, destination, 0, int(bytes), 1, 128);
}

void blendPlane(const PixelBuffer::Plane& plane, bool sixteenBit)
{
    // With fewer than three rows, none has a neighbour on both sides.
    if (plane.height < 3)
        return;
    const std::size_t rowBytes = std::size_t(plane.width) * std::size_t(plane.bytesPerElement);
    std::vector<std::uint8_t> above(plane.data, plane.data + rowBytes);
    std::vector<std::uint8_t> neighbours(rowBytes);
    for (int y = 1; y + 1 < plane.height; ++y) {
        std::uint8_t* row = plane.data + std::size_t(y) * plane.bytesPerRow;
        average(above.data(), row + plane.bytesPerRow, neighbours.data(), rowBytes, sixteenBit);
        // Must come before the row is overwritten.
        std::memcpy(above.data(), row, rowBytes);
        // With 10 above, 20 here and 50 below, the neighbours' mean is 30 and the row becomes 25.
        average(row, neighbours.data(), row, rowBytes, sixteenBit);
    }
}

} // namespace

void blendFields(PixelBuffer& buffer)
{
    const bool sixteenBit = buffer.format() == PixelBufferFormat::p010VideoRange
        || buffer.format() == PixelBufferFormat::p010FullRange;
    blendPlane(buffer.mutablePlane(0), sixteenBit);
    blendPlane(buffer.mutablePlane(1), sixteenBit);
}

} // namespace tessaroy::platform
