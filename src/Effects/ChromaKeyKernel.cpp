/*
 * Checks a frame's textures, turns its uniforms into whole-pixel radii and a background map, and
 * hands bands of output rows to a row runner. The bands share one read-only description of the
 * frame that points at locals of the call that built it, so the runner must finish every band
 * before it returns. Each band fills a per-thread ring of matte rows just ahead of the row it is
 * writing. For that row it then takes the feather sums, draws the background into the output and
 * composites the subject over it, in that order.
 */
#include "Effects/ChromaKeyKernel.h"

#include "Effects/ChromaKeyKernelRows.h"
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

constexpr int maxMatteShiftPixels = 8;
constexpr int maxFeatherPixels = 8;
constexpr std::uint32_t opaqueBlack = 0xff000000u;

// Where the background lands: output pixel centre -> background pixel, by an inverse affine map.
struct BackgroundPlacement {
    // Borrowed: the texture has to outlive the placement.
    const Texture* texture = nullptr;
    bool swapRedBlue = false;
    // Picks the path in backgroundRow: when false, `uy` and `vx` are ignored and `columns` is
    // read; when true, `columns` stays empty.
    bool turned = false;
    // u = u0 + ux * x + uy * y, v likewise (pixel centres folded in).
    double u0 = 0, ux = 0, uy = 0, v0 = 0, vx = 0, vy = 0;
    std::vector<int> columns; // without rotation: background column per output column, -1 outside
    // Without rotation at unit scale the inside columns are one run of consecutive background columns.
    int runBegin = 0, runLength = 0, runColumn = 0;
};

BackgroundPlacement placementFor(const ChromaKeyUniforms& u, const Texture& background, int width, int height)
{
    BackgroundPlacement p;
    p.texture = &background;
    const double bgW = background.width();
    const double bgH = background.height();
    const double fit
        = u.fillMode >= 0.5f ? std::max(width / bgW, height / bgH) : std::min(width / bgW, height / bgH);
    // The floor keeps a zero or negative bgScale from making the divisions by `scale` below
    // infinite or mirrored.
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
    // The output pixel centre is taken relative to the placed centre, turned back, scaled and
    // moved to the background's own centre. A 1920-wide background contained in a 960-wide frame
    // of the same shape has scale 0.5, so ux = 2 and u0 = 2 * (0.5 - 480) + 960 = 1: output
    // columns 0, 1, 2 read background columns 1, 3, 5.
    p.u0 = cosA * x0 + sinA * y0 + bgW / 2;
    p.v0 = -sinA * x0 + cosA * y0 + bgH / 2;
    p.turned = std::abs(angle) > 1e-6;
    if (!p.turned) {
        p.columns.resize(std::size_t(width));
        for (int x = 0; x < width; ++x) {
            const double column = std::floor(p.u0 + p.ux * x);
            // The range is tested on the double, so a column far outside never reaches the
            // conversion to int.
            p.columns[std::size_t(x)] = column >= 0 && column < bgW ? int(column) : -1;
        }
        // The run is found from the columns themselves, not from the scale. A 1280-wide background
        // at scale 1 in a 1280-wide frame, moved by bgOffsetX 0.25, has u0 = -319.5: columns 0 to
        // 319 are outside, and the run begins at 320 with background column 0 and length 960.
        const auto first = std::find_if(p.columns.begin(), p.columns.end(), [](int c) { return c >= 0; });
        const auto last = std::find_if(first, p.columns.end(), [](int c) { return c < 0; });
        bool consecutive = true;
        for (auto it = first; it != last; ++it)
            consecutive = consecutive && *it == *first + int(it - first);
        // A second stretch of inside columns after `last` would be painted black by the run copy,
        // so it rules the run out. With no run, runLength stays 0 and backgroundRow goes column by
        // column.
        if (consecutive && first != last
            && std::find_if(last, p.columns.end(), [](int c) { return c >= 0; }) == p.columns.end()) {
            p.runBegin = int(first - p.columns.begin());
            p.runLength = int(last - first);
            p.runColumn = *first;
        }
    }
    return p;
}

