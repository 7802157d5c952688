#include "Effects/SeparableGaussianBlur.h"

#include "Platform/Gfx/WorkerPool.h"

#include <opencv2/imgproc.hpp>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

// The vector kernels are templates over their lanes, always inlined into functions for their instruction
// set; GCC's note that vector values change the calling convention outside those does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tessaroy::effects {

namespace {

// Pictures go through the passes in blocks of rows, and the column pass in strips of pixels whose
// block of input rows, in 16 bits, stays in the first-level cache. Within a strip, and in the column
// pass's output rows, the even pixels come first and the odd ones after them, so that the row pass,
// too, finds the taps of two neighbouring pixels in one run of lanes, as the column pass does in two
// neighbouring rows. A block whose input is opaque leaves alpha out (it stays 255) and works on three
// samples a pixel.
constexpr int blockRows = 32;
constexpr int stripPixels = 32;
constexpr int stripSamples = 4 * stripPixels;
constexpr int stripOddOffset = stripSamples / 2;

// Fixed point, rounded per tap so the errors of many taps do not pile up one way: the column pass turns
// bytes into 1/64 steps, the row pass those into 1/128 steps, which round to bytes.
std::uint8_t roundedByte(std::int32_t sum)
{
    return std::uint8_t(std::clamp((sum + 64) >> 7, 0, 255));
}

// The arithmetic of the passes one 16-bit sample at a time (row ends, and processors without AVX2) and
// sixteen at a time with AVX2; both give the same values.
struct ScalarLanes {
    using Vector = std::int16_t;
    static constexpr int count = 1;
    static Vector load(const std::int16_t* at) { return *at; }
    static void store(std::int16_t* at, Vector v) { *at = v; }
    static Vector add(Vector a, Vector b) { return std::int16_t(a + b); }
    static Vector broadcast(std::int16_t weight) { return weight; }
    static Vector weighted(Vector v, Vector weight)
    {
        return std::int16_t((std::int32_t(v) * weight + 0x4000) >> 15);
    }
    static void storeBytes(std::uint8_t* at, Vector sum) { *at = roundedByte(sum); }
};

struct Avx2Lanes {
    using Vector = __m256i;
    static constexpr int count = 16;
    [[gnu::target("avx2")]] static Vector load(const std::int16_t* at)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    [[gnu::target("avx2")]] static void store(std::int16_t* at, Vector v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
    }
    [[gnu::target("avx2")]] static Vector add(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
    [[gnu::target("avx2")]] static Vector broadcast(std::int16_t weight) { return _mm256_set1_epi16(weight); }
    [[gnu::target("avx2")]] static Vector weighted(Vector v, Vector weight)
    {
        return _mm256_mulhrs_epi16(v, weight);
    }
    [[gnu::target("avx2")]] static void storeBytes(std::uint8_t* at, Vector sum)
    {
        const __m256i bytes = _mm256_srai_epi16(_mm256_adds_epi16(sum, _mm256_set1_epi16(64)), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
            _mm_packus_epi16(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)));
    }
};

// Where the taps of two neighbouring outputs (rows or pixels) lie: `near(k)`, the input k before the
// first's centre, is at `nearEven - k / 2 * step` for even k and `nearOdd - k / 2 * step` for odd k;
// `far(k)`, k after the second's centre, likewise from `farEven` and `farOdd`. The centres are near(0)
// and far(0).
struct TapLayout {
    const std::int16_t* nearEven;
    const std::int16_t* nearOdd;
    const std::int16_t* farEven;
    const std::int16_t* farOdd;
    std::ptrdiff_t step;
};

// The symmetric kernel for two neighbouring outputs at `vectors` runs of lanes side by side: the input
// between the two centres belongs to pairs of both, so each sample is loaded once for both.
template<class Lanes, int vectors>
struct OutputPair {
    using Vector = typename Lanes::Vector;
    Vector first[vectors];
    Vector second[vectors];

