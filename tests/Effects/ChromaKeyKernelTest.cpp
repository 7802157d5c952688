#include "Effects/ChromaKeyKernel.h"
#include "Effects/ChromaKeyKernelConstants.h"
#include "Effects/ChromaKeyKernelRows.h"
#include "Effects/ChromaKeyUniforms.h"
#include "Platform/Gfx/Texture.h"
#include "RenderHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::effects;
using platform::PixelFormat;

namespace {

constexpr int frameWidth = 203; // whole groups of sixteen and eight and a tail of three
constexpr int frameHeight = 64;
constexpr int blendRows = 6;
constexpr int randomRows = 24;

// Pixels both well inside and near the edges of the key: a strip that blends from the screen to the subject
// across the frame, through every matte level; rows of random colours, every direction from the key; and a
// shaded green screen with noise and thin dark lines, with a soft-edged subject spilled on near its edge.
platform::SharedTexture greenScreenFrame(PixelFormat format)
{
    auto frame = platform::Texture::make(
        {frameWidth, frameHeight, format, platform::TextureUsage::shaderRead,
            {}}).value();
    std::mt19937 random(11);
    const bool rgba = format == PixelFormat::rgba8Unorm;
    constexpr int sceneTop = blendRows + randomRows;
    for (int y = 0; y < frameHeight; ++y) {
        std::uint8_t* row = frame->mutableRow(y);
        for (int x = 0; x < frameWidth; ++x) {
            const double dx = (x - frameWidth / 2.0) / (frameWidth * 0.3);
            const double dy = (y - (sceneTop + frameHeight) / 2.0) / ((frameHeight - sceneTop) * 0.4);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double subject = y < blendRows ? double(x) / frameWidth : std::clamp((1 - d) * 4, 0.0, 1.0);
            const double shade = 0.4 + 0.6 * x / frameWidth;
            const double spill = 50 * std::clamp(1 - (1 - d) * 4, 0.0, 1.0);
            const int noise = int(random() % 9) - 4;
            double b = 40 * shade * (1 - subject) + (140 + (x / 5 % 4) * 15) * subject + noise;
            double g = 200 * shade * (1 - subject) + (160 + spill) * subject + noise;
            double r = 50 * shade * (1 - subject) + 215 * subject + noise;
            if (y >= blendRows && y < sceneTop)
                b = random() % 256, g = random() % 256, r = random() % 256;
            else if (x % 37 < 2 && subject == 0)
                b = 30, g = 60, r = 90;
            const auto byte = [](double v) { return std::uint8_t(std::clamp(int(v), 0, 255)); };
            row[4 * x] = byte(rgba ? r : b);
            row[4 * x + 1] = byte(g);
            row[4 * x + 2] = byte(rgba ? b : r);
            row[4 * x + 3] = std::uint8_t(255 - (x + y) % 3);
        }
    }
    return frame;
}

// A clean green screen with noise around a soft-edged subject in the middle: whole rows above and below it,
// and the sides of the rows beside it, are screen only.
platform::SharedTexture cleanScreenFrame()
{
    auto frame = platform::Texture::make(
        {frameWidth, frameHeight, PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead,
            {}}).value();
    std::mt19937 random(17);
    for (int y = 0; y < frameHeight; ++y) {
        std::uint8_t* row = frame->mutableRow(y);
        for (int x = 0; x < frameWidth; ++x) {
            const double dx = x - frameWidth / 2.0, dy = y - frameHeight / 2.0;
            const double subject = std::clamp((18 - std::sqrt(dx * dx + dy * dy)) / 6, 0.0, 1.0);
            const int noise = int(random() % 9) - 4;
            const auto mix = [&](double screen, double person) {
                return std::uint8_t(
                    std::clamp(int(screen * (1 - subject) + person * subject) + noise, 0, 255));
            };
            row[4 * x] = mix(40, 150);
            row[4 * x + 1] = mix(200, 170);
            row[4 * x + 2] = mix(50, 220);
            row[4 * x + 3] = 255;
        }
    }
    return frame;
}

struct Case {
    const char* name;
    PixelFormat format;
    float matteShift, edgeSoftness, lightWrap;
    bool background;
    float viewMatte = 0;
    // Clipping hides small errors of the matte near its flat ends.
    float blackClip = 0.04f, whiteClip = 0.97f;
};

platform::SharedTexture keyed(const platform::SharedTexture& input, const platform::SharedTexture& background,
    const Case& c, const ChromaKeyKernel::RowRunner& rows, ChromaKeyKernel::Path path)
{
    ChromaKeyUniforms u;
    u.strength = 0.45f;
    u.softness = 0.22f;
    u.balance = 0.55f;
    u.matteShift = c.matteShift;
    u.edgeSoftness = c.edgeSoftness;
    u.blackClip = c.blackClip;
    u.whiteClip = c.whiteClip;
    u.spillDesat = 0.35f;
    u.lightWrap = c.lightWrap;
    u.viewMatte = c.viewMatte;
    u.width = float(input->width());
    u.height = float(input->height());
    u.bgEnabled = c.background ? 1 : 0;
    u.bgW = float(background->width());
    u.bgH = float(background->height());
    u.bgScale = 1.3f;
    auto output = platform::Texture::make(
        {input->width(), input->height(), input->pixelFormat(), platform::TextureUsage::shaderWrite,
            {}}).value();
    platform::KernelArguments arguments;
    arguments.setTexture(input, 0);
    arguments.setTexture(output, 1);
    arguments.setTexture(c.background ? background : nullptr, 2);
    arguments.setBytes(u);
    EXPECT_TRUE(ChromaKeyKernel::run(arguments, rows, path).has_value()) << c.name;
    return output;
}

// Pixels whose alpha lies strictly between 0 and 255.
int partialPixels(const platform::Texture& texture)
{
    int count = 0;
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const int alpha = texture.row(y)[4 * x + 3];
            count += alpha > 0 && alpha < 255;
        }
    return count;
}

} // namespace

