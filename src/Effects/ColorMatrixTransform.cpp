// GCC 12's AVX-512 intrinsics start from undefined vectors that its flow analysis takes for
// uninitialised reads (it says so even for a shift or a minimum); they are not.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "Effects/ColorMatrixTransform.h"

#include "Effects/PixelMath.h"
#include "Platform/Gfx/WorkerPool.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace tessaroy::effects {

namespace {

using Matrix = ColorMatrixTransform::Matrix;

constexpr std::array<double, 3> luma {0.2125, 0.7154, 0.0721};

// a I + b (1 luma^T) + offset: the shape of the controls and of monochrome.
Matrix lumaMix(double identity, double lumaShare, double offset)
{
    Matrix m {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r][c] = (r == c ? identity : 0) + lumaShare * luma[std::size_t(c)];
        m[r][3] = offset;
    }
    return m;
}

std::optional<Matrix> matrixOf(const ColorStage& stage)
{
    switch (stage.kind) {
    case ColorStage::Kind::colorControls: {
        const double brightness = stage.a, contrast = stage.b, saturation = stage.c;
        return lumaMix(
            contrast * saturation, contrast * (1 - saturation), contrast * (brightness - 0.5) + 0.5);
    }
    case ColorStage::Kind::monochrome:
        return lumaMix(1 - double(stage.a), double(stage.a) * stage.b, 0);
    case ColorStage::Kind::sepia: {
        constexpr double sepia[3][3] {{0.393, 0.769, 0.189}, {0.349, 0.686, 0.168}, {0.272, 0.534, 0.131}};
        Matrix m {};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = (r == c ? 1 - double(stage.a) : 0) + double(stage.a) * sepia[r][c];
        return m;
    }
    case ColorStage::Kind::temperature: {
        // As ColorOperations computes the shift, in float.
        const float mireds = 1e6f / std::max(stage.b, 1.0f) - 1e6f / std::max(stage.a, 1.0f);
        Matrix m {};
        m[0][0] = 1 + 0.004f * mireds;
        m[1][1] = 1;
        m[2][2] = 1 - 0.004f * mireds;
        return m;
    }
    case ColorStage::Kind::gamma:
    case ColorStage::Kind::vignette:
        break;
    }
    return std::nullopt;
}

Matrix composed(const Matrix& after, const Matrix& before)
{
    Matrix m {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 3; ++i)
                m[r][c] += after[r][i] * before[i][c];
        m[r][3] += after[r][3];
    }
    return m;
}

// The transform in the pixels' own channel order: channel k is the byte at 8 k bits.
struct Kernel {
    float factor[3][3];
    float offset[3];
    const float* curve;
    const std::uint8_t* curveBytes;
    const std::uint8_t* byteCurve;
};

constexpr float curveLast = ColorStage::gammaTableSize - 1;

// One pixel by the formulas of ColorOperations: straight colour, the matrix, the curve, premultiplied again.
std::uint32_t transformedPixel(std::uint32_t pixel, const Kernel& kernel)
{
    const std::uint32_t alphaByte = pixel >> 24;
    const float alpha = float(alphaByte);
    const float unpremultiply = 1 / maxf(alpha, 1.0f);
    float in[3];
    for (int k = 0; k < 3; ++k)
        in[k] = float((pixel >> (8 * k)) & 0xffu) * unpremultiply;
    std::uint32_t out = alphaByte << 24;
    for (int k = 0; k < 3; ++k) {
        float v = kernel.offset[k] + kernel.factor[k][0] * in[0] + kernel.factor[k][1] * in[1]
            + kernel.factor[k][2] * in[2];
        v = clamped(v, 0.0f, 1.0f);
        if (kernel.curve)
            v = kernel.curve[int(v * curveLast + 0.5f)];
        out |= std::uint32_t(std::int32_t(clamped(v * alpha, 0.0f, 255.0f) + 0.5f)) << (8 * k);
    }
    return out;
}

void transformRowPortable(const std::uint32_t* in, std::uint32_t* out, int width, const Kernel& kernel)
{
    for (int x = 0; x < width; ++x)
        out[x] = transformedPixel(in[x], kernel);
}

struct ChannelAvx2 {
    __m256 factor[3];
    __m256 offset;
};