    [[gnu::always_inline]] OutputPair(const TapLayout& taps, const std::vector<std::int16_t>& weights)
    {
        const int radius = int(weights.size()) - 1;
        const Vector centre = Lanes::broadcast(weights[0]);
        for (int v = 0; v < vectors; ++v) {
            above[v] = Lanes::load(taps.nearEven + v * Lanes::count);
            below[v] = Lanes::load(taps.farEven + v * Lanes::count);
            first[v] = Lanes::weighted(Lanes::add(above[v], above[v]), centre);
            second[v] = Lanes::weighted(Lanes::add(below[v], below[v]), centre);
        }
        int k = 1;
        for (std::ptrdiff_t offset = 0; k + 1 <= radius; k += 2) {
            tap(weights[std::size_t(k)], taps.nearOdd - offset, taps.farOdd + offset);
            offset += taps.step;
            tap(weights[std::size_t(k + 1)], taps.nearEven - offset, taps.farEven + offset);
        }
        if (k <= radius) {
            const std::ptrdiff_t offset = k / 2 * taps.step;
            tap(weights[std::size_t(k)], taps.nearOdd - offset, taps.farOdd + offset);
        }
    }

private:
    // The nearer ends of the pairs of a tap are the farther ends of the pairs one tap nearer.
    Vector above[vectors];
    Vector below[vectors];

    [[gnu::always_inline]] void tap(std::int16_t weight, const std::int16_t* near, const std::int16_t* far)
    {
        const Vector factor = Lanes::broadcast(weight);
        for (int v = 0; v < vectors; ++v) {
            const Vector farAbove = Lanes::load(near + v * Lanes::count);
            const Vector farBelow = Lanes::load(far + v * Lanes::count);
            first[v] = Lanes::add(first[v], Lanes::weighted(Lanes::add(farAbove, below[v]), factor));
            second[v] = Lanes::add(second[v], Lanes::weighted(Lanes::add(above[v], farBelow), factor));
            above[v] = farAbove;
            below[v] = farBelow;
        }
    }
};

// The column pass over `samples` samples of one half of a strip from `begin`: `centre` is the strip row
// of the first output's centre (rows `stripSamples` apart); two output rows. Returns where it stopped.
template<class Lanes, int vectors>
[[gnu::always_inline]] inline int columnRun(const std::int16_t* centre, int begin, int samples,
    const std::vector<std::int16_t>& weights, std::int16_t* first, std::int16_t* second)
{
    int i = begin;
    for (; i + vectors * Lanes::count <= samples; i += vectors * Lanes::count) {
        const std::int16_t* at = centre + i;
        const OutputPair<Lanes, vectors> pair(
            {at, at - stripSamples, at + stripSamples, at + 2 * stripSamples, 2 * stripSamples}, weights);
        for (int v = 0; v < vectors; ++v) {
            Lanes::store(first + i + v * Lanes::count, pair.first[v]);
            Lanes::store(second + i + v * Lanes::count, pair.second[v]);
        }
    }
    return i;
}

// The row pass over the even and odd halves of a column row (padded at both ends, `channels` samples a
// pixel) into bytes of the same halves, from `begin` up to `samples` samples of odd pixels (of even
// pixels for `evenOnly`). Returns where it stopped.
template<class Lanes, int vectors, bool evenOnly = false>
[[gnu::always_inline]] inline int rowRun(const std::int16_t* even, const std::int16_t* odd, int channels,
    int begin, int samples, const std::vector<std::int16_t>& weights, std::uint8_t* evenBytes,
    std::uint8_t* oddBytes)
{
    int i = begin;
    for (; i + vectors * Lanes::count <= samples; i += vectors * Lanes::count) {
        const OutputPair<Lanes, vectors> pair(
            {even + i, odd + i - channels, odd + i, even + i + channels, channels}, weights);
        for (int v = 0; v < vectors; ++v) {
            Lanes::storeBytes(evenBytes + i + v * Lanes::count, pair.first[v]);
            if (!evenOnly)
                Lanes::storeBytes(oddBytes + i + v * Lanes::count, pair.second[v]);
        }
    }
    return i;
}

// Input bytes of `pixels` pixels as 1/64 steps, even pixels to `even`, odd ones to `odd`, with
// `channels` samples a pixel; whether all of them were opaque.
bool widenPortable(const std::uint8_t* in, int pixels, int channels, std::int16_t* even, std::int16_t* odd)
{
    bool opaque = true;
    for (int p = 0; p < pixels; ++p) {
        std::int16_t* out = (p % 2 == 0 ? even : odd) + p / 2 * channels;
        for (int c = 0; c < channels; ++c)
            out[c] = std::int16_t(in[4 * p + c] << 6);
        opaque = opaque && in[4 * p + 3] == 255;
    }
    return opaque;
}

// Even and odd pixels of the two halves as whole pixels, alpha 255 for three channels.
void interleavePortable(
    const std::uint8_t* even, const std::uint8_t* odd, int pixels, int channels, std::uint8_t* out)
{
    for (int p = 0; p < pixels; ++p) {
        const std::uint8_t* from = (p % 2 == 0 ? even : odd) + p / 2 * channels;
        std::copy_n(from, channels, out + 4 * p);
        if (channels == 3)
            out[4 * p + 3] = 255;
    }
}

[[gnu::target("avx2")]] bool widenAvx2(
    const std::uint8_t* in, int pixels, int channels, std::int16_t* even, std::int16_t* odd)
{
    const __m256i evenFirst = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    // Alpha left out of each half's four pixels (the last four samples stored are overwritten next).
    const __m256i colourOnly = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1,
        2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i alpha = _mm256_set1_epi32(std::int32_t(0xff000000u));
    __m256i all = alpha;
    int p = 0;
    for (; p + 8 <= pixels; p += 8) {
        const __m256i pixels8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * p));
        all = _mm256_and_si256(all, pixels8);
        __m256i split = _mm256_permutevar8x32_epi32(pixels8, evenFirst);
        if (channels == 3)
            split = _mm256_shuffle_epi8(split, colourOnly);
        const int at = p / 2 * channels;
        Avx2Lanes::store(
            even + at, _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(split)), 6));
        Avx2Lanes::store(
            odd + at, _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(split, 1)), 6));
    }
    const bool rest
        = widenPortable(in + 4 * p, pixels - p, channels, even + p / 2 * channels, odd + p / 2 * channels);
    return _mm256_testc_si256(all, alpha) && rest;
}