TEST(ChromaKeyKernelTest, FastRowsAndBandsKeyAsThePortableRowsDo)
{
    const Case cases[] = {
        {"bgra, feather", PixelFormat::bgra8Unorm, 0, 0.28f, 0.15f, false},
        {"rgba, feather over a background", PixelFormat::rgba8Unorm, 0, 0.28f, 0.15f, true},
        {"grow and feather over a background", PixelFormat::bgra8Unorm, 3, 0.5f, 0.5f, true},
        {"shrink and widest feather", PixelFormat::rgba8Unorm, -8, 1, 0.3f, true},
        {"grow without feather", PixelFormat::bgra8Unorm, 8, 0, 0, false},
        {"matte view", PixelFormat::bgra8Unorm, -2, 0.4f, 0, false, 1},
        {"unclipped matte view", PixelFormat::rgba8Unorm, 0, 0, 0, false, 1, 0, 1},
    };
    const auto background = sample::makeTexture(90, 40, [](int x, int y) {
        return sample::Bgra {std::uint8_t(3 * x), std::uint8_t(6 * y), 200, 255};
    });
    const ChromaKeyKernel::RowRunner wholeFrame
        = [](int height, const std::function<void(int, int)>& body) { body(0, height); };
    // Bands of uneven sizes, so that each starts its ring of matte rows anew at other rows.
    const ChromaKeyKernel::RowRunner bands = [](int height, const std::function<void(int, int)>& body) {
        for (int begin = 0, size = 1; begin < height; begin += size, size = size % 9 + 2)
            body(begin, std::min(height, begin + size));
    };
    for (const Case& c : cases) {
        const auto input = greenScreenFrame(c.format);
        const auto portable = keyed(input, background, c, wholeFrame, ChromaKeyKernel::Path::portable);
        const auto fast = keyed(input, background, c, wholeFrame, ChromaKeyKernel::Path::automatic);
        EXPECT_LE(sample::maxDifference(*fast, *portable), 1) << c.name;
        EXPECT_EQ(sample::maxDifference(
                      *keyed(input, background, c, bands, ChromaKeyKernel::Path::automatic), *fast),
            0)
            << c.name;
        if (c.viewMatte == 0 && !c.background) {
            EXPECT_GT(partialPixels(*portable), 200) << c.name; // the frame does reach the matte's ramp
        }
    }
}