// One output channel of eight opaque pixels, clamped to 0...1: the byte when there is no curve, else
// the curve's index.
[[gnu::target("avx2,fma")]] inline __m256i channelAvx2(
    const ChannelAvx2& channel, const __m256 (&in)[3], bool curved)
{
    __m256 v = _mm256_fmadd_ps(channel.factor[0], in[0], channel.offset);
    v = _mm256_fmadd_ps(channel.factor[1], in[1], v);
    v = _mm256_fmadd_ps(channel.factor[2], in[2], v);
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1));
    return _mm256_cvttps_epi32(
        _mm256_fmadd_ps(v, _mm256_set1_ps(curved ? curveLast : 255), _mm256_set1_ps(0.5f)));
}

// The low bytes of the lanes as straight colour in 0...1.
[[gnu::target("avx2,fma")]] inline __m256 unit(__m256i bytes)
{
    return _mm256_mul_ps(
        _mm256_cvtepi32_ps(_mm256_and_si256(bytes, _mm256_set1_epi32(0xff))), _mm256_set1_ps(1.0f / 255));
}

// Eight opaque pixels from `in` into `out`: the bytes when there is no curve, else the curve's indices
// into `index` (channel k at 8 k) for the caller to look up.
[[gnu::target("avx2,fma")]] inline void transformEightAvx2(const ChannelAvx2 (&channels)[3],
    const std::uint32_t* in, std::uint32_t* out, std::int32_t* index, bool curved)
{
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256 values[3] {
        unit(pixels), unit(_mm256_srli_epi32(pixels, 8)), unit(_mm256_srli_epi32(pixels, 16))};
    const __m256i results[3] {channelAvx2(channels[0], values, curved),
        channelAvx2(channels[1], values, curved), channelAvx2(channels[2], values, curved)};
    if (curved) {
        for (int k = 0; k < 3; ++k)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(index + 8 * k), results[k]);
        return;
    }
    const __m256i packed
        = _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(std::int32_t(0xff000000u)), results[0]),
            _mm256_or_si256(_mm256_slli_epi32(results[1], 8), _mm256_slli_epi32(results[2], 16)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
}

[[gnu::target("avx2,fma")]] inline bool opaqueEight(const std::uint32_t* in)
{
    const __m256i alphaMask = _mm256_set1_epi32(std::int32_t(0xff000000u));
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(pixels, alphaMask), alphaMask)) == -1;
}

[[gnu::target("avx2,fma")]] void transformRowAvx2(
    const std::uint32_t* in, std::uint32_t* out, int width, const Kernel& kernel)
{
    ChannelAvx2 channels[3];
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c)
            channels[k].factor[c] = _mm256_set1_ps(kernel.factor[k][c]);
        channels[k].offset = _mm256_set1_ps(kernel.offset[k]);
    }
    const bool curved = kernel.curveBytes;
    // A block's curve indices are all computed before any is looked up, so the lookups are plain loads
    // from memory the vector stores have long left (faster than gathers, and than reading the stores back
    // at once).
    constexpr int block = 64;
    alignas(32) std::int32_t index[block / 8][24];
    bool looksUp[block / 8];
    for (int begin = 0; begin < width; begin += block) {
        const int count = std::min(block, width - begin);
        for (int group = 0; group < count / 8; ++group) {
            const int x = begin + 8 * group;
            looksUp[group] = curved && opaqueEight(in + x);
            if (looksUp[group] || (!curved && opaqueEight(in + x)))
                transformEightAvx2(channels, in + x, out + x, index[group], curved);
            else
                transformRowPortable(in + x, out + x, 8, kernel);
        }
        for (int group = 0; group < count / 8; ++group) {
            if (!looksUp[group])
                continue;
            const std::int32_t* at = index[group];
            std::uint32_t* to = out + begin + 8 * group;
            for (int i = 0; i < 8; ++i)
                to[i] = 0xff000000u | kernel.curveBytes[at[i]]
                    | std::uint32_t(kernel.curveBytes[at[8 + i]]) << 8
                    | std::uint32_t(kernel.curveBytes[at[16 + i]]) << 16;
        }
        const int rest = count % 8;
        transformRowPortable(in + begin + count - rest, out + begin + count - rest, rest, kernel);
    }
}

struct ChannelAvx512 {
    __m512 factor[3];
    __m512 offset;
};

