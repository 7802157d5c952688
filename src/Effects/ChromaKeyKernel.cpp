#include "Effects/ChromaKeyKernel.h"

#include "Platform/Gfx/KernelRegistry.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tessaroy::effects {

namespace {

using platform::GfxError;
using platform::PixelFormat;
using platform::Texture;

constexpr float lumaR = 0.2126f;
constexpr float lumaG = 0.7152f;
constexpr float lumaB = 0.0722f;
constexpr float cbRange = 1.8556f; // Cb = (B - Y) / cbRange
constexpr float crRange = 1.5748f; // Cr = (R - Y) / crRange
constexpr int maxMatteShiftPixels = 8;
constexpr int maxFeatherPixels = 8;
constexpr std::uint32_t opaqueBlack = 0xff000000u;
// Below this brightest channel (0...1) chroma is not scaled up further: dark noise stays neutral.
constexpr float brightestFloor = 0.1f;

// Value-returning min and max: the references of std::min, std::max and std::clamp keep GCC from turning
// the row loops into vector code.
inline float minf(float a, float b)
{
    return a < b ? a : b;
}
inline float maxf(float a, float b)
{
    return a > b ? a : b;
}
inline float clamped(float v, float low, float high)
{
    return minf(maxf(v, low), high);
}

// Everything the row loops need, worked out once per frame. Colours are in byte units (0...255).
struct FrameConstants {
    // Chroma of a pixel from its channels (before scaling by the brightest channel), and the key's.
    float cbR, cbG, cbB, crR, crG, crB, keyCb, keyCr;
    // Squared distance weights, already divided by the key's squared relative chroma.
    float weightCb, weightCr;
    float strength, invSoftness, blackClip, invClipRange;
    // Spill: projection of the chroma on the key direction, the part ignored, the colour change per unit.
    float spillR, spillG, spillB, spillBias, spillStrength;
    float removeR, removeG, removeB;
    float desatPerSpill, spillDesat;
    float lightWrap; // 4 x lightWrap when a background is drawn, else 0
    float bgWeight; // 1 when the background is drawn behind the subject
};

FrameConstants frameConstantsFor(const ChromaKeyUniforms& u, bool drawsBackground)
{
    FrameConstants c {};
    const float keyY = lumaR * u.keyR + lumaG * u.keyG + lumaB * u.keyB;
    const float keyCb = (u.keyB - keyY) / cbRange;
    const float keyCr = (u.keyR - keyY) / crRange;
    // A grey key has no chroma direction; a floor keeps the scale finite.
    const float keyChroma = std::max(std::hypot(keyCb, keyCr), 0.05f);
    const float keyBrightest = std::max({u.keyR, u.keyG, u.keyB, brightestFloor});

    c.cbR = -lumaR / cbRange;
    c.cbG = -lumaG / cbRange;
    c.cbB = (1 - lumaB) / cbRange;
    c.crR = (1 - lumaR) / crRange;
    c.crG = -lumaG / crRange;
    c.crB = -lumaB / crRange;
    // The distance compares chroma relative to the brightest channel, so a shadow on the screen keys
    // like the lit screen.
    c.keyCb = keyCb / keyBrightest;
    c.keyCr = keyCr / keyBrightest;
    const float balance = std::clamp(u.balance, 0.0f, 1.0f);
    const float unit = 1 / (keyChroma * keyChroma / (keyBrightest * keyBrightest));
    c.weightCb = 2 * balance * unit;
    c.weightCr = 2 * (1 - balance) * unit;
    c.strength = u.strength;
    c.invSoftness = 1 / std::max(u.softness, 1.0f / 512);
    c.blackClip = u.blackClip;
    c.invClipRange = 1 / std::max(u.whiteClip - u.blackClip, 1.0f / 512);

    const float dirCb = keyCb / keyChroma;
    const float dirCr = keyCr / keyChroma;
    c.spillR = dirCb * c.cbR + dirCr * c.crR;
    c.spillG = dirCb * c.cbG + dirCr * c.crG;
    c.spillB = dirCb * c.cbB + dirCr * c.crB;
    // Spill is measured against a quarter of the key's chroma: the bias and the full desaturation point.
    const float spillUnit = 0.25f * keyChroma * 255;
    c.spillBias = std::max(u.despillBias, 0.0f) * spillUnit;
    c.spillStrength = std::clamp(u.spillStrength, 0.0f, 1.0f);
    // Moving the chroma by -direction at constant luminance.
    c.removeR = -dirCr * crRange;
    c.removeB = -dirCb * cbRange;
    c.removeG = -(lumaR * c.removeR + lumaB * c.removeB) / lumaG;
    c.desatPerSpill = 1 / spillUnit;
    c.spillDesat = std::clamp(u.spillDesat, 0.0f, 1.0f);
    c.lightWrap = drawsBackground ? 4 * std::clamp(u.lightWrap, 0.0f, 1.0f) : 0;
    c.bgWeight = drawsBackground ? 1 : 0;
    return c;
}

// Bit shifts of red and blue in a 32-bit pixel (little-endian words). The row loops read and write whole
// words so that every value is 32 bits wide and GCC vectorises them eight pixels at a time.
template<bool Rgba>
constexpr int redShift = Rgba ? 0 : 16;
template<bool Rgba>
constexpr int blueShift = Rgba ? 16 : 0;

inline float channel(std::uint32_t pixel, int shift)
{
    return float(std::int32_t((pixel >> shift) & 0xffu));
}

inline std::uint32_t byteOf(float v)
{
    return std::uint32_t(std::int32_t(clamped(v, 0.0f, 255.0f) + 0.5f));
}

template<bool Rgba>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void matteRow(const std::uint32_t* __restrict in,
    float* __restrict alpha, std::uint8_t* __restrict matte, int width, const FrameConstants& c)
{
    for (int x = 0; x < width; ++x) {
        const float r = channel(in[x], redShift<Rgba>);
        const float g = channel(in[x], 8);
        const float b = channel(in[x], blueShift<Rgba>);
        const float scale = 1 / maxf(maxf(r, g), maxf(b, brightestFloor * 255));
        const float cb = (c.cbR * r + c.cbG * g + c.cbB * b) * scale - c.keyCb;
        const float cr = (c.crR * r + c.crG * g + c.crB * b) * scale - c.keyCr;
        const float distance = std::sqrt(c.weightCb * cb * cb + c.weightCr * cr * cr);
        float a = clamped((distance - c.strength) * c.invSoftness, 0.0f, 1.0f);
        a = a * a * (3 - 2 * a);
        alpha[x] = clamped((a - c.blackClip) * c.invClipRange, 0.0f, 1.0f) * 255;
    }
    for (int x = 0; x < width; ++x)
        matte[x] = std::uint8_t(std::int32_t(alpha[x] + 0.5f));
}

// Square min (shrink) or max (grow) of radius `radius` around row `y` of `source`.
template<bool Grow>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void shiftRow(const std::uint8_t* source, int width,
    int height, int y, int radius, std::uint8_t* __restrict padded, std::uint8_t* __restrict out)
{
    const auto pick = [](std::uint8_t a, std::uint8_t b) { return Grow ? std::max(a, b) : std::min(a, b); };
    std::uint8_t* column = padded + radius;
    std::copy_n(source + std::size_t(std::clamp(y - radius, 0, height - 1)) * width, width, column);
    for (int k = -radius + 1; k <= radius; ++k) {
        const std::uint8_t* row = source + std::size_t(std::clamp(y + k, 0, height - 1)) * width;
        for (int x = 0; x < width; ++x)
            column[x] = pick(column[x], row[x]);
    }
    std::fill_n(padded, radius, column[0]);
    std::fill_n(column + width, radius, column[width - 1]);
    std::copy_n(padded, width, out);
    for (int k = 1; k <= 2 * radius; ++k)
        for (int x = 0; x < width; ++x)
            out[x] = pick(out[x], padded[x + k]);
}

// Matte row `y` as 0...1, box-averaged over radius `radius` (0: as it is). `sums` and `wide` hold the
// row padded by `radius` on both sides.
[[gnu::target_clones("arch=x86-64-v3", "default")]] void featherRow(const std::uint8_t* matte, int width,
    int height, int y, int radius, std::uint16_t* __restrict sums, float* __restrict wide,
    float* __restrict alpha)
{
    if (radius == 0) {
        const std::uint8_t* row = matte + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            alpha[x] = float(std::int32_t(row[x])) * (1.0f / 255);
        return;
    }
    std::uint16_t* column = sums + radius;
    std::fill_n(column, width, std::uint16_t(0));
    for (int k = -radius; k <= radius; ++k) {
        const std::uint8_t* row = matte + std::size_t(std::clamp(y + k, 0, height - 1)) * width;
        for (int x = 0; x < width; ++x)
            column[x] = std::uint16_t(column[x] + row[x]);
    }
    std::fill_n(sums, radius, column[0]);
    std::fill_n(column + width, radius, column[width - 1]);
    const int paddedWidth = width + 2 * radius;
    for (int x = 0; x < paddedWidth; ++x)
        wide[x] = float(std::int32_t(sums[x]));
    const float scale = 1.0f / (255.0f * float((2 * radius + 1) * (2 * radius + 1)));
    for (int x = 0; x < width; ++x)
        alpha[x] = wide[x];
    for (int k = 1; k <= 2 * radius; ++k)
        for (int x = 0; x < width; ++x)
            alpha[x] += wide[x + k];
    for (int x = 0; x < width; ++x)
        alpha[x] *= scale;
}

template<bool Rgba>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void compositeRow(const std::uint32_t* __restrict in,
    const float* __restrict alpha, const std::uint32_t* __restrict background, std::uint32_t* __restrict out,
    int width, const FrameConstants& c)
{
    for (int x = 0; x < width; ++x) {
        float r = channel(in[x], redShift<Rgba>);
        float g = channel(in[x], 8);
        float b = channel(in[x], blueShift<Rgba>);
        const float a = channel(in[x], 24);
        const float matte = alpha[x];

        const float spill = maxf(c.spillR * r + c.spillG * g + c.spillB * b - c.spillBias, 0.0f);
        const float removed = c.spillStrength * spill;
        r += removed * c.removeR;
        g += removed * c.removeG;
        b += removed * c.removeB;
        const float desat = minf(spill * c.desatPerSpill, 1.0f) * c.spillDesat;
        const float y = lumaR * r + lumaG * g + lumaB * b;
        r = clamped(r + desat * (y - r), 0.0f, a);
        g = clamped(g + desat * (y - g), 0.0f, a);
        b = clamped(b + desat * (y - b), 0.0f, a);

        const float bgR = channel(background[x], redShift<Rgba>);
        const float bgG = channel(background[x], 8);
        const float bgB = channel(background[x], blueShift<Rgba>);
        const float bgA = channel(background[x], 24);
        const float wrap = c.lightWrap * matte * (1 - matte);
        r += wrap * (bgR - r);
        g += wrap * (bgG - g);
        b += wrap * (bgB - b);

        const float behind = c.bgWeight * (1 - matte);
        out[x]
            = (byteOf(r * matte + bgR * behind) << redShift<Rgba>) | (byteOf(g * matte + bgG * behind) << 8)
            | (byteOf(b * matte + bgB * behind) << blueShift<Rgba>)
            | (byteOf(a * matte + bgA * behind) << 24);
    }
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void matteViewRow(
    const float* __restrict alpha, std::uint32_t* __restrict out, int width)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t level = byteOf(alpha[x] * 255);
        out[x] = level | (level << 8) | (level << 16) | 0xff000000u;
    }
}