[[gnu::target("avx2")]] void interleaveAvx2(
    const std::uint8_t* even, const std::uint8_t* odd, int pixels, int channels, std::uint8_t* out)
{
    // Two even and two odd pixels in turn, from the first and from the last six colour bytes of each.
    const __m128i evenLow = _mm_setr_epi8(0, 1, 2, -1, -1, -1, -1, -1, 3, 4, 5, -1, -1, -1, -1, -1);
    const __m128i oddLow = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 2, -1, -1, -1, -1, -1, 3, 4, 5, -1);
    const __m128i evenHigh = _mm_setr_epi8(6, 7, 8, -1, -1, -1, -1, -1, 9, 10, 11, -1, -1, -1, -1, -1);
    const __m128i oddHigh = _mm_setr_epi8(-1, -1, -1, -1, 6, 7, 8, -1, -1, -1, -1, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(std::int32_t(0xff000000u));
    int p = 0;
    for (; p + 8 <= pixels; p += 8) {
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(even + p / 2 * channels));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(odd + p / 2 * channels));
        __m128i low;
        __m128i high;
        if (channels == 4) {
            low = _mm_unpacklo_epi32(e, o);
            high = _mm_unpackhi_epi32(e, o);
        } else {
            low = _mm_or_si128(
                alpha, _mm_or_si128(_mm_shuffle_epi8(e, evenLow), _mm_shuffle_epi8(o, oddLow)));
            high = _mm_or_si128(
                alpha, _mm_or_si128(_mm_shuffle_epi8(e, evenHigh), _mm_shuffle_epi8(o, oddHigh)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * p), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * p + 16), high);
    }
    interleavePortable(even + p / 2 * channels, odd + p / 2 * channels, pixels - p, channels, out + 4 * p);
}

