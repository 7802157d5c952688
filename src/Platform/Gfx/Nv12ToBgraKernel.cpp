#include "Platform/Gfx/Nv12ToBgraKernel.h"

#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <libyuv/convert_argb.h>

namespace tessaroy::platform {

namespace {

// Everything a row needs, folded so the inner loop is multiply-adds: channel = base + luma term + chroma
// term, already in 0..255 output units with the rounding offset included.
struct RowConstants {
    float lumaScale[3]; // per channel, per input sample unit
    float lumaBias[3];
    float cbScale[3];
    float crScale[3];
    float chromaSampleScale; // input sample unit to (C - uvOffset) * uvScale
    float chromaSampleBias;
    int cbIndex;
    int crIndex;
    bool toneMap;
};

RowConstants rowConstantsFor(const ConvertParams& p, float sampleMaximum)
{
    RowConstants c {};
    const float ySample = p.yScale / sampleMaximum;
    const float yBias = -p.yOffset * p.yScale;
    for (int ch = 0; ch < 3; ++ch) {
        c.lumaScale[ch] = p.yuv2rgb[0][ch] * ySample * 255.0f;
        c.lumaBias[ch] = p.yuv2rgb[0][ch] * yBias * 255.0f + 0.5f;
        c.cbScale[ch] = p.yuv2rgb[1][ch] * 255.0f;
        c.crScale[ch] = p.yuv2rgb[2][ch] * 255.0f;
    }
    c.chromaSampleScale = p.uvScale / sampleMaximum;
    c.chromaSampleBias = -p.uvOffset * p.uvScale;
    const bool swap = p.swapUV >= 0.5f;
    c.cbIndex = swap ? 1 : 0;
    c.crIndex = swap ? 0 : 1;
    c.toneMap = p.toneMapEnabled >= 0.5f;
    return c;
}

// Soft shoulder above the knee: values up to the knee pass, brighter ones approach white without clipping.
inline float toneMapped(float value255)
{
    constexpr float knee = 0.8f * 255.0f;
    constexpr float headroom = 255.0f - knee;
    // max(x, 0) as (x + |x|) / 2: plain arithmetic keeps the loop free of float compares, which the
    // compiler will not turn into vector selects while they may trap.
    const float above = value255 - knee;
    const float excess = 0.5f * (above + std::fabs(above));
    const float over = excess * (1.0f / headroom);
    return (value255 - excess) + headroom * over / (1.0f + over);
}

// Clamped as integers after a signed conversion: both have vector instructions, unlike the unsigned one.
inline std::uint32_t toByte(float value255)
{
    const int value = int(value255);
    return std::uint32_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

struct RowScratch {
    std::vector<float> red, green, blue;

    void fit(int width)
    {
        const std::size_t size = std::size_t(width + 1) & ~std::size_t(1);
        if (red.size() < size) {
            red.resize(size);
            green.resize(size);
            blue.resize(size);
        }
    }
};

template<typename Sample, bool ToneMap>
[[gnu::always_inline]] inline void lumaRow(const Sample* __restrict luma, std::uint32_t* __restrict out,
    int width, const RowConstants& c, const RowScratch& scratch)
{
    const float* __restrict red = scratch.red.data();
    const float* __restrict green = scratch.green.data();
    const float* __restrict blue = scratch.blue.data();
    // Constants in locals: the compiler then keeps them in registers across the unrolled vector loop.
    const float lumaRed = c.lumaScale[0], lumaGreen = c.lumaScale[1], lumaBlue = c.lumaScale[2];
    const float biasRed = c.lumaBias[0], biasGreen = c.lumaBias[1], biasBlue = c.lumaBias[2];
    for (int i = 0; i < width; ++i) {
        const float y = float(luma[i]);
        float r = y * lumaRed + (biasRed + red[i]);
        float g = y * lumaGreen + (biasGreen + green[i]);
        float b = y * lumaBlue + (biasBlue + blue[i]);
        if constexpr (ToneMap) {
            r = toneMapped(r);
            g = toneMapped(g);
            b = toneMapped(b);
        }
        out[i] = toByte(b) | (toByte(g) << 8) | (toByte(r) << 16) | 0xff000000u;
    }
}

// Two luma rows share one chroma row: its terms are computed once for both. `luma1` may be null (last odd
// row).
// One clone for machines with AVX2 and FMA, one baseline; the loader picks the one the machine can run.
template<typename Sample, bool ToneMap>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void convertRowPair(const Sample* luma0,
    const Sample* luma1, const Sample* __restrict chroma, std::uint32_t* out0, std::uint32_t* out1, int width,
    const RowConstants& c, RowScratch& scratch)
{
    scratch.fit(width);
    float* __restrict red = scratch.red.data();
    float* __restrict green = scratch.green.data();
    float* __restrict blue = scratch.blue.data();
    const int chromaWidth = (width + 1) / 2;
    const Sample* cbPlane = chroma + c.cbIndex;
    const Sample* crPlane = chroma + c.crIndex;
    // Chroma terms once per chroma sample, spread over its two pixels.
    for (int j = 0; j < chromaWidth; ++j) {
        const float cb = float(cbPlane[2 * j]) * c.chromaSampleScale + c.chromaSampleBias;
        const float cr = float(crPlane[2 * j]) * c.chromaSampleScale + c.chromaSampleBias;
        const float r = c.cbScale[0] * cb + c.crScale[0] * cr;
        const float g = c.cbScale[1] * cb + c.crScale[1] * cr;
        const float b = c.cbScale[2] * cb + c.crScale[2] * cr;
        red[2 * j] = red[2 * j + 1] = r;
        green[2 * j] = green[2 * j + 1] = g;
        blue[2 * j] = blue[2 * j + 1] = b;
    }
    lumaRow<Sample, ToneMap>(luma0, out0, width, c, scratch);
    if (luma1)
        lumaRow<Sample, ToneMap>(luma1, out1, width, c, scratch);
}

void runRows(int height, bool parallel, const std::function<void(int, int)>& rows)
{
    if (parallel)
        parallelRows(height, rows, 2);
    else
        rows(0, height);
}

void convertPortable(const Texture& luma, const Texture& chroma, Texture& output, const ConvertParams& params,
    bool sixteenBit, bool parallel)
{
    const RowConstants c = rowConstantsFor(params, sixteenBit ? 65535.0f : 255.0f);
    const int width = output.width();
    runRows(output.height(), parallel, [&](int begin, int end) {
        thread_local RowScratch scratch;
        // `begin` is even, so each step starts a chroma row.
        for (int y = begin; y < end; y += 2) {
            const bool pair = y + 1 < end;
            auto* out0 = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
            auto* out1 = pair ? reinterpret_cast<std::uint32_t*>(output.mutableRow(y + 1)) : nullptr;
            if (sixteenBit) {
                const auto* l0 = reinterpret_cast<const std::uint16_t*>(luma.row(y));
                const auto* l1 = pair ? reinterpret_cast<const std::uint16_t*>(luma.row(y + 1)) : nullptr;
                const auto* ch = reinterpret_cast<const std::uint16_t*>(chroma.row(y / 2));
                (c.toneMap ? convertRowPair<std::uint16_t, true> : convertRowPair<std::uint16_t, false>)(l0,
                    l1, ch, out0, out1, width, c, scratch);
            } else {
                const std::uint8_t* l0 = luma.row(y);
                const std::uint8_t* l1 = pair ? luma.row(y + 1) : nullptr;
                const std::uint8_t* ch = chroma.row(y / 2);
                (c.toneMap ? convertRowPair<std::uint8_t, true> : convertRowPair<std::uint8_t, false>)(l0, l1,
                    ch, out0, out1, width, c, scratch);
            }
        }
    });
}

// The libyuv constants that compute exactly our parameter set, or null.
const libyuv::YuvConstants* libyuvConstantsFor(const ConvertParams& params)
{
    if (params.toneMapEnabled != 0.0f)
        return nullptr;
    const bool swap = params.swapUV != 0.0f;
    struct Match {
        YCbCrMatrix matrix;
        ColorRange range;
        const libyuv::YuvConstants* constants;
    };
    // libyuv's video-range BT.709 and BT.2020 tables miss dark saturated colours by up to 18 levels, so
    // those two sets take our own rows; these four stay within 3 levels everywhere.
    static const Match matches[] = {
        {YCbCrMatrix::bt601, ColorRange::video, &libyuv::kYuvI601Constants},
        {YCbCrMatrix::bt601, ColorRange::full, &libyuv::kYuvJPEGConstants},
        {YCbCrMatrix::bt709, ColorRange::full, &libyuv::kYuvF709Constants},
        {YCbCrMatrix::bt2020, ColorRange::full, &libyuv::kYuvV2020Constants},
    };
    for (const Match& match : matches)
        if (ConvertParams::make(match.matrix, match.range, false, swap) == params)
            return match.constants;
    return nullptr;
}

bool convertWithLibyuv(const Texture& luma, const Texture& chroma, Texture& output,
    const ConvertParams& params, bool sixteenBit, bool parallel)
{
    // libyuv reads 16-bit planes at 8-bit precision, up to 5 levels off 10-bit material, so those take
    // our own rows.
    const libyuv::YuvConstants* constants = sixteenBit ? nullptr : libyuvConstantsFor(params);
    if (!constants)
        return false;
    const bool swap = params.swapUV != 0.0f;
    const int width = output.width();
    runRows(output.height(), parallel, [&](int begin, int end) {
        auto convert = swap ? libyuv::NV21ToARGBMatrix : libyuv::NV12ToARGBMatrix;
        convert(luma.row(begin), int(luma.bytesPerRow()), chroma.row(begin / 2), int(chroma.bytesPerRow()),
            output.mutableRow(begin), int(output.bytesPerRow()), constants, width, end - begin);
    });
    return true;
}

} // namespace

std::expected<void, GfxError> convertNv12ToBgra(const Texture& luma, const Texture& chroma, Texture& output,
    const ConvertParams& params, Nv12ToBgraOptions options)
{
    if (!output.isWritable())
        return std::unexpected(GfxError::readOnlyTexture);
    if (output.pixelFormat() != PixelFormat::bgra8Unorm
        && output.pixelFormat() != PixelFormat::bgra8Unorm_srgb)
        return std::unexpected(GfxError::formatMismatch);
    const bool eightBit
        = luma.pixelFormat() == PixelFormat::r8Unorm && chroma.pixelFormat() == PixelFormat::rg8Unorm;
    const bool sixteenBit
        = luma.pixelFormat() == PixelFormat::r16Unorm && chroma.pixelFormat() == PixelFormat::rg16Unorm;
    if (!eightBit && !sixteenBit)
        return std::unexpected(GfxError::formatMismatch);
    // The planes must cover the output; chroma has half the size, rounded up.
    if (luma.width() < output.width() || luma.height() < output.height()
        || chroma.width() < (output.width() + 1) / 2 || chroma.height() < (output.height() + 1) / 2)
        return std::unexpected(GfxError::formatMismatch);

    if (options.path != Nv12ToBgraPath::portable
        && convertWithLibyuv(luma, chroma, output, params, sixteenBit, options.parallel))
        return {};
    if (options.path == Nv12ToBgraPath::libyuv)
        return std::unexpected(GfxError::unsupportedFormat);
    convertPortable(luma, chroma, output, params, sixteenBit, options.parallel);
    return {};
}

std::expected<void, GfxError> runNv12ToBgraKernel(const KernelArguments& arguments)
{
    Texture* luma = arguments.texture(0);
    Texture* chroma = arguments.texture(1);
    Texture* output = arguments.texture(2);
    ConvertParams params;
    if (!luma || !chroma || !output || !arguments.readBytes(params))
        return std::unexpected(GfxError::missingArgument);
    return convertNv12ToBgra(*luma, *chroma, *output, params);
}

} // namespace tessaroy::platform