// Where the background lands: output pixel centre -> background pixel, by an inverse affine map.
struct BackgroundPlacement {
    const Texture* texture = nullptr;
    bool swapRedBlue = false;
    bool turned = false;
    // u = u0 + ux * x + uy * y, v likewise (pixel centres folded in).
    double u0 = 0, ux = 0, uy = 0, v0 = 0, vx = 0, vy = 0;
    std::vector<int> columns; // without rotation: background column per output column, -1 outside
};

BackgroundPlacement placementFor(const ChromaKeyUniforms& u, const Texture& background, int width, int height)
{
    BackgroundPlacement p;
    p.texture = &background;
    const double bgW = background.width();
    const double bgH = background.height();
    const double fit
        = u.fillMode >= 0.5f ? std::max(width / bgW, height / bgH) : std::min(width / bgW, height / bgH);
    const double scale = fit * std::max(double(u.bgScale), 0.01);
    const double centreX = width / 2.0 + double(u.bgOffsetX) * width;
    const double centreY = height / 2.0 + double(u.bgOffsetY) * height;
    const double angle = std::isfinite(u.bgRotationRad) ? double(u.bgRotationRad) : 0.0;
    const double cosA = std::cos(angle) / scale;
    const double sinA = std::sin(angle) / scale;
    // Clockwise on screen with y down: sample at the inverse rotation.
    p.ux = cosA;
    p.uy = sinA;
    p.vx = -sinA;
    p.vy = cosA;
    const double x0 = 0.5 - centreX;
    const double y0 = 0.5 - centreY;
    p.u0 = cosA * x0 + sinA * y0 + bgW / 2;
    p.v0 = -sinA * x0 + cosA * y0 + bgH / 2;
    p.turned = std::abs(angle) > 1e-6;
    if (!p.turned) {
        p.columns.resize(std::size_t(width));
        for (int x = 0; x < width; ++x) {
            const double column = std::floor(p.u0 + p.ux * x);
            p.columns[std::size_t(x)] = column >= 0 && column < bgW ? int(column) : -1;
        }
    }
    return p;
}