void columnPortable(const std::int16_t* centre, int samples, const std::vector<std::int16_t>& weights,
    std::int16_t* first, std::int16_t* second)
{
    columnRun<ScalarLanes, 1>(centre, 0, samples, weights, first, second);
}

[[gnu::target("avx2")]] void columnAvx2(const std::int16_t* centre, int samples,
    const std::vector<std::int16_t>& weights, std::int16_t* first, std::int16_t* second)
{
    int done = columnRun<Avx2Lanes, 2>(centre, 0, samples, weights, first, second);
    done = columnRun<Avx2Lanes, 1>(centre, done, samples, weights, first, second);
    columnRun<ScalarLanes, 1>(centre, done, samples, weights, first, second);
}

// A row from `begin` on with the scalar lanes. The last pixel of an odd width has no odd neighbour: its
// pair is worked out and the second dropped.
void rowRest(const std::int16_t* even, const std::int16_t* odd, int pixels, int channels, int begin,
    const std::vector<std::int16_t>& weights, std::uint8_t* evenBytes, std::uint8_t* oddBytes)
{
    const int done = rowRun<ScalarLanes, 1>(
        even, odd, channels, begin, pixels / 2 * channels, weights, evenBytes, oddBytes);
    rowRun<ScalarLanes, 1, true>(
        even, odd, channels, done, (pixels + 1) / 2 * channels, weights, evenBytes, oddBytes);
}

void rowPortable(const std::int16_t* even, const std::int16_t* odd, int pixels, int channels,
    const std::vector<std::int16_t>& weights, std::uint8_t* evenBytes, std::uint8_t* oddBytes)
{
    rowRest(even, odd, pixels, channels, 0, weights, evenBytes, oddBytes);
}

[[gnu::target("avx2")]] void rowAvx2(const std::int16_t* even, const std::int16_t* odd, int pixels,
    int channels, const std::vector<std::int16_t>& weights, std::uint8_t* evenBytes, std::uint8_t* oddBytes)
{
    const int done
        = rowRun<Avx2Lanes, 2>(even, odd, channels, 0, pixels / 2 * channels, weights, evenBytes, oddBytes);
    rowRest(even, odd, pixels, channels, done, weights, evenBytes, oddBytes);
}

// The steps of the passes for one instruction set, each finishing its run with the scalar lanes.
struct Passes {
    bool (*widen)(const std::uint8_t*, int, int, std::int16_t*, std::int16_t*);
    void (*column)(const std::int16_t*, int, const std::vector<std::int16_t>&, std::int16_t*, std::int16_t*);
    void (*row)(const std::int16_t*, const std::int16_t*, int, int, const std::vector<std::int16_t>&,
        std::uint8_t*, std::uint8_t*);
    void (*interleave)(const std::uint8_t*, const std::uint8_t*, int, int, std::uint8_t*);
};

const Passes& passes()
{
    static const Passes chosen = __builtin_cpu_supports("avx2")
        ? Passes {widenAvx2, columnAvx2, rowAvx2, interleaveAvx2}
        : Passes {widenPortable, columnPortable, rowPortable, interleavePortable};
    return chosen;
}

// A thread's buffers, kept from frame to frame.
struct BlurBuffers {
    std::vector<std::int16_t> strip;
    std::vector<std::int16_t> columns;
    std::vector<std::uint8_t> bytes;

