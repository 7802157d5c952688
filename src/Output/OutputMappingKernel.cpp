/*
 * Fills each output pixel by walking backwards from the output into the program picture. One
 * geometry in output pixels is made per run, and each row derives from it a start and a step in
 * fixed point. A turned box is drawn pixel by pixel; an unturned one finds its column taps once
 * and shares them, read only, among all rows, with AVX2 for groups of eight where the processor
 * has it. Rows write only their own bytes and pass nothing on to the next, so they can be drawn in
 * any order and at the same time.
 */
#include "Output/OutputMappingKernel.h"

#include "Platform/Gfx/KernelRegistry.h"
#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <immintrin.h>

namespace tessaroy::output {

namespace {

// Everything a row needs, in output pixels.
struct Geometry {
    double centreX;
    double centreY;
    double boxWidth;
    double boxHeight;
    double cosine;
    double sine;
    double outputWidth;
    double outputHeight;
    double fitX;
    double fitY;
    double fitWidth;
    double fitHeight;
    double fitFactor;
};

// Needs an input with sides above zero, since both are divisors here. A translation of 0 puts the
// box in the middle of the output; 0.25 on a width of 1920 gives a centre at 1440. The rotation
// goes to the cosine as it is, so it is in radians.
Geometry geometryOf(const OutputMappingKernel::Plane& input, const OutputMappingKernel::MutablePlane& output,
    const OutputMappingUniforms& uniforms)
{
    Geometry g {};
    g.outputWidth = output.width;
    g.outputHeight = output.height;
    g.centreX = (double(uniforms.translation[0]) + 0.5) * output.width;
    g.centreY = (double(uniforms.translation[1]) + 0.5) * output.height;
    g.boxWidth = double(uniforms.scale[0]) * output.width;
    g.boxHeight = double(uniforms.scale[1]) * output.height;
    g.cosine = std::cos(double(uniforms.rotation));
    g.sine = std::sin(double(uniforms.rotation));
    // The smaller ratio keeps the whole picture visible. A 1000x1000 picture on 1920x1080 gets
    // min(1.92, 1.08) = 1.08, so it is 1080 wide and starts at x = 420, with fitY at 0.
    g.fitFactor = std::min(double(output.width) / input.width, double(output.height) / input.height);
    g.fitWidth = input.width * g.fitFactor;
    g.fitHeight = input.height * g.fitFactor;
    g.fitX = (output.width - g.fitWidth) / 2;
    g.fitY = (output.height - g.fitHeight) / 2;
    return g;
}

void writeBlack(std::uint8_t* pixel)
{
    pixel[0] = pixel[1] = pixel[2] = 0;
    pixel[3] = 255;
}

// A step rounded to this grid is off by at most half a unit, so over 1920 pixels the steps drift
// by no more than 960 / 65536, about 0.015 of a source pixel.
constexpr std::int64_t one = 65536;

// Where a row starts in the program picture and how it steps, in 16.16 fixed point, and the span
// inside both the box (the whole view) and the fitted picture.
struct RowWalk {
    std::int64_t sourceX;
    std::int64_t sourceY;
    std::int64_t stepX;
    std::int64_t stepY;
    std::int64_t minX;
    std::int64_t maxX;
    std::int64_t minY;
    std::int64_t maxY;
};

RowWalk walkOf(const Geometry& g, int y)
{
    // The source position is affine along the row: the inverse turn of the pixel's offset from the box
    // centre, scaled from the box to the whole output, then into the fitted picture.
    const double toViewX = g.outputWidth / g.boxWidth / g.fitFactor;
    // Like toViewX, the source pixels passed per output pixel along the box's own axis: 1080 / 540
    // / 1 = 2 for a box half as high as the output and a picture that needs no fitting. A box side
    // of zero would divide by zero, so run never comes here with one.
    const double toViewY = g.outputHeight / g.boxHeight / g.fitFactor;
    // Positions are taken at pixel centres: half a pixel goes in here and half comes off the
    // origins below. With box and picture both the size of the output, pixel 0 lands exactly on
    // source 0 and the picture is copied without blur.
    const double offsetX = 0.5 - g.centreX;
    const double offsetY = y + 0.5 - g.centreY;
    const double originX
        = ((offsetX * g.cosine + offsetY * g.sine) * toViewX * g.fitFactor + g.outputWidth / 2 - g.fitX)
            / g.fitFactor
        - 0.5;
    const double originY
        = ((-offsetX * g.sine + offsetY * g.cosine) * toViewY * g.fitFactor + g.outputHeight / 2 - g.fitY)
            / g.fitFactor
        - 0.5;
    RowWalk walk {};
    walk.sourceX = std::llround(originX * double(one));
    walk.sourceY = std::llround(originY * double(one));
    walk.stepX = std::llround(g.cosine * toViewX * double(one));
    walk.stepY = std::llround(-g.sine * toViewY * double(one));
    // The bounds take in the outer half of the border pixels: a picture 100 wide spans -0.5 to
    // 99.5, from -32768 up to but not including 6520832. Taps near either end therefore have to be
    // clamped into the picture.
    walk.minX = std::llround(((std::max(0.0, g.fitX) - g.fitX) / g.fitFactor - 0.5) * double(one));
    walk.maxX = std::llround(
        ((std::min(g.outputWidth, g.fitX + g.fitWidth) - g.fitX) / g.fitFactor - 0.5) * double(one));
    walk.minY = std::llround(((std::max(0.0, g.fitY) - g.fitY) / g.fitFactor - 0.5) * double(one));
    walk.maxY = std::llround(
        ((std::min(g.outputHeight, g.fitY + g.fitHeight) - g.fitY) / g.fitFactor - 0.5) * double(one));
    return walk;
}

// One source pixel pair and the weight of the second, along a row or down a column; the nearest
// filter takes one pixel with no weight. `first` below zero: outside, black.
struct Tap {
    int first;
    int second;
    int weight;
};

// Source 2.25 is 147456 and gives pixels 2 and 3 with a weight of 64 out of 256. At -0.25 the
// shift rounds down to -1, so both taps become pixel 0 and the weight of 192 changes nothing.
Tap tapOf(std::int64_t source, std::int64_t min, std::int64_t max, int last, bool nearest)
{
    if (source < min || source >= max)
        return {-1, -1, 0};
    if (nearest) {
        const int index = std::clamp(int((source + one / 2) >> 16), 0, last);
        return {index, index, 0};
    }
    const int floor = int(source >> 16);
    return {std::max(floor, 0), std::min(floor + 1, last), int((source >> 8) & 255)};
}

// Blends across in both rows, then down, and drops the fraction only once before the fade. With
// 100 and 200 in both rows and a weight of 64, each row gives 32000, the value is 125, and an
// opacity of 128 leaves 62. The source's alpha is not read. The largest sum, 255 * 65536, fits an
// int.
[[gnu::always_inline]] inline void writePixel(std::uint8_t* pixel, const std::uint8_t* top,
    const std::uint8_t* bottom, Tap across, int fy, int opacity256)
{
    const int x0 = across.first * 4;
    const int x1 = across.second * 4;
    const int fx = across.weight;
    for (int channel = 0; channel < 3; ++channel) {
        const int upper = (top[x0 + channel] << 8) + (top[x1 + channel] - top[x0 + channel]) * fx;
        const int lower = (bottom[x0 + channel] << 8) + (bottom[x1 + channel] - bottom[x0 + channel]) * fx;
        const int value = ((upper << 8) + (lower - upper) * fy) >> 16;
        pixel[channel] = std::uint8_t((value * opacity256) >> 8);
    }
    pixel[3] = 255;
}

// The row has to lie inside the picture, since a negative one would wrap in the unsigned
// multiplication; the callers clamp it or test for it first.
[[gnu::always_inline]] inline const std::uint8_t* sourceRow(const OutputMappingKernel::Plane& input, int y)
{
    return input.bytes + input.bytesPerRow * std::size_t(y);
}

// The walk for any turn: both source coordinates move along the row, so each pixel is tested
// against all four bounds. Each row takes its start afresh from walkOf, so rounding in the steps
// does not build up down the picture.
void mapRow(const OutputMappingKernel::Plane& input, const OutputMappingKernel::MutablePlane& output,
    const Geometry& g, int opacity256, bool nearest, int y)
{
    std::uint8_t* row = output.bytes + output.bytesPerRow * std::size_t(y);
    const RowWalk walk = walkOf(g, y);
    std::int64_t sourceX = walk.sourceX;
    std::int64_t sourceY = walk.sourceY;
    const int lastX = input.width - 1;
    const int lastY = input.height - 1;
    for (int x = 0; x < output.width; ++x, sourceX += walk.stepX, sourceY += walk.stepY) {
        std::uint8_t* pixel = row + std::size_t(x) * 4;
        if (sourceX < walk.minX || sourceX >= walk.maxX || sourceY < walk.minY || sourceY >= walk.maxY) {
            writeBlack(pixel);
            continue;
        }
        if (nearest) {
            // Adding half before the shift rounds to the nearest pixel: 2.25 takes pixel 2 and 2.5
            // takes pixel 3.
            const int sx = std::clamp(int((sourceX + one / 2) >> 16), 0, lastX);
            const int sy = std::clamp(int((sourceY + one / 2) >> 16), 0, lastY);
            const std::uint8_t* source = sourceRow(input, sy) + std::size_t(sx) * 4;
            pixel[0] = std::uint8_t((source[0] * opacity256) >> 8);
            pixel[1] = std::uint8_t((source[1] * opacity256) >> 8);
            pixel[2] = std::uint8_t((source[2] * opacity256) >> 8);
            pixel[3] = 255;
            continue;
        }
        const int floorX = int(sourceX >> 16);
        const int floorY = int(sourceY >> 16);
        writePixel(pixel, sourceRow(input, std::max(floorY, 0)),
            sourceRow(input, std::min(floorY + 1, lastY)),
            {std::max(floorX, 0), std::min(floorX + 1, lastX), int((sourceX >> 8) & 255)},
            int((sourceY >> 8) & 255), opacity256);
    }
}

// Unturned, every row walks the same columns: their taps are found once for the whole picture.
// For the blend eight at a time, each pixel's two weights are kept four times over (one for each
// channel), and each group of eight says whether its taps all lie side by side inside the picture.
struct ColumnTaps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<int> weight;
    std::vector<std::uint16_t> weightPairs;
    std::vector<bool> groupSideBySide;
    // The source columns the taps reach.
    int reachBegin = 0;
    int reachEnd = 0;
};

constexpr int groupWidth = 8;

ColumnTaps columnTapsOf(
    const OutputMappingKernel::Plane& input, int outputWidth, const Geometry& g, bool nearest)
{
    // With a sine of 0 the walk along x does not depend on the row, so row 0 stands for all of
    // them.
    RowWalk walk = walkOf(g, 0);
    const std::size_t count = std::size_t(std::max(outputWidth, 0));
    // The reach starts out empty, with its begin at the picture's width and its end at 0, so the
    // first tap inside sets both. Only whole groups of eight get an entry; the columns left over
    // are drawn singly.
    ColumnTaps taps {std::vector<int>(count), std::vector<int>(count), std::vector<int>(count),
        std::vector<std::uint16_t>(count * 8), std::vector<bool>(count / groupWidth), input.width, 0};
    for (std::size_t x = 0; x < count; ++x) {
        const Tap tap = tapOf(walk.sourceX, walk.minX, walk.maxX, input.width - 1, nearest);
        taps.first[x] = tap.first;
        taps.second[x] = tap.second;
        taps.weight[x] = tap.weight;
        // The order matches the eight values blendAcrossTwo loads, four channels of the first
        // pixel and then four of the second: a weight of 64 is kept as 192 four times, then 64
        // four times.
        std::fill_n(taps.weightPairs.begin() + std::ptrdiff_t(x * 8), 4, std::uint16_t(256 - tap.weight));
        std::fill_n(taps.weightPairs.begin() + std::ptrdiff_t(x * 8 + 4), 4, std::uint16_t(tap.weight));
        if (tap.first >= 0) {
            taps.reachBegin = std::min(taps.reachBegin, tap.first);
            taps.reachEnd = std::max(taps.reachEnd, tap.second + 1);
        }
        walk.sourceX += walk.stepX;
    }
    for (std::size_t group = 0; group < taps.groupSideBySide.size(); ++group) {
        bool sideBySide = !nearest;
        // One load fetches both taps of a pixel, which works only if they are neighbours in
        // memory. At the picture's edges clamping can make them the same pixel, and such a group
        // is drawn one pixel at a time.
        for (std::size_t x = group * groupWidth; x < (group + 1) * groupWidth; ++x)
            sideBySide = sideBySide && taps.first[x] >= 0 && taps.second[x] == taps.first[x] + 1;
        taps.groupSideBySide[group] = sideBySide;
    }
    return taps;
}

// One output row of an unturned map: the two source rows it blends (none: black) and their weight.
struct UnturnedRow {
    std::uint8_t* pixels;
    const std::uint8_t* top;
    const std::uint8_t* bottom;
    int weight;
};

// Draws the columns from fromX up to but not including toX, for both filters: a nearest tap names
// the same pixel twice with weight 0, which writePixel passes on unblended.
void mapUnturnedPixels(const UnturnedRow& row, const ColumnTaps& columns, int opacity256, int fromX, int toX)
{
    for (int x = fromX; x < toX; ++x) {
        const std::size_t column = std::size_t(x);
        const Tap across {columns.first[column], columns.second[column], columns.weight[column]};
        if (!row.top || across.first < 0) {
            writeBlack(row.pixels + column * 4);
            continue;
        }
        writePixel(row.pixels + column * 4, row.top, row.bottom, across, row.weight, opacity256);
    }
}

// The row pair blended down first, each channel in 16 bits: top * (256 - weight) + bottom * weight.
// Blending across afterwards sums the same four products as writePixel, so the pixels are the same.
[[gnu::target("avx2")]] void blendDownAvx2(
    const UnturnedRow& row, int byteBegin, int byteEnd, std::uint16_t* blended)
{
    // The two weights add up to 256, so a blended value is at most 255 * 256 = 65280 and fits 16
    // unsigned bits.
    const __m256i upperWeight = _mm256_set1_epi16(std::int16_t(256 - row.weight));
    const __m256i lowerWeight = _mm256_set1_epi16(std::int16_t(row.weight));
    int at = byteBegin;
    // Sixteen bytes are loaded at once only while they all lie before byteEnd, so no read passes
    // the reach; the rest go singly. Each result keeps the index of its source byte, so the taps
    // index the buffer without an offset.
    for (; at + 16 <= byteEnd; at += 16) {
        const __m256i upper
            = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.top + at)));
        const __m256i lower
            = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.bottom + at)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blended + at),
            _mm256_add_epi16(_mm256_mullo_epi16(upper, upperWeight), _mm256_mullo_epi16(lower, lowerWeight)));
    }
    for (; at < byteEnd; ++at)
        blended[at] = std::uint16_t(row.top[at] * (256 - row.weight) + row.bottom[at] * row.weight);
}

