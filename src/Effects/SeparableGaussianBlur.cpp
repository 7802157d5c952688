#include "Effects/SeparableGaussianBlur.h"

#include "Platform/Gfx/WorkerPool.h"

#include <opencv2/imgproc.hpp>

#include <immintrin.h>

#include <algorithm>
#include <cmath>

// The vector kernels are templates over their lanes, always inlined into functions for their instruction
// set; GCC's note that vector values change the calling convention outside those does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tessaroy::effects {

namespace {

// Fixed point, rounded per tap so the errors of many taps do not pile up one way: the column pass turns
// bytes into 1/64 steps, the row pass those into 1/128 steps, which round to bytes.
std::int16_t roundedProduct(std::int32_t value, std::int16_t weight)
{
    return std::int16_t((value * weight + 0x4000) >> 15);
}

// Down the columns: `rows[k]` is the input row k - radius away (borders already replicated).
void columnPassPortable(
    const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights, std::int16_t* out)
{
    const int radius = int(weights.size()) - 1;
    for (int i = 0; i < count; ++i) {
        std::int16_t sum = roundedProduct(std::int32_t(rows[radius][i]) << 7, weights[0]);
        for (int k = 1; k <= radius; ++k)
            sum = std::int16_t(sum
                + roundedProduct((std::int32_t(rows[radius - k][i]) + rows[radius + k][i]) << 6, weights[k]));
        out[i] = sum;
    }
}

// Two neighbouring output rows at once: `rows[k]` is the input row k - radius away from the first, the
// last one row below the second's reach.
void columnPairPortable(const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights,
    std::int16_t* first, std::int16_t* second)
{
    columnPassPortable(rows, count, weights, first);
    columnPassPortable(rows + 1, count, weights, second);
}

// Along the rows: `padded` holds the column pass with `radius` pixels replicated at each end.
void rowPassPortable(
    const std::int16_t* padded, int count, const std::vector<std::int16_t>& weights, std::uint8_t* out)
{
    const int radius = int(weights.size()) - 1;
    for (int i = 0; i < count; ++i) {
        const std::int16_t* centre = padded + 4 * radius + i;
        std::int32_t sum = roundedProduct(std::int32_t(centre[0]) * 2, weights[0]);
        for (int k = 1; k <= radius; ++k)
            sum += roundedProduct(std::int32_t(centre[-4 * k]) + centre[4 * k], weights[k]);
        out[i] = std::uint8_t(std::clamp((sum + 64) >> 7, 0, 255));
    }
}

// The vector operations of the passes on 16-bit lanes, as AVX2 (16 lanes) and AVX-512 (32 lanes).
struct Avx2Lanes {
    using Vector = __m256i;
    static constexpr int count = 16;
    // Bytes in 1/64 steps.
    [[gnu::target("avx2")]] static Vector widened(const std::uint8_t* at)
    {
        return _mm256_slli_epi16(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))), 6);
    }
    [[gnu::target("avx2")]] static Vector load(const std::int16_t* at)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    [[gnu::target("avx2")]] static void store(std::int16_t* at, Vector v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
    }
    [[gnu::target("avx2")]] static Vector add(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
    [[gnu::target("avx2")]] static Vector weighted(Vector v, std::int16_t weight)
    {
        return _mm256_mulhrs_epi16(v, _mm256_set1_epi16(weight));
    }
    // A sum in 1/128 steps rounded to bytes.
    [[gnu::target("avx2")]] static void storeBytes(std::uint8_t* at, Vector sum)
    {
        const __m256i bytes = _mm256_srai_epi16(_mm256_adds_epi16(sum, _mm256_set1_epi16(64)), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
            _mm_packus_epi16(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)));
    }
};

struct Avx512Lanes {
    using Vector = __m512i;
    static constexpr int count = 32;
    [[gnu::target("avx512f,avx512bw")]] static Vector widened(const std::uint8_t* at)
    {
        return _mm512_slli_epi16(
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))), 6);
    }
    [[gnu::target("avx512f,avx512bw")]] static Vector load(const std::int16_t* at)
    {
        return _mm512_loadu_si512(at);
    }
    [[gnu::target("avx512f,avx512bw")]] static void store(std::int16_t* at, Vector v)
    {
        _mm512_storeu_si512(at, v);
    }
    [[gnu::target("avx512f,avx512bw")]] static Vector add(Vector a, Vector b)
    {
        return _mm512_add_epi16(a, b);
    }
    [[gnu::target("avx512f,avx512bw")]] static Vector weighted(Vector v, std::int16_t weight)
    {
        return _mm512_mulhrs_epi16(v, _mm512_set1_epi16(weight));
    }
    [[gnu::target("avx512f,avx512bw")]] static void storeBytes(std::uint8_t* at, Vector sum)
    {
        const __m512i bytes = _mm512_srai_epi16(_mm512_adds_epi16(sum, _mm512_set1_epi16(64)), 7);
        _mm512_mask_cvtusepi16_storeu_epi8(
            at, ~__mmask32(0), _mm512_max_epi16(bytes, _mm512_setzero_si512()));
    }
};