    template<class T>
    static T* sized(std::vector<T>& buffer, int size)
    {
        if (buffer.size() < std::size_t(size))
            buffer.resize(std::size_t(size));
        return buffer.data();
    }
};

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
    const int width = input.cols;
    const int radius = this->radius();
    const Passes& pass = passes();
    // The row pass reaches `pad` pixels beyond each end of each half of a column row.
    const int pad = (radius + 1) / 2;
    const int halfPixels = (width + 1) / 2 + 2 * pad;
    platform::parallelRows(height, [&](int rowBegin, int rowEnd) {
        thread_local BlurBuffers buffers;
        // One input row more than a block's reach, for the second of a last pair of an odd count.
        const int stripRows = blockRows + 2 * radius + 1;
        std::int16_t* strip = BlurBuffers::sized(buffers.strip, stripRows * stripSamples);
        std::int16_t* columns = BlurBuffers::sized(buffers.columns, (blockRows + 1) * 2 * halfPixels * 4);
        // Sixteen bytes more, as whole vectors of three-channel halves are read.
        std::uint8_t* evenBytes = BlurBuffers::sized(buffers.bytes, 2 * (halfPixels * 4 + 16));
        std::uint8_t* oddBytes = evenBytes + halfPixels * 4 + 16;
        const auto inputRow = [&](int y) { return input.ptr<std::uint8_t>(std::clamp(y, 0, height - 1)); };
        // A block is tried with three channels when the one before it was opaque, and the first always is.
        int channels = 3;
        const auto half = [&](int r, bool odd) {
            return columns + (2 * r + int(odd)) * halfPixels * channels + pad * channels;
        };
        // The column pass of a block of rows; whether its input was opaque. Three channels give up at the
        // first strip that is not.
        const auto columnBlock = [&](int top, int rows) {
            bool opaque = true;
            for (int left = 0; left < width; left += stripPixels) {
                const int pixels = std::min(stripPixels, width - left);
                for (int r = 0; r < stripRows; ++r) {
                    const std::uint8_t* in = inputRow(top - radius + r) + 4 * left;
                    std::int16_t* row = strip + r * stripSamples;
                    opaque = pass.widen(in, pixels, channels, row, row + stripOddOffset) && opaque;
                    // The next strip's input, while this one is worked on.
                    if (left + stripPixels < width) {
                        _mm_prefetch(reinterpret_cast<const char*>(in + 4 * stripPixels), _MM_HINT_T0);
                        _mm_prefetch(reinterpret_cast<const char*>(in + 4 * stripPixels + 64), _MM_HINT_T0);
                    }
                }
                if (!opaque && channels == 3)
                    return false;
                const int at = left / 2 * channels;
                for (int r = 0; r < rows; r += 2) {
                    const std::int16_t* centre = strip + (r + radius) * stripSamples;
                    pass.column(centre, (pixels + 1) / 2 * channels, columnWeights_, half(r, false) + at,
                        half(r + 1, false) + at);
                    pass.column(centre + stripOddOffset, pixels / 2 * channels, columnWeights_,
                        half(r, true) + at, half(r + 1, true) + at);
                }
            }
            return opaque;
        };
        for (int top = rowBegin; top < rowEnd; top += blockRows) {
            const int rows = std::min(blockRows, rowEnd - top);
            const bool opaque = columnBlock(top, rows);
            if (!opaque && channels == 3) {
                channels = 4;
                columnBlock(top, rows);
            }
            for (int r = 0; r < rows; ++r) {
                std::int16_t* even = half(r, false);
                std::int16_t* odd = half(r, true);
                // Replicated borders: the first pixel before both halves, the last after them.
                const std::int16_t* last
                    = width % 2 == 1 ? even + (width - 1) / 2 * channels : odd + (width / 2 - 1) * channels;
                for (int p = 1; p <= pad; ++p) {
                    std::copy_n(even, channels, even - p * channels);
                    std::copy_n(even, channels, odd - p * channels);
                }
                for (int p = width / 2; p < (width + 1) / 2 + pad; ++p) {
                    std::copy_n(last, channels, odd + p * channels);
                    if (p >= (width + 1) / 2)
                        std::copy_n(last, channels, even + p * channels);
                }
                pass.row(even, odd, width, channels, rowWeights_, evenBytes, oddBytes);
                pass.interleave(evenBytes, oddBytes, width, channels, output.ptr<std::uint8_t>(top + r));
            }
            channels = opaque ? 3 : 4;
        }
    });
}

} // namespace tessaroy::effects
