/*
 * Moves pixels between textures and images made of float planes. An input image unpacks texture
 * rows when they are asked for, and rendering puts a command on the buffer that evaluates the
 * image row by row in parallel, packs the floats back into bytes and clears what the image does
 * not cover. The channel offset sits between the two, as an image that alters the rows of another.
 */
#include "Effects/VideoEffectRenderSupport.h"

#include "Effects/BaseVideoEffect.h"
#include "Effects/PixelMath.h"
#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tessaroy::effects {

namespace {

// Byte shifts of blue and red in a texture pixel read as a little-endian 32-bit word.
struct ByteOrder {
    int blueShift;
    int redShift;
};

// Green at shift 8 and alpha at 24 are the same in both orders; only blue and red trade places.
// RGBA bytes 200, 0, 0, 255 read as 0xff0000c8, so red is at shift 0.
ByteOrder byteOrder(platform::PixelFormat format)
{
    return VideoEffectRenderSupport::isRgbaOrder(format) ? ByteOrder {16, 0} : ByteOrder {0, 16};
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void loadRow(
    const std::uint32_t* __restrict in, PixelRow& row, ByteOrder order)
{
    float* __restrict b = row.plane(PixelRow::blue);
    float* __restrict g = row.plane(PixelRow::green);
    float* __restrict r = row.plane(PixelRow::red);
    float* __restrict a = row.plane(PixelRow::alpha);
    for (int x = 0; x < row.width(); ++x) {
        const std::uint32_t pixel = in[x];
        // The detour through a signed integer changes no value, as a byte is at most 255, and it
        // lets AVX2 convert eight at once, since it has no such instruction for unsigned integers.
        b[x] = float(std::int32_t((pixel >> order.blueShift) & 0xffu));
        g[x] = float(std::int32_t((pixel >> 8) & 0xffu));
        r[x] = float(std::int32_t((pixel >> order.redShift) & 0xffu));
        a[x] = float(std::int32_t(pixel >> 24));
    }
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void storeRow(
    const PixelRow& row, std::uint32_t* __restrict out, ByteOrder order)
{
    const float* __restrict b = row.plane(PixelRow::blue);
    const float* __restrict g = row.plane(PixelRow::green);
    const float* __restrict r = row.plane(PixelRow::red);
    const float* __restrict a = row.plane(PixelRow::alpha);
    // Clamping comes first, then adding a half and truncating rounds to nearest: 127.6 becomes
    // 128, 300 becomes 255 and -4 becomes 0. Without the clamp, a value above 255 would spill into
    // the next channel's bits.
    const auto byte = [](float v) { return std::uint32_t(std::int32_t(clamped(v, 0.0f, 255.0f) + 0.5f)); };
    for (int x = 0; x < row.width(); ++x)
        out[x] = (byte(b[x]) << order.blueShift) | (byte(g[x]) << 8) | (byte(r[x]) << order.redShift)
            | (byte(a[x]) << 24);
}

// `plane` moved by `offset` pixels towards larger x within its width; what comes in is 0.
void shifted(float* plane, int width, int offset)
{
    // For width 5 and offset 2, three values are kept: 0 to 2 move to 2 to 4, and the first two
    // become 0. An offset of 7 keeps none and clears the plane. The ranges can overlap, hence
    // memmove.
    const int kept = std::max(0, width - std::abs(offset));
    if (offset > 0) {
        std::memmove(plane + (width - kept), plane, std::size_t(kept) * sizeof(float));
        std::fill_n(plane, width - kept, 0.0f);
    } else if (offset < 0) {
        std::memmove(plane, plane + (width - kept), std::size_t(kept) * sizeof(float));
        std::fill_n(plane + kept, width - kept, 0.0f);
    }
}

} // namespace

bool VideoEffectRenderSupport::isRgbaOrder(platform::PixelFormat format)
{
    return format == platform::PixelFormat::rgba8Unorm || format == platform::PixelFormat::rgba8Unorm_srgb;
}

bool VideoEffectRenderSupport::isColorFormat(platform::PixelFormat format)
{
    return isRgbaOrder(format) || format == platform::PixelFormat::bgra8Unorm
        || format == platform::PixelFormat::bgra8Unorm_srgb;
}

platform::SharedTexture VideoEffectRenderSupport::outputTexture(
    const platform::Texture& model, const platform::Device& device)
{
    return BaseVideoEffect::getOutputTexture(model, nullptr, device);
}

std::optional<EffectImage> VideoEffectRenderSupport::inputImage(const platform::SharedTexture& texture)
{
    if (!texture || !isColorFormat(texture->pixelFormat()))
        return std::nullopt;
    // The texture is captured by pointer, not copied: its pixels are read when a row is asked for,
    // so they must still hold the picture then.
    return EffectImage(cv::Rect(0, 0, texture->width(), texture->height()), [texture](int y, PixelRow& row) {
        loadRow(
            reinterpret_cast<const std::uint32_t*>(texture->row(y)), row, byteOrder(texture->pixelFormat()));
    });
}

void VideoEffectRenderSupport::render(
    const EffectImage& image, const platform::SharedTexture& target, platform::CommandBuffer& commandBuffer)
{
    // After cropping, the extent lies within the target, so the fills and the store below stay
    // inside each row.
    const EffectImage visible = image.cropped(cv::Rect(0, 0, target->width(), target->height()));
    commandBuffer.encode([visible, target]() -> std::expected<void, platform::GfxError> {
        // Tested once before the rows are shared out, so a read-only target fails the command with
        // no row written.
        if (!target->mutableBytes())
            return std::unexpected(platform::GfxError::readOnlyTexture);
        const cv::Rect& extent = visible.extent();
        const ByteOrder order = byteOrder(target->pixelFormat());
        platform::parallelRows(target->height(), [&](int begin, int end) {
            // One scratch row for each range of rows, so workers never share a buffer.
            EffectImage::ScratchRow row;
            for (int y = begin; y < end; ++y) {
                auto* out = reinterpret_cast<std::uint32_t*>(target->mutableRow(y));
                // Rows outside the extent are cleared without asking the image for them.
                if (y < extent.y || y >= extent.y + extent.height || extent.empty()) {
                    std::fill_n(out, target->width(), 0u);
                    continue;
                }
                visible.row(y, *row);
                // In a target 8 wide with an extent from x = 2 and 4 wide, this clears 2 pixels,
                // the row fills 4 and the last fill clears 8 - 2 - 4 = 2. Plane index 0 is the
                // extent's left edge, not the target's.
                std::fill_n(out, extent.x, 0u);
                storeRow(*row, out + extent.x, order);
                std::fill_n(out + extent.x + extent.width, target->width() - extent.x - extent.width, 0u);
            }
        });
        return {};
    });
}

EffectImage VideoEffectRenderSupport::rgbChannelOffsetImage(
    const EffectImage& image, double redOffsetX, double blueOffsetX)
{
    // Rounded to whole pixels, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The
    // extent stays the same, so colour moved past its edge is lost.
    const int red = int(std::lround(redOffsetX));
    const int blue = int(std::lround(blueOffsetX));
    return EffectImage(image.extent(), [image, red, blue](int y, PixelRow& row) {
        image.row(y, row);
        const int width = row.width();
        // Only the red and blue planes of this scratch row are used, each for a copy of alpha that
        // moves along with that colour.
        EffectImage::ScratchRow alphas;
        alphas->resize(width);
        float* a = row.plane(PixelRow::alpha);
        std::copy_n(a, width, alphas->plane(PixelRow::red));
        std::copy_n(a, width, alphas->plane(PixelRow::blue));
        for (auto [channel, offset] : {std::pair {PixelRow::red, red}, std::pair {PixelRow::blue, blue}}) {
            shifted(row.plane(channel), width, offset);
            shifted(alphas->plane(channel), width, offset);
        }
        const float* redAlpha = alphas->plane(PixelRow::red);
        const float* blueAlpha = alphas->plane(PixelRow::blue);
        // The largest of the three alphas keeps moved colour visible over transparent pixels.
        // Alpha 0, 0, 255, 0 with red +1 and blue -1 becomes 0, 255, 255, 255.
        for (int x = 0; x < width; ++x)
            a[x] = maxf(a[x], maxf(redAlpha[x], blueAlpha[x]));
    });
}

} // namespace tessaroy::effects
