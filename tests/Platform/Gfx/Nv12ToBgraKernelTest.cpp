/*
 * Tests the NV12 and P010 to BGRA conversion at three levels: the parameter block, the direct
 * conversion call and the kernel as encoded on a command buffer. Test pictures are built from
 * small functions giving luma and chroma, wrapped as plane textures and converted by a chosen
 * path. The results are compared with known grey levels, with a double-precision formula, or with
 * another conversion of the same picture. Tolerances of one to three steps allow for rounding and
 * for libyuv's fixed-point arithmetic.
 */
#include "Platform/Gfx/Nv12ToBgraKernel.h"
#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace tessaroy::platform;

namespace {

// A bi-planar buffer; 8-bit sample values are stored as v * 257 in 16-bit buffers (the same normalised
// value).
std::shared_ptr<PixelBuffer> makeBuffer(PixelBufferFormat format, int width, int height,
    const std::function<int(int x, int y)>& luma,
    const std::function<std::pair<int, int>(int x, int y)>& chroma)
{
    auto buffer = PixelBuffer::make(format, width, height).value();
    const bool wide = buffer->hasSixteenBitSamples();
    // Writes one sample, with `index` counting samples and not bytes. In a 16-bit buffer 255
    // becomes 65535 and 128 becomes 32896, so dividing by 65535 gives the same fraction as v / 255
    // does for 8 bits.
    auto put = [wide](std::uint8_t* row, int index, int value) {
        if (wide)
            reinterpret_cast<std::uint16_t*>(row)[index] = std::uint16_t(value * 257);
        else
            row[index] = std::uint8_t(value);
    };
    const auto y = buffer->mutablePlane(0);
    for (int r = 0; r < y.height; ++r)
        for (int c = 0; c < y.width; ++c)
            put(y.data + y.bytesPerRow * std::size_t(r), c, luma(c, r));
    const auto uv = buffer->mutablePlane(1);
    // The width of the chroma plane counts pairs, so pair `c` fills samples 2c and 2c + 1.
    for (int r = 0; r < uv.height; ++r)
        for (int c = 0; c < uv.width; ++c) {
            auto [first, second] = chroma(c, r);
            put(uv.data + uv.bytesPerRow * std::size_t(r), 2 * c, first);
            put(uv.data + uv.bytesPerRow * std::size_t(r), 2 * c + 1, second);
        }
    return buffer;
}

// The channels are ints so that tests can subtract two pixels and get a negative difference.
struct Bgra {
    int b, g, r, a;
};

Bgra pixelAt(const Texture& texture, int x, int y)
{
    const std::uint8_t* p = texture.row(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// Runs one conversion into a new texture of the buffer's own size. A refusal is reported as a test
// failure, so callers pass a path that can handle the format; the test that expects refusals calls
// convertNv12ToBgra itself.
SharedTexture convert(const SharedPixelBuffer& buffer, const ConvertParams& params, Nv12ToBgraPath path)
{
    auto planes = NV12ToBGRAConverter::planeTextures(buffer).value();
    auto output = Texture::make(
        {buffer->width(), buffer->height(), PixelFormat::bgra8Unorm, TextureUsage::shaderWrite,
            {}}).value();
    auto done = convertNv12ToBgra(*planes.luma, *planes.chroma, *output, params, {path, true});
    EXPECT_TRUE(done.has_value()) << gfxErrorText(done.error());
    return output;
}

// The conversion as its contract states it, in double precision, nearest chroma sample.
Bgra reference(const ConvertParams& p, double y, double cb, double cr)
{
    // The swap comes before the offsets and scales, so the rest of the formula can take `cb` and
    // `cr` at their word.
    if (p.swapUV != 0.0f)
        std::swap(cb, cr);
    // For video range, luma 126 gives (126 - 16) / 219 = 0.502, which ends as 128 out of 255 when
    // chroma is neutral.
    const double ys = (y - p.yOffset) * p.yScale;
    const double u = (cb - p.uvOffset) * p.uvScale;
    const double v = (cr - p.uvOffset) * p.uvScale;
    int channel[3];
    for (int ch = 0; ch < 3; ++ch) {
        // The first index of yuv2rgb picks the input (luma, Cb, Cr) and the second the output
        // channel, red first.
        const double value = p.yuv2rgb[0][ch] * ys + p.yuv2rgb[1][ch] * u + p.yuv2rgb[2][ch] * v;
        // Clamping comes before the conversion to int, so strong colours stop at 0 or 255; adding
        // 0.5 rounds to the nearest step.
        channel[ch] = int(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
    }
    // The channels were worked out as red, green, blue and are turned round here to match the byte
    // order of Bgra.
    return {channel[2], channel[1], channel[0], 255};
}

const PixelBufferFormat allBiPlanar[] = {PixelBufferFormat::nv12VideoRange, PixelBufferFormat::nv12FullRange,
    PixelBufferFormat::p010VideoRange, PixelBufferFormat::p010FullRange};
const YCbCrMatrix allMatrices[] = {YCbCrMatrix::bt601, YCbCrMatrix::bt709, YCbCrMatrix::bt2020};
// The automatic path is left out because the formula test needs to know which code produced the
// pixels, to choose its tolerance and judge a refusal.
const Nv12ToBgraPath bothPaths[] = {Nv12ToBgraPath::portable, Nv12ToBgraPath::libyuv};

} // namespace

TEST(ConvertParams, TravelsAsEightyBytesInTheKernelLayout)
{
    const ConvertParams params = ConvertParams::make(YCbCrMatrix::bt709, ColorRange::video, true, true);
    float words[20];
    // Twenty floats of four bytes make the eighty bytes; a member added to ConvertParams stops the
    // build here instead of letting memcpy read a partial layout.
    static_assert(sizeof(words) == sizeof(ConvertParams));
    std::memcpy(words, &params, sizeof(words));
    // The matrix is stored as three columns, each padded by a zero to four floats: luma, then Cb,
    // then Cr. After it come the luma and chroma offsets, the luma and chroma scales, the two
    // switches passed as true, and two zeros.
    const float expected[20] = {1, 1, 1, 0, 0, -0.1873f, 1.8556f, 0, 1.5748f, -0.4681f, 0, 0, 16.0f / 255,
        128.0f / 255, 255.0f / 219, 255.0f / 224, 1, 1, 0, 0};
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(words[i], expected[i]) << "word " << i;
    EXPECT_EQ(ConvertParams::defaults(), ConvertParams::make(YCbCrMatrix::bt709, ColorRange::full));
}

TEST(ConvertParams, SelectsMatrixFromAttachmentAndRangeFromFormat)
{
    // `attachment` is what the buffer is tagged with and `matrix` is what must be chosen. They
    // differ only for the unspecified tag, which falls back to bt709.
    struct Case {
        PixelBufferFormat format;
        YCbCrMatrix attachment;
        YCbCrMatrix matrix;
        ColorRange range;
        int bitDepth;
    } cases[] = {
        {PixelBufferFormat::nv12FullRange, YCbCrMatrix::unspecified, YCbCrMatrix::bt709, ColorRange::full, 8},
        {PixelBufferFormat::nv12VideoRange, YCbCrMatrix::bt601, YCbCrMatrix::bt601, ColorRange::video, 8},
        {PixelBufferFormat::p010VideoRange, YCbCrMatrix::bt2020, YCbCrMatrix::bt2020, ColorRange::video, 10},
        {PixelBufferFormat::p010FullRange, YCbCrMatrix::bt709, YCbCrMatrix::bt709, ColorRange::full, 10},
    };
    for (const Case& c : cases) {
        auto buffer = PixelBuffer::make(c.format, 4, 4).value();
        buffer->setYCbCrMatrix(c.attachment);
        EXPECT_EQ(ConvertParams::forPixelBuffer(*buffer, false, true),
            ConvertParams::make(c.matrix, c.range, false, true, c.bitDepth));
    }
    // The 16-bit formats are read through 16-bit plane textures.
    auto planes = NV12ToBGRAConverter::planeTextures(
        PixelBuffer::make(PixelBufferFormat::p010FullRange, 6, 4).value());
    ASSERT_TRUE(planes);
    EXPECT_EQ(planes->luma->pixelFormat(), PixelFormat::r16Unorm);
    EXPECT_EQ(planes->chroma->pixelFormat(), PixelFormat::rg16Unorm);
    // Chroma has half the width: six luma samples share three pairs.
    EXPECT_EQ(planes->chroma->width(), 3);
}

TEST(Nv12ToBgra, BlackWhiteAndGreyForEveryMatrixRangeDepthAndPath)
{
    struct Level {
        ColorRange range;
        int y;
        int expected;
    } levels[] = {
        {ColorRange::video, 16, 0},
        {ColorRange::video, 235, 255},
        {ColorRange::video, 126, 128},
        {ColorRange::full, 0, 0},
        {ColorRange::full, 255, 255},
        {ColorRange::full, 128, 128},
    };
    for (PixelBufferFormat format : allBiPlanar) {
        // This buffer serves only to ask which range the format has; the grey pictures are made
        // separately for each level.
        auto buffer = PixelBuffer::make(format, 4, 2).value();
        for (const Level& level : levels) {
            // Levels of the other range mean something else here: 235 is white in video range but
            // only a light grey in full range.
            if (buffer->colorRange() != level.range)
                continue;
            SharedPixelBuffer grey = makeBuffer(
                format, 4, 2, [&](int, int) { return level.y; },
                [](int, int) {
                    // At 128 both chroma terms vanish, so every matrix must give the same grey,
                    // with equal red, green and blue.
                    return std::pair {128, 128};
                });
            for (YCbCrMatrix matrix : allMatrices)
                for (Nv12ToBgraPath path : {Nv12ToBgraPath::portable, Nv12ToBgraPath::automatic}) {
                    auto output = convert(grey, ConvertParams::make(matrix, level.range), path);
                    // The last pixel of the 4 by 2 picture, which a loop stopping short in either
                    // direction would leave unwritten.
                    const Bgra p = pixelAt(*output, 3, 1);
                    SCOPED_TRACE(testing::Message()
                        << "format " << std::hex << std::uint32_t(format) << std::dec << " Y " << level.y
                        << " matrix " << int(matrix) << " path " << int(path));
                    EXPECT_NEAR(p.r, level.expected, 1);
                    EXPECT_NEAR(p.g, level.expected, 1);
                    EXPECT_NEAR(p.b, level.expected, 1);
                    EXPECT_EQ(p.a, 255);
                }
        }
    }
}

TEST(Nv12ToBgra, BothPathsFollowTheFormulaOnOddSizesAndWriteOnlyTheOutput)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 255);
    const int sizes[][2] = {{854, 480}, {17, 9}, {1, 1}, {3, 5}};
    for (auto [width, height] : sizes)
        for (PixelBufferFormat format : allBiPlanar) {
            std::vector<int> lumaValues(std::size_t(width * height));
            for (int& v : lumaValues)
                v = sample(random);
            // Halves are rounded up so that an odd last column or row still has chroma: 17 by 9
            // needs 9 by 5 pairs, and 1 by 1 needs one.
            std::vector<std::pair<int, int>> chromaValues(
                std::size_t(((width + 1) / 2) * ((height + 1) / 2)));
            for (auto& v : chromaValues)
                v = {sample(random), sample(random)};
            const int chromaWidth = (width + 1) / 2;
            SharedPixelBuffer buffer = makeBuffer(
                format, width, height, [&](int x, int y) { return lumaValues[std::size_t(y * width + x)]; },
                [&](int x, int y) { return chromaValues[std::size_t(y * chromaWidth + x)]; });
            auto planes = NV12ToBGRAConverter::planeTextures(buffer).value();
            for (YCbCrMatrix matrix : allMatrices)
                for (bool swap : {false, true})
                    for (Nv12ToBgraPath path : bothPaths) {
                        // Tone mapping stays off because the reference formula has no such step.
                        const ConvertParams params = ConvertParams::make(matrix, buffer->colorRange(),
                            false, swap, buffer->hasSixteenBitSamples() ? 10 : 8);
                        // The output sits inside a larger block: guard bytes right of each row and below.
                        const std::size_t stride = std::size_t(width + 3) * 4;
                        // For 17 by 9 a row is 80 bytes, of which the picture may use 68. The
                        // block has 11 such rows, the last two being guards throughout.
                        auto block = std::make_shared<std::vector<std::uint8_t>>(
                            stride * std::size_t(height + 2), 0x5a);
                        auto output = Texture::wrap(
                            {width, height, PixelFormat::bgra8Unorm, TextureUsage::shaderWrite, {}},
                            block->data(), stride, block, true)
                                          .value();
                        auto done
                            = convertNv12ToBgra(*planes.luma, *planes.chroma, *output, params, {path, true});
                        if (!done) {
                            // Where libyuv does not compute the same thing, automatic takes the portable
                            // rows.
                            const bool libyuvMatches = !buffer->hasSixteenBitSamples()
                                && (matrix == YCbCrMatrix::bt601 || buffer->colorRange() == ColorRange::full);
                            // A refusal is accepted only from the forced libyuv path in a
                            // combination it does not match; the portable path must handle
                            // everything. After an accepted refusal there are no pixels to
                            // compare.
                            EXPECT_TRUE(path == Nv12ToBgraPath::libyuv && !libyuvMatches);
                            continue;
                        }
                        // libyuv's fixed-point coefficients are a little coarser than our float rows.
                        const int tolerance = path == Nv12ToBgraPath::portable ? 1 : 3;
                        // The largest difference over all channels is gathered first, so a bad
                        // combination gives one message and not one for each pixel.
                        int worst = 0;
                        for (int y = 0; y < height; ++y)
                            for (int x = 0; x < width; ++x) {
                                // Each pair covers a 2 by 2 block of pixels. At width 17 the last
                                // column, 16, takes pair 8, the last of nine.
                                auto [cb, cr] = chromaValues[std::size_t((y / 2) * chromaWidth + x / 2)];
                                const Bgra want = reference(params,
                                    lumaValues[std::size_t(y * width + x)] / 255.0, cb / 255.0, cr / 255.0);
                                const Bgra got = pixelAt(*output, x, y);
                                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                                    std::abs(got.b - want.b), std::abs(got.a - want.a)});
                            }
                        EXPECT_LE(worst, tolerance)
                            << width << "x" << height << " format " << std::hex << std::uint32_t(format)
                            << std::dec << " matrix " << int(matrix) << " swap " << swap << " path "
                            << int(path);
                        bool guardsIntact = true;
                        // In picture rows the guard begins after the last pixel; in the two rows
                        // below it begins at byte 0.
                        for (int y = 0; y < height + 2; ++y)
                            for (std::size_t b = (y < height ? std::size_t(width) * 4 : 0); b < stride; ++b)
                                guardsIntact = guardsIntact && (*block)[std::size_t(y) * stride + b] == 0x5a;
                        EXPECT_TRUE(guardsIntact) << width << "x" << height;
                    }
        }
}