template<class Lanes>
[[gnu::always_inline]] inline void columnPassVector(
    const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights, std::int16_t* out)
{
    const int radius = int(weights.size()) - 1;
    int i = 0;
    for (; i + Lanes::count <= count; i += Lanes::count) {
        const auto centre = Lanes::widened(rows[radius] + i);
        auto sum = Lanes::weighted(Lanes::add(centre, centre), weights[0]);
        for (int k = 1; k <= radius; ++k) {
            const auto pair
                = Lanes::add(Lanes::widened(rows[radius - k] + i), Lanes::widened(rows[radius + k] + i));
            sum = Lanes::add(sum, Lanes::weighted(pair, weights[k]));
        }
        Lanes::store(out + i, sum);
    }
    if (i < count) {
        std::vector<const std::uint8_t*> rest(rows, rows + 2 * radius + 1);
        for (const std::uint8_t*& row : rest)
            row += i;
        columnPassPortable(rest.data(), count - i, weights, out + i);
    }
}

// As columnPairPortable; the two rows share their loads, each input row read once for both.
template<class Lanes>
[[gnu::always_inline]] inline void columnPairVector(const std::uint8_t* const* rows, int count,
    const std::vector<std::int16_t>& weights, std::int16_t* first, std::int16_t* second)
{
    const int radius = int(weights.size()) - 1;
    int i = 0;
    for (; i + Lanes::count <= count; i += Lanes::count) {
        // The nearer ends of the pairs of a tap are the farther ends of the pairs one tap nearer.
        auto above = Lanes::widened(rows[radius] + i);
        auto below = Lanes::widened(rows[radius + 1] + i);
        auto sumFirst = Lanes::weighted(Lanes::add(above, above), weights[0]);
        auto sumSecond = Lanes::weighted(Lanes::add(below, below), weights[0]);
        for (int k = 1; k <= radius; ++k) {
            const auto farAbove = Lanes::widened(rows[radius - k] + i);
            const auto farBelow = Lanes::widened(rows[radius + 1 + k] + i);
            sumFirst = Lanes::add(sumFirst, Lanes::weighted(Lanes::add(farAbove, below), weights[k]));
            sumSecond = Lanes::add(sumSecond, Lanes::weighted(Lanes::add(above, farBelow), weights[k]));
            above = farAbove;
            below = farBelow;
        }
        Lanes::store(first + i, sumFirst);
        Lanes::store(second + i, sumSecond);
    }
    if (i < count) {
        std::vector<const std::uint8_t*> rest(rows, rows + 2 * radius + 2);
        for (const std::uint8_t*& row : rest)
            row += i;
        columnPairPortable(rest.data(), count - i, weights, first + i, second + i);
    }
}

template<class Lanes>
[[gnu::always_inline]] inline void rowPassVector(
    const std::int16_t* padded, int count, const std::vector<std::int16_t>& weights, std::uint8_t* out)
{
    const int radius = int(weights.size()) - 1;
    int i = 0;
    for (; i + Lanes::count <= count; i += Lanes::count) {
        const std::int16_t* centre = padded + 4 * radius + i;
        const auto middle = Lanes::load(centre);
        auto sum = Lanes::weighted(Lanes::add(middle, middle), weights[0]);
        for (int k = 1; k <= radius; ++k)
            sum = Lanes::add(sum,
                Lanes::weighted(
                    Lanes::add(Lanes::load(centre - 4 * k), Lanes::load(centre + 4 * k)), weights[k]));
        Lanes::storeBytes(out + i, sum);
    }
    if (i < count)
        rowPassPortable(padded + i, count - i, weights, out + i);
}

// The passes for one instruction set.
struct Passes {
    void (*column)(const std::uint8_t* const*, int, const std::vector<std::int16_t>&, std::int16_t*);
    void (*columnPair)(
        const std::uint8_t* const*, int, const std::vector<std::int16_t>&, std::int16_t*, std::int16_t*);
    void (*row)(const std::int16_t*, int, const std::vector<std::int16_t>&, std::uint8_t*);
};