// Two output pixels blended across from their side-by-side taps: the four channels of each, 0-255, in
// 32-bit lanes.
[[gnu::target("avx2")]] inline __m256i blendAcrossTwo(
    const std::uint16_t* blended, const ColumnTaps& columns, int x)
{
    const __m256i taps = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(
            reinterpret_cast<const __m128i*>(blended + std::size_t(columns.first[std::size_t(x)]) * 4))),
        _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(blended + std::size_t(columns.first[std::size_t(x) + 1]) * 4)),
        1);
    const __m256i weights = _mm256_loadu_si256(
        reinterpret_cast<const __m256i*>(columns.weightPairs.data() + std::size_t(x) * 8));
    // A product can reach 65280 * 256, so its low and high halves are computed apart and
    // interleaved into 32 bits. The high half has to be the unsigned one, as blended values can
    // exceed 32767. One unpack holds the first taps and the other the second, so their sum
    // completes the blend.
    const __m256i low = _mm256_mullo_epi16(taps, weights);
    const __m256i high = _mm256_mulhi_epu16(taps, weights);
    const __m256i sums = _mm256_add_epi32(_mm256_unpacklo_epi16(low, high), _mm256_unpackhi_epi16(low, high));
    return _mm256_srli_epi32(sums, 16);
}