void backgroundRow(const BackgroundPlacement& p, int y, int width, std::uint32_t* out)
{
    const Texture& bg = *p.texture;
    if (!p.turned) {
        const double row = std::floor(p.v0 + p.vy * y);
        if (row < 0 || row >= bg.height()) {
            std::fill_n(out, width, opaqueBlack);
            return;
        }
        const auto* source = reinterpret_cast<const std::uint32_t*>(bg.row(int(row)));
        for (int x = 0; x < width; ++x) {
            const int column = p.columns[std::size_t(x)];
            out[x] = column >= 0 ? source[column] : opaqueBlack;
        }
    } else {
        double u = p.u0 + p.uy * y;
        double v = p.v0 + p.vy * y;
        for (int x = 0; x < width; ++x, u += p.ux, v += p.vx) {
            const int column = int(std::floor(u));
            const int row = int(std::floor(v));
            const bool inside = column >= 0 && column < bg.width() && row >= 0 && row < bg.height();
            out[x] = inside ? reinterpret_cast<const std::uint32_t*>(bg.row(row))[column] : opaqueBlack;
        }
    }
    if (p.swapRedBlue)
        for (int x = 0; x < width; ++x)
            out[x] = (out[x] & 0xff00ff00u) | ((out[x] >> 16) & 0xffu) | ((out[x] & 0xffu) << 16);
}

