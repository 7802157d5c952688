/*
 * Routes an effect's work to a destination texture by one of two paths: a pass straight on 8-bit
 * pixels, or stages on an image. Both choose the target the same way and fall back to the input,
 * while encodeColorStages picks between them. The returned texture gets its pixels from work on
 * the command buffer, so later readers belong on that buffer after it.
 */
#include "Effects/BuiltInEffectSupport.h"

#include "Effects/BaseVideoEffect.h"
#include "Effects/ColorMatrixTransform.h"
#include "Effects/VideoEffectRenderSupport.h"

namespace tessaroy::effects {

EffectParameterTable BuiltInEffectSupport::parameterTable(std::initializer_list<Entry> entries)
{
    EffectParameterTable table;
    for (const Entry& entry : entries)
        table.insert(entry.key, EffectParameter(entry.label, entry.defaultValue, entry.range, entry.step));
    return table;
}

platform::SharedTexture BuiltInEffectSupport::destination(
    const platform::Texture& input, const platform::SharedTexture& offered, const platform::Device& device)
{
    // The input is refused as a target because a pass would overwrite pixels it still has to read.
    // Size must match exactly: a 1280x720 offer for a 1920x1080 input leads to a new texture.
    if (offered && offered.get() != &input && offered->width() == input.width()
        && offered->height() == input.height() && offered->pixelFormat() == input.pixelFormat()
        && offered->isWritable())
        return offered;
    // Null is passed on purpose: getOutputTexture would return the offered texture whatever its
    // size.
    return BaseVideoEffect::getOutputTexture(input, nullptr, device);
}

namespace {

bool isFourByteColor(platform::PixelFormat format)
{
    using platform::PixelFormat;
    return format == PixelFormat::bgra8Unorm || format == PixelFormat::bgra8Unorm_srgb
        || format == PixelFormat::rgba8Unorm || format == PixelFormat::rgba8Unorm_srgb;
}

} // namespace

cv::Mat BuiltInEffectSupport::pixelsOf(const platform::Texture& texture)
{
    if (!isFourByteColor(texture.pixelFormat()))
        return {};
    // The matrix borrows the texture's memory, so the texture must outlive it, and the cast makes
    // it writable in type only: callers must just read. Passing bytesPerRow as the step copes with
    // padded rows.
    return cv::Mat(texture.height(), texture.width(), CV_8UC4, const_cast<std::uint8_t*>(texture.bytes()),
        texture.bytesPerRow());
}

cv::Mat BuiltInEffectSupport::writablePixelsOf(platform::Texture& texture)
{
    if (!isFourByteColor(texture.pixelFormat()) || !texture.mutableBytes())
        return {};
    return cv::Mat(texture.height(), texture.width(), CV_8UC4, texture.mutableBytes(), texture.bytesPerRow());
}

platform::SharedTexture BuiltInEffectSupport::encodeImageStages(const platform::SharedTexture& input,
    const platform::SharedTexture& offered, const std::function<EffectImage(EffectImage)>& stages,
    platform::CommandBuffer& commandBuffer, const platform::Device& device)
{
    const auto image = VideoEffectRenderSupport::inputImage(input);
    if (!image)
        return input;
    platform::SharedTexture target = destination(*input, offered, device);
    if (!target)
        return input;
    VideoEffectRenderSupport::render(stages(*image), target, commandBuffer);
    return target;
}

platform::SharedTexture BuiltInEffectSupport::encodePixelPass(const platform::SharedTexture& input,
    const platform::SharedTexture& offered, PixelPass pass, platform::CommandBuffer& commandBuffer,
    const platform::Device& device)
{
    if (!input || pixelsOf(*input).empty())
        return input;
    platform::SharedTexture target = destination(*input, offered, device);
    if (!target)
        return input;
    // The pass runs later, so the lambda holds both textures by shared pointer and makes the
    // matrices only then.
    commandBuffer.encode(
        [input, target, pass = std::move(pass)]() -> std::expected<void, platform::GfxError> {
            cv::Mat out = writablePixelsOf(*target);
            // The caller already has the target by now, so this failure can only go to the command
            // buffer.
            if (out.empty())
                return std::unexpected(platform::GfxError::readOnlyTexture);
            pass(pixelsOf(*input), out);
            return {};
        });
    return target;
}

platform::SharedTexture BuiltInEffectSupport::encodeColorStages(const platform::SharedTexture& input,
    const platform::SharedTexture& offered, std::vector<ColorStage> stages,
    platform::CommandBuffer& commandBuffer, const platform::Device& device)
{
    // The list must survive a failed fold, since the image path below still needs it.
    if (auto transform = ColorMatrixTransform::of(stages); transform && input) {
        // The pixel matrices look the same for RGBA and BGRA, so the transform has to be told the
        // channel order.
        const bool redFirst = VideoEffectRenderSupport::isRgbaOrder(input->pixelFormat());
        return encodePixelPass(
            input, offered,
            [transform = std::move(*transform), redFirst](
                const cv::Mat& in, cv::Mat& out) { transform.apply(in, out, redFirst); },
            commandBuffer, device);
    }
    // Capturing by reference works because encodeImageStages calls the function before it returns,
    // and moving the list out works because it calls it at most once.
    return encodeImageStages(
        input, offered,
        [&stages](EffectImage image) { return ColorOperations::applied(image, std::move(stages)); },
        commandBuffer, device);
}

} // namespace tessaroy::effects
