#include "Platform/Gfx/Nv12ToBgraKernel.h"

#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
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
    const float over = std::max(value255 - knee, 0.0f) / headroom;
    return std::min(value255, knee) + headroom * over / (1.0f + over);
}

inline std::uint32_t toByte(float value255)
{
    return std::uint32_t(std::clamp(value255, 0.0f, 255.0f));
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
[[gnu::always_inline]] inline void convertRow(const Sample* __restrict luma, const Sample* __restrict chroma,
    std::uint32_t* __restrict out, int width, const RowConstants& c, RowScratch& scratch)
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
    for (int i = 0; i < width; ++i) {
        const float y = float(luma[i]);
        float r = y * c.lumaScale[0] + c.lumaBias[0] + red[i];
        float g = y * c.lumaScale[1] + c.lumaBias[1] + green[i];
        float b = y * c.lumaScale[2] + c.lumaBias[2] + blue[i];
        if constexpr (ToneMap) {
            r = toneMapped(r);
            g = toneMapped(g);
            b = toneMapped(b);
        }
        out[i] = toByte(b) | (toByte(g) << 8) | (toByte(r) << 16) | 0xff000000u;
    }
}

// One clone per instruction set; the loader picks the best one the machine has.
#define TESSAROY_ROW_CLONES [[gnu::target_clones("avx2", "default")]]

TESSAROY_ROW_CLONES void convertRow8(const std::uint8_t* luma, const std::uint8_t* chroma, std::uint32_t* out,
    int width, const RowConstants& c, RowScratch& scratch)
{
    convertRow<std::uint8_t, false>(luma, chroma, out, width, c, scratch);
}

TESSAROY_ROW_CLONES void convertRow16(const std::uint16_t* luma, const std::uint16_t* chroma,
    std::uint32_t* out, int width, const RowConstants& c, RowScratch& scratch)
{
    convertRow<std::uint16_t, false>(luma, chroma, out, width, c, scratch);
}

TESSAROY_ROW_CLONES void convertRow8ToneMapped(const std::uint8_t* luma, const std::uint8_t* chroma,
    std::uint32_t* out, int width, const RowConstants& c, RowScratch& scratch)
{
    convertRow<std::uint8_t, true>(luma, chroma, out, width, c, scratch);
}

TESSAROY_ROW_CLONES void convertRow16ToneMapped(const std::uint16_t* luma, const std::uint16_t* chroma,
    std::uint32_t* out, int width, const RowConstants& c, RowScratch& scratch)
{
    convertRow<std::uint16_t, true>(luma, chroma, out, width, c, scratch);
}

#undef TESSAROY_ROW_CLONES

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
        for (int y = begin; y < end; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
            if (sixteenBit) {
                const auto* l = reinterpret_cast<const std::uint16_t*>(luma.row(y));
                const auto* ch = reinterpret_cast<const std::uint16_t*>(chroma.row(y / 2));
                (c.toneMap ? convertRow16ToneMapped : convertRow16)(l, ch, out, width, c, scratch);
            } else {
                const std::uint8_t* l = luma.row(y);
                const std::uint8_t* ch = chroma.row(y / 2);
                (c.toneMap ? convertRow8ToneMapped : convertRow8)(l, ch, out, width, c, scratch);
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
    const libyuv::YuvConstants* constants = libyuvConstantsFor(params);
    const bool swap = params.swapUV != 0.0f;
    // libyuv has no 16-bit reader for Cr-first chroma.
    if (!constants || (sixteenBit && swap))
        return false;
    const int width = output.width();
    runRows(output.height(), parallel, [&](int begin, int end) {
        const int rows = end - begin;
        std::uint8_t* out = output.mutableRow(begin);
        const int outStride = int(output.bytesPerRow());
        if (sixteenBit) {
            libyuv::P010ToARGBMatrix(reinterpret_cast<const std::uint16_t*>(luma.row(begin)),
                int(luma.bytesPerRow() / 2), reinterpret_cast<const std::uint16_t*>(chroma.row(begin / 2)),
                int(chroma.bytesPerRow() / 2), out, outStride, constants, width, rows);
        } else {
            auto convert = swap ? libyuv::NV21ToARGBMatrix : libyuv::NV12ToARGBMatrix;
            convert(luma.row(begin), int(luma.bytesPerRow()), chroma.row(begin / 2),
                int(chroma.bytesPerRow()), out, outStride, constants, width, rows);
        }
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
