// The bilinear scale against libyuv's ARGBScaleClip itself, byte for byte: random pictures made larger
// (the show's 720p bus onto a 1080p canvas, odd sizes, two pixels wide or high, a row per source row),
// smaller and kept in one direction, with rows longer than their pixels, drawn in bands of several sizes.
#include "Platform/Gfx/BgraBilinearScale.h"

#include <gtest/gtest.h>

#include <libyuv/scale_argb.h>

#include <random>
#include <vector>

using namespace tessaroy;

namespace {

struct ScaleCase {
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
};

TEST(BgraBilinearScaleTest, BandsGiveLibyuvsBilinearBytes)
{
    const std::vector<ScaleCase> cases {
        {1280, 720, 1920, 1080},
        {640, 360, 1920, 1080},
        {2, 2, 3, 3},
        {2, 5, 301, 6},
        {7, 2, 9, 41},
        {203, 117, 1021, 119},
        {17, 13, 18, 14},
        {1000, 3, 1001, 700},
        {1920, 1080, 640, 360},
        {1280, 720, 1280, 1080},
        {301, 190, 97, 400},
    };
    std::mt19937 random(11);
    constexpr int padding = 3;
    for (const ScaleCase& c : cases) {
        const int sourceStride = (c.sourceWidth + padding) * 4;
        const int targetStride = (c.targetWidth + padding) * 4;
        std::vector<std::uint8_t> source(std::size_t(sourceStride) * std::size_t(c.sourceHeight));
        for (std::uint8_t& byte : source)
            byte = std::uint8_t(random());
        const std::size_t targetBytes = std::size_t(targetStride) * std::size_t(c.targetHeight);
        std::vector<std::uint8_t> theirs(targetBytes);
        libyuv::ARGBScaleClip(source.data(), sourceStride, c.sourceWidth, c.sourceHeight, theirs.data(),
            targetStride, c.targetWidth, c.targetHeight, 0, 0, c.targetWidth, c.targetHeight,
            libyuv::kFilterBilinear);
        for (const int band : {c.targetHeight, 16, 7, 1}) {
            std::vector<std::uint8_t> ours(targetBytes);
            for (int begin = 0; begin < c.targetHeight; begin += band)
                platform::scaleBgraBilinearRows(source.data(), sourceStride, c.sourceWidth, c.sourceHeight,
                    ours.data(), targetStride, c.targetWidth, c.targetHeight, begin,
                    std::min(c.targetHeight, begin + band));
            for (int y = 0; y < c.targetHeight; ++y) {
                const auto row = std::ptrdiff_t(targetStride) * y;
                ASSERT_TRUE(std::equal(
                    ours.begin() + row, ours.begin() + row + c.targetWidth * 4, theirs.begin() + row))
                    << c.sourceWidth << "x" << c.sourceHeight << " to " << c.targetWidth << "x"
                    << c.targetHeight << " in bands of " << band << ", row " << y;
            }
        }
    }
}

} // namespace