bool isColorFormat(PixelFormat format)
{
    return format == PixelFormat::bgra8Unorm || format == PixelFormat::bgra8Unorm_srgb
        || format == PixelFormat::rgba8Unorm || format == PixelFormat::rgba8Unorm_srgb;
}

bool isRgba(PixelFormat format)
{
    return format == PixelFormat::rgba8Unorm || format == PixelFormat::rgba8Unorm_srgb;
}

// Per-thread row buffers, kept between frames so that a frame allocates nothing.
struct RowScratch {
    std::vector<std::uint8_t> shiftPadded;
    std::vector<std::uint16_t> sums;
    std::vector<float> wide;
    std::vector<float> alpha;
    std::vector<std::uint32_t> background;

    void fit(int width)
    {
        const std::size_t padded = std::size_t(width) + 2 * std::max(maxMatteShiftPixels, maxFeatherPixels);
        if (alpha.size() < std::size_t(width)) {
            shiftPadded.resize(padded);
            sums.resize(padded);
            wide.resize(padded);
            alpha.resize(std::size_t(width));
            background.resize(std::size_t(width));
        }
    }
};

} // namespace

void ChromaKeyKernel::registerKernel()
{
    platform::KernelRegistry::shared().add(kernelName, [](const platform::KernelArguments& arguments) {
        return run(arguments, [](int height, const std::function<void(int, int)>& body) {
            platform::parallelRows(height, body, 8);
        });
    });
}