[[gnu::target("avx2")]] void mapUnturnedBilinearAvx2(
    const UnturnedRow& row, const ColumnTaps& columns, int opacity256, int width)
{
    // One buffer per thread, so rows drawn at the same time do not overwrite each other's, and its
    // memory is used again for later rows. Only the reach is filled anew; what lies before it may
    // be left from another row and is not read. With no tap inside the picture the size is 0 and
    // nothing is blended.
    thread_local std::vector<std::uint16_t> blended;
    blended.resize(std::size_t(columns.reachEnd) * 4);
    blendDownAvx2(row, columns.reachBegin * 4, columns.reachEnd * 4, blended.data());
    const __m256i opaque = _mm256_set1_epi32(std::int32_t(0xff000000u));
    const __m256i opacity = _mm256_set1_epi16(std::int16_t(opacity256));
    // packus leaves the pixels as 0 2 4 6 | 1 3 5 7.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const bool faded = opacity256 != 256;
    // A width of 1923 gives 1920 here and leaves 3 pixels to the last call.
    const int whole = width - width % groupWidth;
    for (int x = 0; x < whole; x += groupWidth) {
        if (!columns.groupSideBySide[std::size_t(x / groupWidth)]) {
            mapUnturnedPixels(row, columns, opacity256, x, x + groupWidth);
            continue;
        }
        __m256i words = _mm256_packus_epi32(
            blendAcrossTwo(blended.data(), columns, x), blendAcrossTwo(blended.data(), columns, x + 2));
        __m256i moreWords = _mm256_packus_epi32(
            blendAcrossTwo(blended.data(), columns, x + 4), blendAcrossTwo(blended.data(), columns, x + 6));
        // Multiplying by 256 and shifting down by 8 changes nothing, so full opacity skips the
        // step. Below that the products fit the 16-bit lanes, and the shift cuts off the fraction
        // as writePixel does.
        if (faded) {
            words = _mm256_srli_epi16(_mm256_mullo_epi16(words, opacity), 8);
            moreWords = _mm256_srli_epi16(_mm256_mullo_epi16(moreWords, opacity), 8);
        }
        const __m256i pixels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, moreWords), inOrder);
        // The alpha lane was blended and faded with the colours, so it is overwritten with 255
        // here.
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(row.pixels + std::size_t(x) * 4), _mm256_or_si256(pixels, opaque));
    }
    mapUnturnedPixels(row, columns, opacity256, whole, width);
}