void backgroundRow(const BackgroundPlacement& p, int y, int width, std::uint32_t* out)
{
    const Texture& bg = *p.texture;
    if (!p.turned) {
        // Without rotation v does not depend on x, so one background row serves the whole output
        // row.
        const double row = std::floor(p.v0 + p.vy * y);
        if (row < 0 || row >= bg.height()) {
            std::fill_n(out, width, opaqueBlack);
            return;
        }
        const auto* source = reinterpret_cast<const std::uint32_t*>(bg.row(int(row)));
        if (p.runLength > 0) {
            // The three pieces together cover exactly `width` pixels; the output may hold anything
            // beforehand, so the outside parts must be written too.
            std::fill_n(out, p.runBegin, opaqueBlack);
            std::copy_n(source + p.runColumn, p.runLength, out + p.runBegin);
            std::fill_n(out + p.runBegin + p.runLength, width - p.runBegin - p.runLength, opaqueBlack);
        } else {
            // Also taken when no column is inside: each entry is then -1 and the row comes out
            // black.
            for (int x = 0; x < width; ++x) {
                const int column = p.columns[std::size_t(x)];
                out[x] = column >= 0 ? source[column] : opaqueBlack;
            }
        }
    } else {
        // Each row starts from the map itself and steps only along x, so rounding does not build
        // up from row to row and a row does not depend on where its band began.
        double u = p.u0 + p.uy * y;
        double v = p.v0 + p.vy * y;
        for (int x = 0; x < width; ++x, u += p.ux, v += p.vx) {
            const int column = int(std::floor(u));
            const int row = int(std::floor(v));
            const bool inside = column >= 0 && column < bg.width() && row >= 0 && row < bg.height();
            out[x] = inside ? reinterpret_cast<const std::uint32_t*>(bg.row(row))[column] : opaqueBlack;
        }
    }
    // Bytes 0 and 2 change places while green and alpha stay: 0xff102030 becomes 0xff302010.
    // Opaque black is unchanged, so the outside pixels can go through as well.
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

// Matte rows kept around the row being worked: a shift reads 2 x 8 + 1 of them, the feather's sliding sums
// 2 x 8 + 1 and the one leaving.
constexpr int ringRows = 2 * std::max(maxMatteShiftPixels, maxFeatherPixels) + 2;

using Extent = ChromaKeyKernelRows::Extent;

// Per-thread row buffers, kept between frames so that a frame allocates nothing.
struct RowScratch {
    std::vector<std::uint8_t> matteRing;
    std::vector<std::uint8_t> shiftedRing;
    std::vector<std::uint8_t> shiftPadded;
    std::vector<std::uint16_t> sums;
    std::vector<float> alpha;
    std::vector<float> ones;
    std::vector<ChromaKeyKernelRows::Coverage> spans;

    void fit(int width)
    {
        const std::size_t padded = std::size_t(width) + 2 * std::max(maxMatteShiftPixels, maxFeatherPixels);
        // The buffers grow together, so the size of `alpha` stands for all of them. They never
        // shrink, and a narrower frame uses the front of each.
        if (alpha.size() < std::size_t(width)) {
            matteRing.resize(std::size_t(ringRows) * std::size_t(width));
            shiftedRing.resize(std::size_t(ringRows) * std::size_t(width));
            shiftPadded.resize(padded);
            sums.resize(padded);
            alpha.resize(std::size_t(width));
            ones.assign(std::size_t(width), 1.0f);
            spans.resize(std::size_t(width / ChromaKeyKernelRows::spanPixels + 1));
        }
    }
};

// One frame's work, shared by the bands of rows.
struct FrameWork {
    const ChromaKeyKernelRows& rows;
    ChromaKeyKernelConstants constants;
    const Texture& input;
    Texture& output;
    int width, height;
    int shift, feather;
    bool viewMatte;
    const BackgroundPlacement* placement; // null without a background

    // Output rows [begin, end). Each matte row the band needs (its own and up to shift + feather beyond
    // either end) is made once, shifted and feathered from a ring of the rows around it, and the output row
    // composited while those rows are still in cache: nothing is kept in frame-sized buffers.
    void band(int begin, int end) const
    {
        // Only the storage carries over from earlier bands on this thread; the rows in it are made
        // anew, as the ring's stride follows the current width.
        thread_local RowScratch scratch;
        scratch.fit(width);
        const int radius = std::abs(shift);
        const auto ringRow = [&](std::vector<std::uint8_t>& ring, int y) {
            // Clamping before the modulo makes rows above or below the picture repeat its edge
            // row: y = -3 uses slot 0, y = 20 slot 2 of 18.
            return ring.data() + std::size_t(std::clamp(y, 0, height - 1) % ringRows) * std::size_t(width);
        };
        const auto matteRow = [&](int y) { return ringRow(scratch.matteRing, y); };
        // Without a shift the matte ring is read directly, which saves a copy per row.
        const auto shiftedRow
            = [&](int y) { return ringRow(radius > 0 ? scratch.shiftedRing : scratch.matteRing, y); };
        // Where each row the feather reads has matte, by its place in the ring.
        Extent extents[ringRows];
        const auto extentOf
            = [&](int y) -> Extent& { return extents[std::clamp(y, 0, height - 1) % ringRows]; };
        const auto joined = [](Extent a, Extent b) {
            return a.begin >= a.end ? b
                : b.begin >= b.end  ? a
                                    : Extent {std::min(a.begin, b.begin), std::max(a.end, b.end)};
        };
        const std::uint8_t* window[ringRows];
        // The first shifted row needed is `feather` above the band, and it reads matte rows
        // `radius` further up: for begin 100, feather 8 and shift 3, matte starts at row 89 and
        // shifting at row 92.
        int nextMatte = std::max(0, begin - feather - radius);
        int nextShifted = std::max(0, begin - feather);
        for (int y = begin; y < end; ++y) {
            // The band's first row makes its whole window here, later rows at most one more each.
            // A slot is overwritten only once its old row is 18 behind, which the feather no
            // longer reads.
            for (const int lastShifted = std::min(height - 1, y + feather); nextShifted <= lastShifted;
                 ++nextShifted) {
                for (const int lastMatte = std::min(height - 1, nextShifted + radius); nextMatte <= lastMatte;
                     ++nextMatte)
                    rows.matte(reinterpret_cast<const std::uint32_t*>(input.row(nextMatte)),
                        matteRow(nextMatte), width, constants);
                if (radius > 0) {
                    for (int k = 0; k <= 2 * radius; ++k)
                        window[k] = matteRow(nextShifted - radius + k);
                    ChromaKeyKernelRows::shift(window, radius, shift > 0, width, scratch.shiftPadded.data(),
                        shiftedRow(nextShifted));
                }
                extentOf(nextShifted) = rows.extent(shiftedRow(nextShifted), width);
            }
            // Without a feather the sums are the matte row itself.
            Extent lit;
            // `lit` spans the matte of every row in the feather window, gaps included, so outside
            // it the column sums are zero.
            for (int k = 0; k <= 2 * feather; ++k) {
                window[k] = shiftedRow(y - feather + k);
                lit = joined(lit, extentOf(y - feather + k));
            }
            // Sliding updates the sums left by the previous output row, so nothing may write to
            // `scratch.sums` in between. At the band's first row there are none and the window is
            // added up in full; the extent of the leaving row then has no effect.
            const bool slides = feather > 0 && y > begin;
            ChromaKeyKernelRows::featherSums(window, slides ? shiftedRow(y - feather - 1) : nullptr,
                shiftedRow(y + feather), joined(extentOf(y - feather - 1), extentOf(y + feather)), feather,
                width, scratch.sums.data());
            auto* out = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
            if (viewMatte) {
                rows.featherBox(scratch.sums.data(), feather, width, scratch.alpha.data());
                ChromaKeyKernelRows::matteView(scratch.alpha.data(), out, width);
                continue;
            }
            // This has to come first: the composite blends with what `out` already holds and
            // leaves keyed-out spans untouched.
            if (placement)
                backgroundRow(*placement, y, width, out);
            rows.composite(reinterpret_cast<const std::uint32_t*>(input.row(y)), scratch.sums.data(), feather,
                lit, {scratch.alpha.data(), scratch.ones.data(), scratch.spans.data()}, placement != nullptr,
                out, width, constants);
        }
    }
};

} // namespace