TEST(Nv12ToBgra, SwapUVReadsCrFirstChromaAsTheUnswappedPicture)
{
    for (PixelBufferFormat format : allBiPlanar) {
        SharedPixelBuffer normal = makeBuffer(
            format, 6, 4, [](int x, int) { return 60 + 20 * x; },
            [](int, int) {
                return std::pair {90, 240};
            });
        // The same picture with the two chroma samples exchanged, so only a conversion told to
        // swap gives the colours of `normal`.
        SharedPixelBuffer crFirst = makeBuffer(
            format, 6, 4, [](int x, int) { return 60 + 20 * x; },
            [](int, int) {
                return std::pair {240, 90};
            });
        const ConvertParams plain = ConvertParams::make(YCbCrMatrix::bt709, normal->colorRange());
        const ConvertParams swapped
            = ConvertParams::make(YCbCrMatrix::bt709, normal->colorRange(), false, true);
        auto expected = convert(normal, plain, Nv12ToBgraPath::portable);
        auto got = convert(crFirst, swapped, Nv12ToBgraPath::automatic);
        auto unswapped = convert(crFirst, plain, Nv12ToBgraPath::automatic);
        for (int x = 0; x < 6; ++x) {
            EXPECT_NEAR(pixelAt(*got, x, 2).r, pixelAt(*expected, x, 2).r, 3);
            EXPECT_NEAR(pixelAt(*got, x, 2).b, pixelAt(*expected, x, 2).b, 3);
        }
        // Proves that the switch matters. In video range the first pixel has luma 44 / 219 =
        // 0.201; Cr 240 adds 0.787 and gives red 252, while Cr 90 read without the swap takes away
        // 0.267 and clamps red to 0.
        EXPECT_GT(pixelAt(*expected, 0, 0).r, pixelAt(*unswapped, 0, 0).r + 100);
    }
}

