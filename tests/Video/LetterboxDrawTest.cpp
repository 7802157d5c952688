// The letterboxed draw in bands on workers against the same draw in one band on the calling thread, byte
// for byte: random frames made smaller by the box filter (by two and by four exactly and by other factors),
// copied at their size and made larger, with odd widths, sources whose rows are longer than their pixels,
// and boxes inside a wider drawable with bars on every side. The halving and quartering loops against
// libyuv's box filter itself.
#include "Video/LetterboxDraw.h"

#include "Platform/Gfx/WorkerPool.h"
#include "Video/BoxHalving.h"

#include <gtest/gtest.h>

#include <libyuv/scale_argb.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace tessaroy;

namespace {

platform::SharedTexture letterboxCanvas(int width, int height)
{
    return *platform::Texture::make({width, height, platform::PixelFormat::bgra8Unorm,
        platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "test"});
}

// Random opaque pixels, each row `padding` pixels longer than the picture.
platform::SharedTexture letterboxSource(int width, int height, int padding, std::mt19937& random)
{
    const std::size_t stride = std::size_t(width + padding) * 4;
    auto memory = std::make_shared<std::vector<std::uint8_t>>(stride * std::size_t(height));
    for (std::uint8_t& byte : *memory)
        byte = std::uint8_t(random());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*memory)[stride * std::size_t(y) + std::size_t(x) * 4 + 3] = 255;
    return *platform::Texture::wrap(
        {width, height, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead, "test"},
        memory->data(), stride, memory, false);
}

std::vector<std::uint8_t> letterboxBytes(const platform::Texture& texture)
{
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < texture.height(); ++y)
        bytes.insert(bytes.end(), texture.row(y), texture.row(y) + std::size_t(texture.width()) * 4);
    return bytes;
}

struct LetterboxCase {
    int sourceWidth, sourceHeight, padding;
    QRect box;
};

TEST(LetterboxDrawTest, BandsOnWorkersDrawWhatOneBandDraws)
{
    const std::vector<LetterboxCase> cases {
        {1920, 1080, 0, {0, 0, 960, 540}},
        {1006, 1234, 2, {3, 2, 503, 617}},
        {1921, 1081, 5, {7, 3, 960, 540}},
        {203, 117, 3, {2, 5, 101, 58}},
        {1280, 720, 0, {11, 0, 700, 393}},
        {203, 117, 1, {1, 1, 203, 117}},
        {97, 61, 2, {0, 4, 301, 190}},
        {1920, 1080, 0, {0, 0, 480, 270}},
        {1003, 405, 1, {2, 1, 250, 101}},
    };
    std::mt19937 random(43);
    platform::WorkerPool oneBand(0);
    platform::WorkerPool pair(1);
    platform::WorkerPool several(3);
    for (const LetterboxCase& c : cases) {
        const auto source = letterboxSource(c.sourceWidth, c.sourceHeight, c.padding, random);
        const int width = c.box.right() + 1 + 9;
        const int height = c.box.bottom() + 1 + 4;
        const auto plain = letterboxCanvas(width, height);
        ASSERT_TRUE(video::drawLetterboxed(source.get(), *plain, c.box, &oneBand));
        for (platform::WorkerPool* pool : {&pair, &several, static_cast<platform::WorkerPool*>(nullptr)}) {
            const auto banded = letterboxCanvas(width, height);
            ASSERT_TRUE(video::drawLetterboxed(source.get(), *banded, c.box, pool));
            EXPECT_EQ(letterboxBytes(*banded), letterboxBytes(*plain))
                << c.sourceWidth << "x" << c.sourceHeight << " into " << c.box.width() << "x"
                << c.box.height() << " on " << (pool ? pool->threadCount() : -1) << " workers";
        }
    }
}

TEST(LetterboxDrawTest, HalvingAndQuarteringGiveLibyuvsBoxFilterBytes)
{
    std::mt19937 random(7);
    for (const int factor : {2, 4})
        for (const int width : {1, 3, 4, 15, 16, 19, 203, 480, 960}) {
            const int height = 9;
            const int padding = 3;
            const auto source = letterboxSource(factor * width, factor * height, padding, random);
            const std::size_t targetStride = std::size_t(width + padding) * 4;
            std::vector<std::uint8_t> ours(targetStride * height), theirs(targetStride * height);
            (factor == 2 ? video::halveBgraRows : video::quarterBgraRows)(
                source->bytes(), source->bytesPerRow(), ours.data(), targetStride, width, 0, height);
            libyuv::ARGBScale(source->bytes(), int(source->bytesPerRow()), factor * width, factor * height,
                theirs.data(), int(targetStride), width, height, libyuv::kFilterBox);
            for (int y = 0; y < height; ++y)
                ASSERT_TRUE(std::equal(ours.begin() + std::ptrdiff_t(targetStride) * y,
                    ours.begin() + std::ptrdiff_t(targetStride) * y + width * 4,
                    theirs.begin() + std::ptrdiff_t(targetStride) * y))
                    << "1/" << factor << ", " << width << " pixels wide, row " << y;
        }
}

} // namespace