// One output channel of sixteen opaque pixels as bytes, the curve's gathered from its table (with
// sixteen lanes a gather beats plain loads).
[[gnu::target("avx512f")]] inline __m512i channelAvx512(
    const ChannelAvx512& channel, const __m512 (&in)[3], const std::uint8_t* curveBytes)
{
    __m512 v = _mm512_fmadd_ps(channel.factor[0], in[0], channel.offset);
    v = _mm512_fmadd_ps(channel.factor[1], in[1], v);
    v = _mm512_fmadd_ps(channel.factor[2], in[2], v);
    v = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1));
    if (curveBytes) {
        const __m512i point
            = _mm512_cvttps_epi32(_mm512_fmadd_ps(v, _mm512_set1_ps(curveLast), _mm512_set1_ps(0.5f)));
        return _mm512_and_si512(_mm512_i32gather_epi32(point, curveBytes, 1), _mm512_set1_epi32(0xff));
    }
    return _mm512_cvttps_epi32(_mm512_fmadd_ps(v, _mm512_set1_ps(255), _mm512_set1_ps(0.5f)));
}

[[gnu::target("avx512f")]] inline __m512 unitAvx512(__m512i bytes)
{
    return _mm512_mul_ps(
        _mm512_cvtepi32_ps(_mm512_and_si512(bytes, _mm512_set1_epi32(0xff))), _mm512_set1_ps(1.0f / 255));
}

[[gnu::target("avx512f")]] void transformRowAvx512(
    const std::uint32_t* in, std::uint32_t* out, int width, const Kernel& kernel)
{
    ChannelAvx512 channels[3];
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c)
            channels[k].factor[c] = _mm512_set1_ps(kernel.factor[k][c]);
        channels[k].offset = _mm512_set1_ps(kernel.offset[k]);
    }
    const __m512i alphaMask = _mm512_set1_epi32(std::int32_t(0xff000000u));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512i pixels = _mm512_loadu_si512(in + x);
        if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(pixels, alphaMask), alphaMask) != 0xffff) {
            transformRowPortable(in + x, out + x, 16, kernel);
            continue;
        }
        const __m512 values[3] {unitAvx512(pixels), unitAvx512(_mm512_srli_epi32(pixels, 8)),
            unitAvx512(_mm512_srli_epi32(pixels, 16))};
        const __m512i packed = _mm512_or_si512(
            _mm512_or_si512(alphaMask, channelAvx512(channels[0], values, kernel.curveBytes)),
            _mm512_or_si512(_mm512_slli_epi32(channelAvx512(channels[1], values, kernel.curveBytes), 8),
                _mm512_slli_epi32(channelAvx512(channels[2], values, kernel.curveBytes), 16)));
        _mm512_storeu_si512(out + x, packed);
    }
    transformRowPortable(in + x, out + x, width - x, kernel);
}

// The byte curve on the colour of each group of sixteen opaque pixels, two 128-byte table lookups per
// 64 bytes chosen by the index's top bit; translucent groups are left as they are.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void mapOpaqueColourVbmi(
    std::uint32_t* row, int width, const std::uint8_t* byteCurve)
{
    const __m512i table[4] {_mm512_loadu_si512(byteCurve), _mm512_loadu_si512(byteCurve + 64),
        _mm512_loadu_si512(byteCurve + 128), _mm512_loadu_si512(byteCurve + 192)};
    const __m512i alphaMask = _mm512_set1_epi32(std::int32_t(0xff000000u));
    for (int x = 0; x + 16 <= width; x += 16) {
        const __m512i pixels = _mm512_loadu_si512(row + x);
        if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(pixels, alphaMask), alphaMask) != 0xffff)
            continue;
        const __m512i mapped = _mm512_mask_blend_epi8(_mm512_movepi8_mask(pixels),
            _mm512_permutex2var_epi8(table[0], pixels, table[1]),
            _mm512_permutex2var_epi8(table[2], pixels, table[3]));
        _mm512_storeu_si512(row + x, _mm512_or_si512(mapped, alphaMask));
    }
}

// The matrix alone on the opaque groups (translucent ones and the row's end take the formulas, curve
// and all), then the byte curve on those groups.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void transformRowVbmi(
    const std::uint32_t* in, std::uint32_t* out, int width, const Kernel& kernel)
{
    Kernel matrixOnly = kernel;
    matrixOnly.curveBytes = nullptr;
    transformRowAvx512(in, out, width, matrixOnly);
    mapOpaqueColourVbmi(out, width, kernel.byteCurve);
}