TEST(Nv12ToBgra, ToneMapKeepsShadowsAndRollsOffHighlights)
{
    // Column x holds luma x with neutral chroma, so a column number is also the input level and
    // one channel is enough to follow the curve.
    SharedPixelBuffer ramp = makeBuffer(
        PixelBufferFormat::nv12FullRange, 256, 2, [](int x, int) { return x; },
        [](int, int) {
            return std::pair {128, 128};
        });
    auto plain
        = convert(ramp, ConvertParams::make(YCbCrMatrix::bt709, ColorRange::full), Nv12ToBgraPath::automatic);
    auto mapped = convert(
        ramp, ConvertParams::make(YCbCrMatrix::bt709, ColorRange::full, true), Nv12ToBgraPath::automatic);
    // Starting below zero lets the first column pass the test for a curve that never falls.
    int previous = -1;
    for (int x = 0; x < 256; ++x) {
        const int value = pixelAt(*mapped, x, 0).g;
        EXPECT_GE(value, previous);
        previous = value;
        // Up to level 200 the tone-mapped picture has to stay within one step of the plain one;
        // above that it may bend away.
        if (x <= 200) {
            EXPECT_NEAR(value, pixelAt(*plain, x, 0).g, 1) << x;
        }
    }
    // Full white has to come out visibly lower than the 255 it gets without tone mapping.
    EXPECT_LT(pixelAt(*mapped, 255, 0).g, 250);
}

