#include "Effects/VideoEffectRenderSupport.h"

#include "Effects/BaseVideoEffect.h"

#include <opencv2/imgproc.hpp>

namespace tessaroy::effects {

namespace {

bool isRgbaOrder(platform::PixelFormat format)
{
    return format == platform::PixelFormat::rgba8Unorm || format == platform::PixelFormat::rgba8Unorm_srgb;
}

bool isFourByteColor(platform::PixelFormat format)
{
    return isRgbaOrder(format) || format == platform::PixelFormat::bgra8Unorm
        || format == platform::PixelFormat::bgra8Unorm_srgb;
}

} // namespace

platform::SharedTexture VideoEffectRenderSupport::outputTexture(
    const platform::Texture& model, const platform::Device& device)
{
    return BaseVideoEffect::getOutputTexture(model, nullptr, device);
}

std::optional<EffectImage> VideoEffectRenderSupport::inputImage(const platform::SharedTexture& texture)
{
    if (!texture || !isFourByteColor(texture->pixelFormat()))
        return std::nullopt;
    return EffectImage(cv::Rect(0, 0, texture->width(), texture->height()), [texture] {
        const cv::Mat bytes(texture->height(), texture->width(), CV_8UC4,
            const_cast<std::uint8_t*>(texture->bytes()), texture->bytesPerRow());
        cv::Mat pixels;
        bytes.convertTo(pixels, CV_32FC4, 1.0 / 255.0);
        if (isRgbaOrder(texture->pixelFormat()))
            cv::cvtColor(pixels, pixels, cv::COLOR_RGBA2BGRA);
        return pixels;
    });
}

platform::SharedTexture VideoEffectRenderSupport::render(const EffectImage& image,
    const platform::Texture& model, const platform::Device& device, platform::CommandBuffer& commandBuffer)
{
    platform::SharedTexture output = outputTexture(model, device);
    if (!output)
        return nullptr;
    const EffectImage visible = image.cropped(cv::Rect(0, 0, model.width(), model.height()));
    commandBuffer.encode([visible, output]() -> std::expected<void, platform::GfxError> {
        if (!output->mutableBytes())
            return std::unexpected(platform::GfxError::readOnlyTexture);
        cv::Mat target(
            output->height(), output->width(), CV_8UC4, output->mutableBytes(), output->bytesPerRow());
        target.setTo(cv::Scalar::all(0));
        const cv::Rect& extent = visible.extent();
        if (extent.empty())
            return {};
        cv::Mat region = target(extent);
        visible.pixels().convertTo(region, CV_8UC4, 255.0);
        if (isRgbaOrder(output->pixelFormat()))
            cv::cvtColor(region, region, cv::COLOR_BGRA2RGBA);
        return {};
    });
    return output;
}

EffectImage VideoEffectRenderSupport::colorMatrix(
    const EffectImage& image, cv::Vec4f redVector, cv::Vec4f greenVector, cv::Vec4f blueVector)
{
    return EffectImage(image.extent(), [image, redVector, greenVector, blueVector] {
        // Rows are output B, G, R, A; columns input B, G, R, A.
        const auto row = [](const cv::Vec4f& v) { return cv::Vec4f(v[2], v[1], v[0], v[3]); };
        const cv::Vec4f b = row(blueVector);
        const cv::Vec4f g = row(greenVector);
        const cv::Vec4f r = row(redVector);
        const cv::Matx44f matrix(
            b[0], b[1], b[2], b[3], g[0], g[1], g[2], g[3], r[0], r[1], r[2], r[3], 0, 0, 0, 1);
        cv::Mat out;
        cv::transform(image.pixels(), out, matrix);
        return out;
    });
}

EffectImage VideoEffectRenderSupport::additionComposite(const EffectImage& top, const EffectImage& background)
{
    const cv::Rect extent = top.extent() | background.extent();
    return EffectImage(extent, [top, background, extent] {
        cv::Mat sum(extent.size(), CV_32FC4, cv::Scalar::all(0));
        for (const EffectImage* layer : {&background, &top}) {
            if (layer->extent().empty())
                continue;
            cv::Mat place = sum(layer->extent() - extent.tl());
            place += layer->pixels();
        }
        return sum;
    });
}

EffectImage VideoEffectRenderSupport::rgbChannelOffsetImage(
    const EffectImage& image, double redOffsetX, double blueOffsetX)
{
    const cv::Vec4f none(0, 0, 0, 0);
    const EffectImage red = colorMatrix(image, {1, 0, 0, 0}, none, none).translated(redOffsetX, 0);
    const EffectImage green = colorMatrix(image, none, {0, 1, 0, 0}, none);
    const EffectImage blue = colorMatrix(image, none, none, {0, 0, 1, 0}).translated(blueOffsetX, 0);
    return additionComposite(blue, additionComposite(red, green)).cropped(image.extent());
}

} // namespace tessaroy::effects