std::expected<void, GfxError> ChromaKeyKernel::run(
    const platform::KernelArguments& arguments, const RowRunner& rows)
{
    ChromaKeyUniforms u;
    const Texture* input = arguments.texture(0);
    Texture* output = arguments.texture(1);
    if (!input || !output || !arguments.readBytes(u))
        return std::unexpected(GfxError::missingArgument);
    if (!isColorFormat(input->pixelFormat()))
        return std::unexpected(GfxError::unsupportedFormat);
    if (output->width() != input->width() || output->height() != input->height()
        || output->pixelFormat() != input->pixelFormat())
        return std::unexpected(GfxError::formatMismatch);
    if (!output->mutableBytes())
        return std::unexpected(GfxError::readOnlyTexture);
    const int width = input->width();
    const int height = input->height();
    if (width <= 0 || height <= 0)
        return {};
    const bool rgba = isRgba(input->pixelFormat());

    const Texture* background = arguments.texture(2);
    const bool drawsBackground = u.bgEnabled >= 0.5f && u.outputMode < 0.5f && background
        && isColorFormat(background->pixelFormat()) && background->width() > 0 && background->height() > 0;
    BackgroundPlacement placement;
    if (drawsBackground) {
        placement = placementFor(u, *background, width, height);
        placement.swapRedBlue = isRgba(background->pixelFormat()) != rgba;
    }
    const FrameConstants c = frameConstantsFor(u, drawsBackground);
    const bool interactive = u.interactive >= 0.5f;
    const int shift = interactive || !std::isfinite(u.matteShift)
        ? 0
        : int(std::lround(std::clamp(u.matteShift, -float(maxMatteShiftPixels), float(maxMatteShiftPixels))));
    const int feather = interactive || !std::isfinite(u.edgeSoftness)
        ? 0
        : int(std::lround(std::clamp(u.edgeSoftness, 0.0f, 1.0f) * maxFeatherPixels));

    thread_local std::vector<std::uint8_t> matte;
    thread_local std::vector<std::uint8_t> shifted;
    const std::size_t planeSize = std::size_t(width) * std::size_t(height);
    if (matte.size() < planeSize)
        matte.resize(planeSize);
    std::uint8_t* matteData = matte.data();

    rows(height, [&](int begin, int end) {
        thread_local RowScratch scratch;
        scratch.fit(width);
        for (int y = begin; y < end; ++y)
            (rgba ? matteRow<true> : matteRow<false>)(reinterpret_cast<const std::uint32_t*>(input->row(y)),
                scratch.alpha.data(), matteData + std::size_t(y) * width, width, c);
    });

    if (shift != 0) {
        if (shifted.size() < planeSize)
            shifted.resize(planeSize);
        std::uint8_t* shiftedData = shifted.data();
        rows(height, [&](int begin, int end) {
            thread_local RowScratch scratch;
            scratch.fit(width);
            for (int y = begin; y < end; ++y)
                (shift > 0 ? shiftRow<true> : shiftRow<false>)(matteData, width, height, y, std::abs(shift),
                    scratch.shiftPadded.data(), shiftedData + std::size_t(y) * width);
        });
        matteData = shiftedData;
    }

    const bool viewMatte = u.viewMatte >= 0.5f;
    rows(height, [&](int begin, int end) {
        thread_local RowScratch scratch;
        scratch.fit(width);
        for (int y = begin; y < end; ++y) {
            featherRow(matteData, width, height, y, feather, scratch.sums.data(), scratch.wide.data(),
                scratch.alpha.data());
            auto* out = reinterpret_cast<std::uint32_t*>(output->mutableRow(y));
            if (viewMatte) {
                matteViewRow(scratch.alpha.data(), out, width);
                continue;
            }
            if (drawsBackground)
                backgroundRow(placement, y, width, scratch.background.data());
            else
                std::fill_n(scratch.background.data(), width, 0u);
            (rgba ? compositeRow<true>
                  : compositeRow<false>)(reinterpret_cast<const std::uint32_t*>(input->row(y)),
                scratch.alpha.data(), scratch.background.data(), out, width, c);
        }
    });
    return {};
}

} // namespace tessaroy::effects