// A solid, opaque pixel without spill comes out as it went in: the portable rows work it out, the fast ones
// keep it as it is, eight at a time. A group of eight with one pixel spilled, translucent (and not
// premultiplied, so that it changes) or partly keyed is worked out, and comes out alike from both.
TEST(ChromaKeyKernelTest, ASolidOpaqueSubjectWithoutSpillComesOutAsItWentIn)
{
    if (&ChromaKeyKernelRows::forThisProcessor() != &ChromaKeyKernelRows::avx2)
        GTEST_SKIP() << "no AVX2 here";
    ChromaKeyUniforms u;
    u.spillDesat = 0.35f;
    const ChromaKeyKernelConstants c = ChromaKeyKernelConstants::of(u, false);
    const auto spillOf = [&](std::uint32_t pixel) {
        float spill = -c.spillBias;
        for (int i = 0; i < 3; ++i)
            spill += c.spill[i] * float((pixel >> (8 * i)) & 0xffu);
        return spill;
    };
    const auto width = static_cast<std::size_t>(frameWidth);
    std::mt19937 random(5);
    std::vector<std::uint32_t> spillFree;
    std::uint32_t spilled = 0;
    while (spillFree.size() < width || spilled == 0) {
        const std::uint32_t pixel = 0xff000000u | (random() & 0xffffffu);
        if (spillOf(pixel) > 0)
            spilled = pixel;
        else if (spillFree.size() < width)
            spillFree.push_back(pixel);
    }
    const std::vector<float> solid(width, 1.0f);
    for (const auto* rows : {&ChromaKeyKernelRows::portable, &ChromaKeyKernelRows::avx2}) {
        std::vector<std::uint32_t> out(width);
        rows->subjectSpan(spillFree.data(), solid.data(), out.data(), frameWidth, c);
        EXPECT_EQ(out, spillFree) << (rows == &ChromaKeyKernelRows::avx2 ? "fast" : "portable");
    }

    std::vector<std::uint32_t> mixed = spillFree;
    std::vector<float> matte = solid;
    for (std::size_t group = 0; group + 8 <= width; group += 8) {
        const std::size_t x = group + group / 8 % 7;
        switch (group / 8 % 4) {
        case 1:
            mixed[x] = spilled;
            break;
        case 2:
            mixed[x] = 0x80ffffffu;
            break;
        case 3:
            matte[x] = 0.5f;
            break;
        default:
            break;
        }
    }
    std::vector<std::uint32_t> portable(width), fast(width);
    ChromaKeyKernelRows::portable.subjectSpan(mixed.data(), matte.data(), portable.data(), frameWidth, c);
    ChromaKeyKernelRows::avx2.subjectSpan(mixed.data(), matte.data(), fast.data(), frameWidth, c);
    for (std::size_t x = 0; x < width; ++x)
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_LE(std::abs(int((fast[x] >> shift) & 0xffu) - int((portable[x] >> shift) & 0xffu)), 1)
                << x;
}

// Rows and spans of screen far from the subject are keyed out without their alpha being worked out. The
// matte comes out the same keyed whole or a row at a time (no sums carried from row to row), and every
// pixel of the keyed frame has the matte's level as its alpha, the subject's edge included.
TEST(ChromaKeyKernelTest, ScreenFarFromTheSubjectIsKeyedOutAndItsEdgeStaysWhole)
{
    const Case cases[] = {
        {"feather", PixelFormat::bgra8Unorm, 0, 0.28f, 0, false},
        {"grow and feather", PixelFormat::bgra8Unorm, 3, 0.28f, 0, false},
        {"shrink and widest feather", PixelFormat::bgra8Unorm, -2, 1, 0, false},
        {"no feather", PixelFormat::bgra8Unorm, 0, 0, 0, false},
    };
    const auto input = cleanScreenFrame();
    const auto background = sample::makeTexture(4, 4, [](int, int) { return sample::Bgra {0, 0, 0, 255}; });
    const ChromaKeyKernel::RowRunner wholeFrame
        = [](int height, const std::function<void(int, int)>& body) { body(0, height); };
    const ChromaKeyKernel::RowRunner rowByRow = [](int height, const std::function<void(int, int)>& body) {
        for (int y = 0; y < height; ++y)
            body(y, y + 1);
    };
    for (const Case& c : cases) {
        Case matteView = c;
        matteView.viewMatte = 1;
        const auto matte = keyed(input, background, matteView, wholeFrame, ChromaKeyKernel::Path::automatic);
        EXPECT_EQ(
            sample::maxDifference(
                *keyed(input, background, matteView, rowByRow, ChromaKeyKernel::Path::automatic), *matte),
            0)
            << c.name;
        const auto out = keyed(input, background, c, wholeFrame, ChromaKeyKernel::Path::automatic);
        int differing = 0;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x)
                differing += out->row(y)[4 * x + 3] != matte->row(y)[4 * x];
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(partialPixels(*out), 20) << c.name; // the frame does reach the subject's edge
    }
}