void ChromaKeyKernel::registerKernel()
{
    // The inner lambda is the row runner, which keeps `run` itself independent of the shared pool.
    platform::KernelRegistry::shared().add(kernelName, [](const platform::KernelArguments& arguments) {
        return run(arguments, [](int height, const std::function<void(int, int)>& body) {
            platform::parallelRows(height, body, 8);
        });
    });
}

std::expected<void, GfxError> ChromaKeyKernel::run(
    const platform::KernelArguments& arguments, const RowRunner& rows, Path path)
{
    ChromaKeyUniforms u;
    const Texture* input = arguments.texture(0);
    Texture* output = arguments.texture(1);
    // Rows are read ahead of the rows being written, so the output must be a texture of its own.
    if (!input || !output || output == input || !arguments.readBytes(u))
        return std::unexpected(GfxError::missingArgument);
    // Only the input's format is checked, because the output's must equal it.
    if (!isColorFormat(input->pixelFormat()))
        return std::unexpected(GfxError::unsupportedFormat);
    if (output->width() != input->width() || output->height() != input->height()
        || output->pixelFormat() != input->pixelFormat())
        return std::unexpected(GfxError::formatMismatch);
    if (!output->mutableBytes())
        return std::unexpected(GfxError::readOnlyTexture);
    const int width = input->width();
    const int height = input->height();
    // An empty frame succeeds without any band; the row clamps to height - 1 rely on at least one
    // row.
    if (width <= 0 || height <= 0)
        return {};
    const bool rgba = isRgba(input->pixelFormat());

    const Texture* background = arguments.texture(2);
    // A background of another format or without pixels is not an error: the frame is drawn as if
    // none were bound. The size test also keeps placementFor from dividing by zero.
    const bool drawsBackground = u.bgEnabled >= 0.5f && u.outputMode < 0.5f && background
        && isColorFormat(background->pixelFormat()) && background->width() > 0 && background->height() > 0;
    BackgroundPlacement placement;
    if (drawsBackground) {
        placement = placementFor(u, *background, width, height);
        placement.swapRedBlue = isRgba(background->pixelFormat()) != rgba;
    }
    const bool interactive = u.interactive >= 0.5f;
    // NaN would pass through the clamp, so non-finite values are turned into 0 first. Halves round
    // away from zero: 2.5 gives 3 and -2.5 gives -3.
    const int shift = interactive || !std::isfinite(u.matteShift)
        ? 0
        : int(std::lround(std::clamp(u.matteShift, -float(maxMatteShiftPixels), float(maxMatteShiftPixels))));
    // A softness of 0.3 gives 2.4 and so radius 2; below 0.0625 the radius is 0 and there is no
    // feather.
    const int feather = interactive || !std::isfinite(u.edgeSoftness)
        ? 0
        : int(std::lround(std::clamp(u.edgeSoftness, 0.0f, 1.0f) * maxFeatherPixels));

    const FrameWork work {
        path == Path::portable ? ChromaKeyKernelRows::portable : ChromaKeyKernelRows::forThisProcessor(),
        ChromaKeyKernelConstants::of(u, rgba), *input, *output, width, height, shift, feather,
        u.viewMatte >= 0.5f, drawsBackground ? &placement : nullptr};
    rows(height, [&](int begin, int end) { work.band(begin, end); });
    return {};
}

} // namespace tessaroy::effects
