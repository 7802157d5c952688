/*
 * Three drawing kernels that share one start: checkedPair takes texture 0 as source and texture 1
 * as target, and each kernel then tests sizes or formats before it writes a pixel. The plain copy
 * goes row by row over the worker pool, while both resampling kernels end in scaleInto. The scaled
 * kernel paints its black border first and waits for it, then draws the picture into the box left
 * free.
 */
#include "Platform/Gfx/DrawKernels.h"

#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/imgproc.hpp>

namespace tessaroy::platform {

namespace {

bool isBgra(const Texture& texture)
{
    return texture.pixelFormat() == PixelFormat::bgra8Unorm
        || texture.pixelFormat() == PixelFormat::bgra8Unorm_srgb;
}

// Sets both pointers before testing them; they are fit to use only when the result holds no error.
// Only the target has to be writable.
std::expected<void, GfxError> checkedPair(
    const KernelArguments& arguments, Texture*& source, Texture*& target)
{
    source = arguments.texture(0);
    target = arguments.texture(1);
    if (!source || !target)
        return std::unexpected(GfxError::missingArgument);
    if (!target->isWritable())
        return std::unexpected(GfxError::readOnlyTexture);
    return {};
}

// Resamples all of `source` into the box (x, y, width, height) of `target`. OpenCV rather than libyuv here:
// libyuv's bilinear upscale turns 255 into 253, which would grey every white frame.
void scaleInto(const Texture& source, Texture& target, int x, int y, int width, int height)
{
    const cv::Mat from(source.height(), source.width(), CV_8UC4, const_cast<std::uint8_t*>(source.bytes()),
        source.bytesPerRow());
    cv::Mat to(target.height(), target.width(), CV_8UC4, target.mutableBytes(), target.bytesPerRow());
    // A view into the target's own memory. cv::resize keeps a destination that already has the
    // right size and type, so the pixels land in the texture and not in a new buffer.
    cv::Mat box = to(cv::Rect(x, y, width, height));
    cv::resize(from, box, box.size(), 0, 0, cv::INTER_LINEAR);
}

} // namespace

std::expected<void, GfxError> runPassthroughKernel(const KernelArguments& arguments)
{
    Texture* source = nullptr;
    Texture* target = nullptr;
    if (auto ok = checkedPair(arguments, source, target); !ok)
        return ok;
    // Formats are compared by bytes per pixel only, so bgra8Unorm and bgra8Unorm_srgb can be
    // paired and their bytes go over unconverted.
    if (source->width() != target->width() || source->height() != target->height()
        || bytesPerPixel(source->pixelFormat()) != bytesPerPixel(target->pixelFormat()))
        return std::unexpected(GfxError::formatMismatch);
    // Pixel bytes only: the two textures may have different row strides, so rows are copied singly
    // and padding is left alone.
    const std::size_t rowBytes
        = std::size_t(source->width()) * std::size_t(bytesPerPixel(source->pixelFormat()));
    parallelRows(source->height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            std::memcpy(target->mutableRow(y), source->row(y), rowBytes);
    });
    return {};
}

std::expected<void, GfxError> runTexturedFragmentKernel(const KernelArguments& arguments)
{
    Texture* source = nullptr;
    Texture* target = nullptr;
    if (auto ok = checkedPair(arguments, source, target); !ok)
        return ok;
    if (!isBgra(*source) || !isBgra(*target))
        return std::unexpected(GfxError::formatMismatch);
    scaleInto(*source, *target, 0, 0, target->width(), target->height());
    return {};
}

std::expected<void, GfxError> runTexturedScaledKernel(const KernelArguments& arguments)
{
    Texture* source = nullptr;
    Texture* target = nullptr;
    if (auto ok = checkedPair(arguments, source, target); !ok)
        return ok;
    ScaleUniforms scale;
    if (!arguments.readBytes(scale))
        return std::unexpected(GfxError::missingArgument);
    if (!isBgra(*source) || !isBgra(*target))
        return std::unexpected(GfxError::formatMismatch);
    const int width = target->width();
    const int height = target->height();
    // Non-finite or out-of-range scales draw the whole target rather than outside it.
    auto side = [](float fraction, int full) {
        const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 1.0f;
        // A fraction of 0.75 on a height of 1080 gives 810 rows, and boxY below becomes (1080 -
        // 810) / 2 = 135. With an odd remainder the spare pixel falls to the right or bottom.
        return std::clamp(int(std::lround(f * float(full))), 0, full);
    };
    const int boxWidth = side(scale.x, width);
    const int boxHeight = side(scale.y, height);
    const int boxX = (width - boxWidth) / 2;
    const int boxY = (height - boxHeight) / 2;
    parallelRows(height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(target->mutableRow(y));
            // Rows above and below the box are filled whole, the others only left and right of it,
            // so no pixel of the box is written here.
            if (y < boxY || y >= boxY + boxHeight) {
                std::fill(row, row + width, 0xff000000u);
            } else {
                std::fill(row, row + boxX, 0xff000000u);
                std::fill(row + boxX + boxWidth, row + width, 0xff000000u);
            }
        }
    });
    // A scale that rounds to zero pixels leaves the target all black; cv::resize would raise an
    // error on an empty destination.
    if (boxWidth > 0 && boxHeight > 0)
        scaleInto(*source, *target, boxX, boxY, boxWidth, boxHeight);
    return {};
}

} // namespace tessaroy::platform