TEST(Nv12ToBgra, ConverterEncodesOnACommandBufferWithDefaultParameters)
{
    auto device = Device::systemDefault();
    auto converter = NV12ToBGRAConverter::make(device).value();
    // Luma runs from 0 to 199 and chroma stays between 100 and 150, so no sample overflows a byte.
    auto buffer = makeBuffer(
        PixelBufferFormat::nv12FullRange, 20, 10, [](int x, int y) { return 10 * x + y; },
        [](int x, int y) {
            return std::pair {100 + x, 150 - y};
        });
    SharedPixelBuffer shared = buffer;
    auto planes = NV12ToBGRAConverter::planeTextures(shared).value();
    auto output = converter.makeOutputTexture(20, 10).value();
    auto queue = device->makeCommandQueue();
    auto commandBuffer = queue->makeCommandBuffer();
    // No parameters are passed, so the result has to equal a direct conversion with
    // ConvertParams::defaults(). The output is ready to read only after the commit and the wait.
    converter.encode(*commandBuffer, planes.luma, planes.chroma, output);
    ASSERT_TRUE(commandBuffer->commit());
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(commandBuffer->status(), CommandBufferStatus::completed);
    auto direct = convert(shared, ConvertParams::defaults(), Nv12ToBgraPath::automatic);
    // Rows are compared one at a time and only over their 80 pixel bytes, so the strides may
    // differ and padding is ignored.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(std::memcmp(output->row(y), direct->row(y), 20 * 4), 0);
}