void mapUnturnedRow(const OutputMappingKernel::Plane& input, const OutputMappingKernel::MutablePlane& output,
    const Geometry& g, const ColumnTaps& columns, int opacity256, bool nearest, int y)
{
    // Asked once, when the first unturned row is drawn. The AVX2 function must stay behind this
    // test, since a processor without those instructions would fault on them.
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    const RowWalk walk = walkOf(g, y);
    // One tap down serves the whole row, as the source row does not change along it. A row outside
    // the fitted picture gets null pointers and comes out black.
    const Tap down = tapOf(walk.sourceY, walk.minY, walk.maxY, input.height - 1, nearest);
    const UnturnedRow row {output.bytes + output.bytesPerRow * std::size_t(y),
        down.first < 0 ? nullptr : sourceRow(input, down.first),
        down.first < 0 ? nullptr : sourceRow(input, down.second), down.weight};
    if (row.top && !nearest && hasAvx2)
        mapUnturnedBilinearAvx2(row, columns, opacity256, output.width);
    else
        mapUnturnedPixels(row, columns, opacity256, 0, output.width);
}

} // namespace

void OutputMappingKernel::run(const Plane& input, const MutablePlane& output,
    const OutputMappingUniforms& uniforms, Filter filter, bool rowsInParallel, Path path)
{
    if (output.width <= 0 || output.height <= 0)
        return;
    // An input without pixels would divide by zero in geometryOf, so its geometry stays zero and
    // the test below finds it empty.
    const Geometry g
        = input.width > 0 && input.height > 0 ? geometryOf(input, output, uniforms) : Geometry {};
    // Written as a negated comparison so that a NaN side counts as empty too; an infinite rotation
    // shows up as a NaN cosine. An empty map still paints the whole output black, so nothing of an
    // earlier picture remains.
    const bool empty = input.width <= 0 || input.height <= 0 || !(g.boxWidth > 0) || !(g.boxHeight > 0)
        || !std::isfinite(g.centreX) || !std::isfinite(g.centreY) || !std::isfinite(g.cosine);
    // Runs from 0 to 256, not 255, so that the shift by 8 gives back the exact value at full
    // opacity; 0.5 becomes 128.
    const int opacity256 = int(std::lround(std::clamp(double(uniforms.opacity), 0.0, 1.0) * 256));
    const bool nearest = filter == Filter::nearest;
    // Exactly unturned: the general walk then steps along x only, so both give the same pixels.
    const bool unturned = !empty && path == Path::fastest && g.sine == 0 && g.cosine == 1;
    const ColumnTaps columns = unturned ? columnTapsOf(input, output.width, g, nearest) : ColumnTaps {};
    // Draws the rows from first up to but not including end. It holds run's locals by reference,
    // so all ranges have to be finished before run returns.
    const auto rows = [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            if (empty) {
                for (int x = 0; x < output.width; ++x)
                    writeBlack(output.bytes + output.bytesPerRow * std::size_t(y) + std::size_t(x) * 4);
            } else if (unturned) {
                mapUnturnedRow(input, output, g, columns, opacity256, nearest, y);
            } else {
                mapRow(input, output, g, opacity256, nearest, y);
            }
        }
    };
    if (rowsInParallel)
        platform::WorkerPool::shared().parallelFor(output.height, 16, rows);
    else
        rows(0, output.height);
}

void OutputMappingKernel::registerKernels()
{
    for (const Filter filter : {Filter::bilinear, Filter::nearest}) {
        // Both names lead to the same code and differ only in the filter, which is captured by
        // value because the function can be called after this loop has ended.
        platform::KernelRegistry::shared().add(filter == Filter::bilinear ? bilinearName : fastName,
            [filter](const platform::KernelArguments& arguments) -> std::expected<void, platform::GfxError> {
                platform::Texture* input = arguments.texture(0);
                platform::Texture* output = arguments.texture(1);
                OutputMappingUniforms uniforms;
                // A missing texture, an output that cannot be written or unreadable uniforms end
                // the call before a pixel is drawn. Slot 0 is the picture read and slot 1 the one
                // drawn.
                if (!input || !output || !output->mutableBytes() || !arguments.readBytes(uniforms))
                    return std::unexpected(platform::GfxError::missingArgument);
                run({input->bytes(), input->bytesPerRow(), input->width(), input->height()},
                    {output->mutableBytes(), output->bytesPerRow(), output->width(), output->height()},
                    uniforms, filter);
                return {};
            });
    }
}

} // namespace tessaroy::output
