/*
 * Paints the black bars around the box on the calling thread, then fills the box by a route chosen
 * from the two sizes. Equal sizes are copied, any enlargement goes to OpenCV, exact halves and
 * quarters go to the halving loops and other reductions to libyuv. All routes but OpenCV's split
 * the box into bands of rows, each writing only its own rows. Errors are returned before a pixel
 * is written.
 */
#include "Video/LetterboxDraw.h"

#include "Platform/Gfx/WorkerPool.h"
#include "Video/BoxHalving.h"

#include <algorithm>
#include <cstring>

#include <libyuv/scale_argb.h>
#include <opencv2/imgproc.hpp>

namespace tessaroy::video {

using platform::GfxError;
using platform::PixelFormat;
using platform::Texture;

namespace {

// In little-endian memory this is the bytes 0, 0, 0, 255: blue, green, red, alpha.
constexpr std::uint32_t opaqueBlack = 0xff000000u;

// A band reads at least this much of the source: a worker woken for less costs about what it saves.
constexpr std::size_t letterboxBandBytes = std::size_t(1) << 20;

// Plain and sRGB textures pass alike and may be mixed, as the drawing does not convert between
// them.
bool isBgra(const Texture& texture)
{
    return texture.pixelFormat() == PixelFormat::bgra8Unorm
        || texture.pixelFormat() == PixelFormat::bgra8Unorm_srgb;
}

// Rows of `rows` (the box's) that read `letterboxBandBytes` of the source between them.
int letterboxBandRows(const Texture& source, int rows)
{
    // Needs a source and a box that are not empty, which the caller has checked. A 1920x1080
    // source has 8294400 bytes, so a box of 540 rows gets 1048576 * 540 / 8294400 = 68 rows a
    // band. A small source is clamped to one band of all rows, a huge one to single rows.
    const std::size_t sourceBytes = std::size_t(source.height()) * std::size_t(source.width()) * 4;
    return int(
        std::clamp<std::size_t>(letterboxBandBytes * std::size_t(rows) / sourceBytes, 1, std::size_t(rows)));
}

} // namespace

std::expected<void, GfxError> drawLetterboxed(
    const Texture* source, Texture& drawable, QRect box, platform::WorkerPool* pool)
{
    if (!drawable.isWritable())
        return std::unexpected(GfxError::readOnlyTexture);
    if (!isBgra(drawable) || (source && !isBgra(*source)))
        return std::unexpected(GfxError::formatMismatch);
    const int width = drawable.width();
    const int height = drawable.height();
    box = box.intersected(QRect(0, 0, width, height));
    // A default QRect has top 0 and bottom -1, so every row in the loop counts as outside and
    // turns black.
    if (!source || source->width() <= 0 || source->height() <= 0)
        box = QRect();

    // On this thread: filling the bars costs less than waking the workers for it.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(drawable.mutableRow(y));
        // `bottom()` is the last row inside the box, top + height - 1, hence the strict
        // comparison.
        if (y < box.top() || y > box.bottom()) {
            std::fill(row, row + width, opaqueBlack);
            continue;
        }
        std::fill(row, row + box.left(), opaqueBlack);
        std::fill(row + box.left() + box.width(), row + width, opaqueBlack);
    }
    if (box.isEmpty())
        return {};

    // The routes below write from the box's top left pixel with the drawable's own stride, which
    // steps over the side bars.
    std::uint8_t* boxOrigin = drawable.mutableRow(box.top()) + std::size_t(box.left()) * 4;
    const int boxStride = int(drawable.bytesPerRow());
    platform::WorkerPool& workers = pool ? *pool : platform::WorkerPool::shared();
    const int bandRows = letterboxBandRows(*source, box.height());
    if (box.width() == source->width() && box.height() == source->height()) {
        const std::size_t rowBytes = std::size_t(box.width()) * 4;
        workers.parallelFor(box.height(), bandRows, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                std::memcpy(boxOrigin + std::size_t(y) * std::size_t(boxStride), source->row(y), rowBytes);
        });
        return {};
    }
    // One longer side is enough to come here, even when the other shrinks.
    if (box.width() > source->width() || box.height() > source->height()) {
        // Enlarging: libyuv's filters turn 255 into 253 there, which would grey a white frame.
        const cv::Mat from(source->height(), source->width(), CV_8UC4,
            const_cast<std::uint8_t*>(source->bytes()), source->bytesPerRow());
        // Wraps the drawable's memory; `cv::resize` writes straight into it because size and type
        // already match.
        cv::Mat to(box.height(), box.width(), CV_8UC4, boxOrigin, std::size_t(boxStride));
        cv::resize(from, to, to.size(), 0, 0, cv::INTER_LINEAR);
        return {};
    }
    // Multiplying instead of dividing keeps odd sizes out: a box 959 wide gives 1918, which does
    // not match a source of 1919.
    if (box.width() * 2 == source->width() && box.height() * 2 == source->height()) {
        workers.parallelFor(box.height(), bandRows, [&](int begin, int end) {
            halveBgraRows(source->bytes(), source->bytesPerRow(), boxOrigin, std::size_t(boxStride),
                box.width(), begin, end);
        });
        return {};
    }
    if (box.width() * 4 == source->width() && box.height() * 4 == source->height()) {
        workers.parallelFor(box.height(), bandRows, [&](int begin, int end) {
            quarterBgraRows(source->bytes(), source->bytesPerRow(), boxOrigin, std::size_t(boxStride),
                box.width(), begin, end);
        });
        return {};
    }
    // Each band scales its own rows of the box from the whole source, so the bands join seamlessly.
    workers.parallelFor(box.height(), bandRows, [&](int begin, int end) {
        // Every band passes the full box size and the same origin; libyuv adds the clip's offset,
        // here row `begin`, itself.
        libyuv::ARGBScaleClip(source->bytes(), int(source->bytesPerRow()), source->width(), source->height(),
            boxOrigin, boxStride, box.width(), box.height(), 0, begin, box.width(), end - begin,
            libyuv::kFilterBox);
    });
    return {};
}

} // namespace tessaroy::video