using RowTransform = void (*)(const std::uint32_t*, std::uint32_t*, int, const Kernel&);

RowTransform rowTransform(const Kernel& kernel)
{
    static const bool vbmi = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    static const RowTransform chosen = __builtin_cpu_supports("avx512f")  ? transformRowAvx512
        : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? transformRowAvx2
                                                                          : transformRowPortable;
    return vbmi && kernel.byteCurve ? transformRowVbmi : chosen;
}

// The curve as a map of the matrix's rounded bytes, when one byte is within a step of the table's bytes
// over all of each byte's range (a gamma between about 0.8 and 1.8); empty when not.
std::vector<std::uint8_t> byteCurveOf(const std::vector<std::uint8_t>& curveBytes)
{
    const auto point = [](float v) { return int(clamped(v, 0.0f, 1.0f) * curveLast + 0.5f); };
    std::vector<std::uint8_t> byteCurve(256);
    for (int b = 0; b < 256; ++b) {
        // One point more each side, for where the float stages round the other way.
        const int first = std::max(point((float(b) - 0.5f) / 255) - 1, 0);
        const int last = std::min(point((float(b) + 0.5f) / 255) + 1, int(curveLast));
        const auto [low, high]
            = std::minmax_element(curveBytes.begin() + first, curveBytes.begin() + last + 1);
        if (*high - *low > 2)
            return {};
        byteCurve[std::size_t(b)] = std::uint8_t((*low + *high) / 2);
    }
    return byteCurve;
}

} // namespace

std::optional<ColorMatrixTransform> ColorMatrixTransform::of(const std::vector<ColorStage>& stages)
{
    Matrix matrix = lumaMix(1, 0, 0);
    std::shared_ptr<const std::vector<float>> curve;
    for (const ColorStage& stage : stages) {
        if (curve)
            return std::nullopt;
        if (stage.kind == ColorStage::Kind::gamma) {
            curve = stage.table;
            continue;
        }
        const auto stageMatrix = matrixOf(stage);
        if (!stageMatrix)
            return std::nullopt;
        matrix = composed(*stageMatrix, matrix);
    }
    for (const auto& row : matrix)
        for (const double value : row)
            if (!std::isfinite(float(value)))
                return std::nullopt;
    return ColorMatrixTransform(matrix, std::move(curve));
}

ColorMatrixTransform::ColorMatrixTransform(
    const Matrix& matrix, std::shared_ptr<const std::vector<float>> curve)
    : matrix_(matrix)
    , curve_(std::move(curve))
{
    if (!curve_)
        return;
    curveBytes_.reserve(curve_->size());
    for (const float v : *curve_)
        curveBytes_.push_back(std::uint8_t(clamped(v * 255, 0.0f, 255.0f) + 0.5f));
    byteCurve_ = byteCurveOf(curveBytes_);
    curveBytes_.resize(curveBytes_.size() + 3);
}

void ColorMatrixTransform::apply(const cv::Mat& input, cv::Mat& output, bool redFirst) const
{
    // Byte k of a pixel is red, green, blue for k = 0, 1, 2 when red comes first, else the reverse.
    const auto rgbIndex = [redFirst](int k) { return std::size_t(redFirst ? k : 2 - k); };
    Kernel kernel {};
    for (int k = 0; k < 3; ++k) {
        const auto& row = matrix_[rgbIndex(k)];
        for (int c = 0; c < 3; ++c)
            kernel.factor[k][c] = float(row[rgbIndex(c)]);
        kernel.offset[k] = float(row[3]);
    }
    kernel.curve = curve_ ? curve_->data() : nullptr;
    kernel.curveBytes = curve_ ? curveBytes_.data() : nullptr;
    kernel.byteCurve = byteCurve_.empty() ? nullptr : byteCurve_.data();
    const RowTransform transformRow = rowTransform(kernel);
    platform::parallelRows(input.rows, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            transformRow(input.ptr<std::uint32_t>(y), output.ptr<std::uint32_t>(y), input.cols, kernel);
    });
}

} // namespace tessaroy::effects