TEST(Nv12ToBgra, RefusesMissingOrMismatchedArguments)
{
    SharedPixelBuffer buffer = PixelBuffer::make(PixelBufferFormat::nv12FullRange, 8, 8).value();
    auto planes = NV12ToBGRAConverter::planeTextures(buffer).value();
    auto output = Texture::make({8, 8, PixelFormat::bgra8Unorm, TextureUsage::shaderWrite, {}}).value();
    auto larger = Texture::make({10, 8, PixelFormat::bgra8Unorm, TextureUsage::shaderWrite, {}}).value();
    const ConvertParams params = ConvertParams::defaults();

    // The kernel takes luma, chroma and output in texture slots 0, 1 and 2, and the parameters as
    // bytes. Here only the bytes are absent.
    KernelArguments noParams;
    noParams.setTexture(planes.luma, 0);
    noParams.setTexture(planes.chroma, 1);
    noParams.setTexture(output, 2);
    EXPECT_EQ(runNv12ToBgraKernel(noParams).error(), GfxError::missingArgument);
    // The output must be exactly the size of the luma plane; 10 by 8 is refused for an 8 by 8
    // picture even though it would fit.
    EXPECT_EQ(
        convertNv12ToBgra(*planes.luma, *planes.chroma, *larger, params).error(), GfxError::formatMismatch);
    EXPECT_EQ(
        convertNv12ToBgra(*planes.chroma, *planes.luma, *output, params).error(), GfxError::formatMismatch);
    // A luma plane is not a BGRA texture either, so getting this error means the read-only check
    // comes before the format check.
    EXPECT_EQ(convertNv12ToBgra(*planes.luma, *planes.chroma, *planes.luma, params).error(),
        GfxError::readOnlyTexture);
}