[[gnu::target("avx2")]] void columnPassAvx2(
    const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights, std::int16_t* out)
{
    columnPassVector<Avx2Lanes>(rows, count, weights, out);
}
[[gnu::target("avx2")]] void columnPairAvx2(const std::uint8_t* const* rows, int count,
    const std::vector<std::int16_t>& weights, std::int16_t* first, std::int16_t* second)
{
    columnPairVector<Avx2Lanes>(rows, count, weights, first, second);
}
[[gnu::target("avx2")]] void rowPassAvx2(
    const std::int16_t* padded, int count, const std::vector<std::int16_t>& weights, std::uint8_t* out)
{
    rowPassVector<Avx2Lanes>(padded, count, weights, out);
}
[[gnu::target("avx512f,avx512bw")]] void columnPassAvx512(
    const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights, std::int16_t* out)
{
    columnPassVector<Avx512Lanes>(rows, count, weights, out);
}
[[gnu::target("avx512f,avx512bw")]] void columnPairAvx512(const std::uint8_t* const* rows, int count,
    const std::vector<std::int16_t>& weights, std::int16_t* first, std::int16_t* second)
{
    columnPairVector<Avx512Lanes>(rows, count, weights, first, second);
}
[[gnu::target("avx512f,avx512bw")]] void rowPassAvx512(
    const std::int16_t* padded, int count, const std::vector<std::int16_t>& weights, std::uint8_t* out)
{
    rowPassVector<Avx512Lanes>(padded, count, weights, out);
}

const Passes& passes()
{
    static const Passes chosen = __builtin_cpu_supports("avx512bw")
        ? Passes {columnPassAvx512, columnPairAvx512, rowPassAvx512}
        : __builtin_cpu_supports("avx2") ? Passes {columnPassAvx2, columnPairAvx2, rowPassAvx2}
                                         : Passes {columnPassPortable, columnPairPortable, rowPassPortable};
    return chosen;
}

} // namespace

SeparableGaussianBlur::SeparableGaussianBlur(double sigma)
{
    // OpenCV's size for 8-bit images: three sigmas each side.
    const int size = cvRound(sigma * 3 * 2 + 1) | 1;
    const cv::Mat taps = cv::getGaussianKernel(size, sigma, CV_64F);
    const int radius = size / 2;
    columnWeights_.resize(std::size_t(radius) + 1);
    std::int32_t outer = 0;
    for (int k = 1; k <= radius; ++k) {
        const auto weight = std::int16_t(std::min(std::lround(taps.at<double>(radius + k) * 32768), 16384L));
        columnWeights_[std::size_t(k)] = weight;
        outer += weight;
    }
    // The centre takes what the others leave, so the weights sum to one exactly and flat areas stay flat.
    columnWeights_[0] = std::int16_t(std::clamp(16384 - outer, 0, 16384));
    rowWeights_.resize(columnWeights_.size());
    for (std::size_t k = 0; k < columnWeights_.size(); ++k)
        rowWeights_[k] = std::int16_t(std::min(2 * std::int32_t(columnWeights_[k]), 32767));
}

void SeparableGaussianBlur::apply(const cv::Mat& input, cv::Mat& output) const
{
    const int height = input.rows;
    const int count = input.cols * 4;
    const int radius = this->radius();
    const auto [columnPass, columnPair, rowPass] = passes();
    platform::parallelRows(height, [&](int rowBegin, int rowEnd) {
        std::vector<const std::uint8_t*> rows(std::size_t(2 * radius + 2));
        std::vector<std::int16_t> padded[2];
        for (auto& buffer : padded)
            buffer.resize(std::size_t(count + 8 * radius));
        for (int y = rowBegin; y < rowEnd; y += 2) {
            const int outputs = std::min(2, rowEnd - y);
            for (int k = -radius; k <= radius + 1; ++k)
                rows[std::size_t(k + radius)] = input.ptr<std::uint8_t>(std::clamp(y + k, 0, height - 1));
            std::int16_t* middles[2] {padded[0].data() + 4 * radius, padded[1].data() + 4 * radius};
            if (outputs == 2)
                columnPair(rows.data(), count, columnWeights_, middles[0], middles[1]);
            else
                columnPass(rows.data(), count, columnWeights_, middles[0]);
            for (int r = 0; r < outputs; ++r) {
                std::int16_t* middle = middles[r];
                for (int x = 1; x <= radius; ++x) {
                    std::copy_n(middle, 4, middle - 4 * x);
                    std::copy_n(middle + count - 4, 4, middle + count - 4 + 4 * x);
                }
                rowPass(padded[r].data(), count, rowWeights_, output.ptr<std::uint8_t>(y + r));
            }
        }
    });
}

} // namespace tessaroy::effects
